pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.file 1.0
import tarvik

// A Markdown document of the module's resources in the interface language
// (Russian for "ru", English for everything else), loaded when the page is
// completed, when it gets its settings object and on every language change.
// The user guide and the privacy notice are its two pages.
AppPage {
    id: page

    // Paths relative to this folder of the module's resources.
    property string englishDocument: ""
    property string russianDocument: ""
    // Shown in place of the document when it is missing or empty; bound to a
    // qsTr text so that it follows a language change as well.
    property string failureText: ""
    // Where relative references in the document resolve; empty for none.
    property url documentBaseUrl
    property string documentText: ""
    // Proportional to each line's own height, pictures' lines included: a
    // page with pictures keeps 1, or every picture would trail a gap of that
    // share of its height.
    property real bodyLineHeight: 1.35
    readonly property Text body: documentBody

    readonly property FileApi fileApi: FileApi {}

    // Qt's Markdown reader paints a link in the palette's fixed blue (about
    // 2:1 on the dark surface) and the text's linkColor does not change it; a
    // span of the theme's colour around each link does. Code spans stay as
    // they are, as do pictures.
    function tintedLinks(markdown: string, colour: color): string {
        const link = /!?\[[^\]\n]*\]\([^)\s]*\)|<[A-Za-z][A-Za-z0-9+.-]*:[^<>\s]*>|<[^<>\s@]+@[^<>\s]+>|(?:https?:\/\/|www\.)[^\s<]*[^\s<.,:;"')\]]|[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}/g
        const open = "<span style=\"color:" + String(colour) + "\">"
        return markdown.split(/(`+[^`]*`+)/).map((part, i) => i % 2 === 1 ? part : part.replace(link, found =>
            found.startsWith("!") ? found : open + found + "</span>")).join("")
    }

    // Headings at most as large as lets their longest word fit the column:
    // a large font in a narrow window broke a long word of a heading
    // ("конфиденциальности") inside. Qt draws headings of levels 1 to 4
    // bold at 2, 1.5, 1.2 and 1 times the body's size; a heading too large
    // takes the next level that fits, at most the fourth.
    function fittedHeadings(markdown: string, room: real): string {
        if (room <= 0)
            return markdown
        const scales = [2, 1.5, 1.2, 1]
        const font = headingMetrics.font
        return markdown.split("\n").map(line => {
            const heading = /^(#{1,4}) (.*)$/.exec(line)
            if (!heading || font.pixelSize <= 0)
                return line
            const widest = Math.max(...heading[2].split(/\s+/).map(word => headingMetrics.advanceWidth(word)))
            let level = heading[1].length
            while (level < 4 && widest * scales[level - 1] > room)
                ++level
            return "#".repeat(level) + " " + heading[2]
        }).join("\n")
    }

    function loadDocument() {
        const russian = page.settingsApi !== null && page.settingsApi.language === "ru"
        const text = page.fileApi.readTextResource(Qt.resolvedUrl(russian ? page.russianDocument : page.englishDocument))
        page.documentText = text.length > 0 ? text : page.failureText
    }

    Component.onCompleted: loadDocument()
    onSettingsApiChanged: {
        if (page.settingsApi !== null)
            loadDocument()
    }

    Connections {
        target: page.settingsApi
        function onLanguageChanged() {
            page.loadDocument()
        }
    }

    FontMetrics {
        id: headingMetrics

        font.pixelSize: AppScale.fs(14)
        font.bold: true
    }

    ScrollView {
        id: scrollView
        objectName: "scrollView"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: documentBody.implicitHeight
        clip: true
        ScrollBar.vertical.policy: page.settingsApi && !page.settingsApi.showNavigationMenu ? ScrollBar.AlwaysOn
                                                                                             : ScrollBar.AsNeeded
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        Text {
            id: documentBody
            width: scrollView.availableWidth
            padding: AppScale.pagePadding
            // Clear of a shown scroll bar, which lies over the content.
            rightPadding: AppScale.pagePadding + (scrollView.ScrollBar.vertical.visible ? scrollView.ScrollBar.vertical.width : 0)
            // A picture is shown at most as wide as the column, outlined so
            // that a screen in a page reads as a picture, set off from the
            // text before it.
            text: DocumentPictures.fitted(page.tintedLinks(page.fittedHeadings(page.documentText,
                                                                               documentBody.width - documentBody.leftPadding - documentBody.rightPadding),
                                                           Theme.primary(page.Material.theme)),
                                          page.documentBaseUrl,
                                          documentBody.width - documentBody.leftPadding - documentBody.rightPadding,
                                          Theme.outlineVariant(page.Material.theme), AppScale.px(16))
            textFormat: Text.MarkdownText
            wrapMode: Text.Wrap
            color: Theme.onSurface(page.Material.theme)
            linkColor: Theme.primary(page.Material.theme)
            font.pixelSize: AppScale.fs(14)
            lineHeight: page.bodyLineHeight
            baseUrl: page.documentBaseUrl
        }
    }
}
