import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

// The user guide, the privacy notice and the licences page, alone and in an
// AppWindow whose settings choose the language and the scroll bars.
TestCase {
    id: root

    name: "DocumentPages"
    when: windowShown

    Component {
        id: windowComponent

        AppWindow {
            property alias stack: stackView

            width: 480
            height: 800
            visible: true
            pageArea: stackView

            StackView {
                id: stackView

                anchors.fill: parent
            }
        }
    }

    Component {
        id: guideComponent

        UserGuidePage {}
    }

    Component {
        id: policyComponent

        PrivacyPolicyPage {}
    }

    Component {
        id: licencesComponent

        LicensesPage {}
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function pages() {
        return [
            { tag: "guide", component: guideComponent, text: "guideText", body: "guideBody", load: "loadGuide",
              title: "User Guide", titleRu: "Руководство", heading: "# Solvane\n", headingRu: "# Сольване\n",
              failure: "Unable to load the user guide." },
            { tag: "privacy", component: policyComponent, text: "policyText", body: "policyBody", load: "loadPolicy",
              title: "Privacy Policy", titleRu: "Конфиденциальность", heading: "# Privacy Notice\n",
              headingRu: "# Уведомление о конфиденциальности\n", failure: "Unable to load the privacy policy." }
        ]
    }

    // A window showing a page, in the given language and menu setting.
    function shown(component, language, menu) {
        const host = createTemporaryObject(windowComponent, root)
        host.settingsApi.language = "en"
        host.settingsApi.showNavigationMenu = menu === true
        host.settingsApi.language = language
        const page = host.stack.push(component)
        tryVerify(() => page.settingsApi === host.settingsApi)
        return page
    }

    function cleanup() {
        // The settings file is shared by the cases: leave English behind.
        const host = createTemporaryObject(windowComponent, root)
        host.settingsApi.language = "en"
        host.settingsApi.showNavigationMenu = false
        host.settingsApi.theme = "light"
        host.settingsApi.primaryColor = "blue"
        host.settingsApi.fontSizeMultiplier = 1.0
    }

    function test_withoutWindow_data() {
        return pages()
    }

    function test_withoutWindow(data) {
        const page = createTemporaryObject(data.component, root, { width: 400, height: 600 })
        compare(page.title, data.title)
        compare(page.settingsApi, null)
        compare(page.Material.theme, Material.Light)
        verify(page[data.text].startsWith(data.heading))
        const view = findChild(page, "scrollView")
        compare(view.ScrollBar.vertical.policy, ScrollBar.AsNeeded)
        compare(view.ScrollBar.horizontal.policy, ScrollBar.AlwaysOff)
        compare(page[data.body].textFormat, Text.MarkdownText)
        compare(page[data.body].width, view.availableWidth)
    }

    function test_language_data() {
        const rows = []
        for (const p of pages()) {
            for (const language of ["ru", "en", "de", "", "RU"])
                rows.push(Object.assign({}, p, { tag: p.tag + " " + (language || "empty"), language: language }))
        }
        return rows
    }

    // Russian for exactly "ru", English for every other code.
    function test_language(data) {
        const page = shown(data.component, data.language)
        const russian = data.language === "ru"
        verify(page[data.text].startsWith(russian ? data.headingRu : data.heading), page[data.text].slice(0, 40))
        compare(page.title, russian ? data.titleRu : data.title)
    }

    function test_reloadsOnLanguageChange_data() {
        return pages()
    }

    // A new language reloads the shown page in place; the same one again
    // changes nothing.
    function test_reloadsOnLanguageChange(data) {
        const page = shown(data.component, "en")
        const spy = createTemporaryObject(spyComponent, root, { target: page, signalName: data.text + "Changed" })
        page.settingsApi.language = "ru"
        compare(spy.count, 1)
        verify(page[data.text].startsWith(data.headingRu))
        compare(page.title, data.titleRu)
        page.settingsApi.language = "ru"
        compare(spy.count, 1)
        page.settingsApi.language = "en"
        verify(page[data.text].startsWith(data.heading))
        compare(page.title, data.title)
    }

    function test_missingDocument_data() {
        const rows = []
        for (const p of pages()) {
            rows.push(Object.assign({}, p, { tag: p.tag + " missing", document: "../../docs/none.md",
                                           logged: "Failed to open text resource:" }))
            rows.push(Object.assign({}, p, { tag: p.tag + " outside", document: "../../../../etc/passwd",
                                           logged: "Rejected text resource outside application module:" }))
        }
        return rows
    }

    function test_missingDocument(data) {
        const page = createTemporaryObject(data.component, root, { width: 400, height: 600 })
        page.englishDocument = data.document
        page[data.load]()
        compare(page[data.text], data.failure)
        verify(testLog.lastLineWith(data.logged) !== "")
    }

    function test_scrollBars_data() {
        return [
            { tag: "menu off", menu: false, policy: ScrollBar.AlwaysOn },
            { tag: "menu on", menu: true, policy: ScrollBar.AsNeeded }
        ]
    }

    function test_scrollBars(data) {
        const guide = shown(guideComponent, "en", data.menu)
        compare(findChild(guide, "scrollView").ScrollBar.vertical.policy, data.policy)
        const licences = shown(licencesComponent, "en", data.menu)
        compare(findChild(licences, "licenceList").ScrollBar.vertical.policy, data.policy)
    }

    // The body follows the font-size setting.
    function test_fontScale() {
        const page = shown(guideComponent, "en")
        for (const [scale, size] of [[1.0, 14], [1.3, 18], [1.6, 22]]) {
            page.settingsApi.fontSizeMultiplier = scale
            compare(page.guideBody.font.pixelSize, size)
        }
        page.settingsApi.fontSizeMultiplier = 1.0
    }

    property FontMetrics headingMetrics: FontMetrics {}

    // In a 400-pixel window at every font size, in both languages, each
    // heading's longest word fits the column at the size Qt draws the
    // heading (levels 1, 2, 3, 4: 2, 1.5, 1.2 and 1 times the body, bold), so
    // no word of a heading ("конфиденциальности") breaks inside.
    function test_headingsFitTheColumn_data() {
        const rows = []
        for (const page of pages())
            for (const language of ["en", "ru"])
                for (const scale of [1.0, 1.3, 1.6])
                    rows.push({ tag: `${page.tag}, ${language}, ${scale}`, component: page.component,
                                body: page.body, language: language, scale: scale })
        return rows
    }

    function test_headingsFitTheColumn(data) {
        const page = shown(data.component, data.language)
        const host = page.appWindow
        host.width = 400
        page.settingsApi.fontSizeMultiplier = data.scale
        waitForRendering(host.contentItem)
        const body = page[data.body]
        const room = body.width - body.leftPadding - body.rightPadding
        headingMetrics.font = Qt.font({ family: body.font.family, pixelSize: body.font.pixelSize, bold: true })
        let headings = 0
        for (const line of body.text.split("\n")) {
            const heading = /^(#{1,6}) (.*)$/.exec(line)
            if (!heading)
                continue
            ++headings
            const scale = [2, 1.5, 1.2, 1, 1, 1][heading[1].length - 1]
            for (const word of heading[2].split(/\s+/))
                verify(headingMetrics.advanceWidth(word) * scale <= room, `"${word}" of "${line}" in ${room} px`)
        }
        verify(headings > 1)
        page.settingsApi.fontSizeMultiplier = 1.0
    }

    function test_picturesFitColumn_data() {
        return [
            { tag: "narrow en", width: 360, language: "en" },
            { tag: "narrow ru", width: 360, language: "ru" },
            { tag: "wide", width: 1000, language: "en" }
        ]
    }

    // The guide's seven pictures load and never run past the column.
    function test_picturesFitColumn(data) {
        const page = shown(guideComponent, data.language)
        page.appWindow.width = data.width
        tryCompare(page, "width", data.width)
        const body = page.guideBody
        const column = body.width - body.leftPadding - body.rightPadding
        const pictureWidth = Math.min(600, column)
        tryVerify(() => body.contentHeight > 7 * pictureWidth * 891 / 600, 5000,
                  "pictures shown: " + body.contentHeight)
        verify(body.contentWidth <= column + 1, body.contentWidth + " > " + column)
    }

    // Every entry opens a text of its own; the list is read nowhere else.
    function test_licenceEntries() {
        const page = shown(licencesComponent, "en")
        const dialog = findChild(page, "licenceDialog")
        const seen = {}
        for (let i = 0; i < page.entries.length; ++i) {
            const entry = page.entries[i]
            page.openDocument(entry.title, entry.path)
            tryCompare(dialog, "opened", true)
            compare(dialog.title, entry.title)
            verify(page.documentText.length > 100, entry.path)
            verify(!seen[page.documentText], entry.path)
            seen[page.documentText] = true
            dialog.close()
            tryCompare(dialog, "visible", false)
        }
        compare(page.entries[1].title, "Solvane")
        verify(page.entries.every(e => !e.path.includes("SPTK") && !e.title.includes("LLVM")))
    }

    function test_licenceFailure() {
        const page = shown(licencesComponent, "en")
        page.openDocument("Gone", "../../licenses/none.txt")
        compare(page.documentTitle, "Gone")
        compare(page.documentText, "Unable to load this licence text.")
        verify(testLog.lastLineWith("Failed to open text resource:").includes("licenses/none.txt"))
        findChild(page, "licenceDialog").close()
    }

    // The dim behind a licence text darkens the page in both modes; the
    // style's own would wash a dark window grey.
    function test_dialogScrimDarkens_data() {
        return [
            { tag: "light", theme: "light" },
            { tag: "dark", theme: "dark" }
        ]
    }

    function test_dialogScrimDarkens(data) {
        const page = shown(licencesComponent, "en")
        const host = page.appWindow
        host.settingsApi.theme = data.theme
        waitForRendering(host.contentItem)
        const before = grabImage(host.contentItem)
        const dialog = findChild(page, "licenceDialog")
        page.openDocument("LICENSE", "../../LICENSE")
        tryCompare(dialog, "opened", true)
        waitForRendering(host.contentItem)
        const after = grabImage(host.contentItem)
        dialog.close()
        // A corner outside the dialog, which keeps 12 pixels from each edge.
        for (const channel of ["red", "green", "blue"]) {
            const was = before[channel](2, 2)
            const now = after[channel](2, 2)
            verify(now <= was * 0.68 + 1 && now >= was * 0.5 - 1, channel + " " + was + " -> " + now)
        }
    }

    // Relative luminance and contrast ratio of two colours (WCAG 2).
    function luminance(c) {
        const linear = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
    }

    function contrast(a, b) {
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    // The privacy notice's contact address is a link: drawn in the theme's
    // primary colour, readable (4.5:1 at least) on the page in both modes
    // and every primary colour, never in the toolkit's fixed blue.
    function test_linksInThePrimaryColour_data() {
        const rows = []
        for (const theme of ["light", "dark"])
            for (const primary of ["blue", "green", "purple", "orange", "red", "stainless_steel"])
                rows.push({ tag: theme + ", " + primary, theme: theme, primary: primary })
        return rows
    }

    function test_linksInThePrimaryColour(data) {
        const page = shown(policyComponent, "en")
        const host = page.appWindow
        host.settingsApi.theme = data.theme
        host.settingsApi.primaryColor = data.primary
        verify(/@[a-z0-9-]+\.[a-z]+/.test(page.policyText), "the notice gives an address")
        waitForRendering(host.contentItem)
        const image = grabImage(page)
        const link = Qt.lighter(Theme.primary(page.Material.theme), 1)
        const background = image.pixel(2, 2)
        verify(contrast(link, background) >= 4.5, `${link} on ${background}: ${contrast(link, background)}`)
        let linked = 0
        let blue = 0
        for (let y = 0; y < Math.min(image.height, 400); ++y) {
            for (let x = 0; x < image.width; ++x) {
                const c = image.pixel(x, y)
                if (Math.abs(c.r - link.r) + Math.abs(c.g - link.g) + Math.abs(c.b - link.b) < 0.04)
                    ++linked
                else if (c.b > 0.8 && c.r < 0.25 && c.g < 0.25)
                    ++blue
            }
        }
        verify(linked > 30, "the address in the primary colour: " + linked + " pixels")
        compare(blue, 0, "no pixel in the fixed link blue")
    }

    // The dialog is the overlay's size less 24 up to 760, never negative.
    function test_dialogSize() {
        const page = shown(licencesComponent, "en")
        const dialog = findChild(page, "licenceDialog")
        page.openDocument("LICENSE", "../../LICENSE")
        tryCompare(dialog, "opened", true)
        compare(dialog.width, Math.min(AppScale.px(760), dialog.parent.width - AppScale.px(24)))
        compare(dialog.height, Math.min(AppScale.px(760), dialog.parent.height - AppScale.px(24)))
        dialog.close()
    }

    // At the largest font in Russian every licence row shows its whole name
    // and description, and the introduction and names grow with the font.
    function test_licenceRowsFollowTheFontScale() {
        const page = shown(licencesComponent, "ru")
        page.settingsApi.fontSizeMultiplier = 1.6
        compare(findChild(page, "licenceIntro").font.pixelSize, 22)
        for (let i = 0; i < page.entries.length; ++i) {
            const row = findChild(page, "licenceButton" + i)
            const title = findChild(row, "licenceTitle")
            const subtitle = findChild(row, "licenceSubtitle")
            compare(title.font.pixelSize, 22, page.entries[i].title)
            verify(!title.truncated && !subtitle.truncated, page.entries[i].title)
            tryVerify(() => title.height + subtitle.height <= row.availableHeight, 1000, page.entries[i].title)
        }
    }

    // Rows are reached with Tab and open with Space.
    function test_keyboard() {
        const page = shown(licencesComponent, "en")
        const dialog = findChild(page, "licenceDialog")
        const first = findChild(page, "licenceButton0")
        verify(first)
        let tabs = 0
        while (!first.activeFocus && tabs++ < 20)
            keyClick(Qt.Key_Tab)
        verify(first.activeFocus)
        keyClick(Qt.Key_Space)
        tryCompare(dialog, "opened", true)
        compare(page.documentTitle, page.entries[0].title)
        keyClick(Qt.Key_Escape)
        tryCompare(dialog, "visible", false)
    }
}
