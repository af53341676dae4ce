pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.file 1.0
import tarvik

// The licence texts and notices of what this build contains, one entry per
// document of the module's resources; a chosen document opens whole in a
// dialog, read afresh each time.
AppPage {
    id: page

    title: qsTr("Open-source licences")

    property string documentTitle: ""
    property string documentText: ""

    readonly property FileApi fileApi: FileApi {}

    // Paths relative to this file; "../../" is the module's root. Versions
    // are those of the Debian packages and the pinned npm package the build
    // uses.
    readonly property var entries: [
        {
            title: qsTr("Open-source notices and source offer"),
            subtitle: qsTr("Attributions, source links, and Qt relinking instructions"),
            path: "../../licenses/THIRD_PARTY_NOTICES.md"
        },
        {
            title: "Solvane",
            subtitle: qsTr("MIT License"),
            path: "../../LICENSE"
        },
        {
            title: "ALGLIB 3.19.0",
            subtitle: "GNU GPL version 2",
            path: "../../3rdparty/alglib-cpp/gpl2.txt"
        },
        {
            title: qsTr("GNU General Public License"),
            subtitle: "GNU GPL version 3",
            path: "../../3rdparty/alglib-cpp/gpl3.txt"
        },
        {
            title: qsTr("ALGLIB 3.19.0 copyright"),
            subtitle: qsTr("Rights holders and the Cephes licence"),
            path: "../../licenses/ALGLIB-copyright.txt"
        },
        {
            title: "Qt 6.4.2",
            subtitle: "GNU LGPL version 3",
            path: "../../licenses/LGPL-3.0.txt"
        },
        {
            title: "FFTW 3.3.10",
            subtitle: qsTr("GNU GPL version 2 or later"),
            path: "../../licenses/FFTW-copyright.txt"
        },
        {
            title: qsTr("GCC OpenMP runtime 12.2.0"),
            subtitle: qsTr("GNU GPL version 3 with the GCC Runtime Library Exception"),
            path: "../../licenses/GCC-OpenMP-runtime-copyright.txt"
        },
        {
            title: "Font Awesome Free 7.2.0",
            subtitle: "SIL Open Font License 1.1",
            path: "../../licenses/Font-Awesome-Free-LICENSE.txt"
        }
    ]

    function openDocument(title: string, relativePath: string) {
        page.documentTitle = title
        const text = page.fileApi.readTextResource(Qt.resolvedUrl(relativePath))
        page.documentText = text.length > 0 ? text : qsTr("Unable to load this licence text.")
        licenceDialog.open()
    }

    // The introduction scrolls with the entries. (A ListView header in
    // Qt 6.4 warns "Component is not ready" on every page built, so the
    // list is a column of its own.)
    ScrollView {
        id: licenceList
        objectName: "licenceList"
        anchors.fill: parent
        anchors.margins: AppScale.pagePadding
        contentWidth: availableWidth
        clip: true
        ScrollBar.vertical.policy: page.settingsApi && !page.settingsApi.showNavigationMenu ? ScrollBar.AlwaysOn
                                                                                             : ScrollBar.AsNeeded
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        Column {
            // Clear of a shown scroll bar, which lies over the content.
            width: licenceList.availableWidth
                   - (licenceList.ScrollBar.vertical.visible ? licenceList.ScrollBar.vertical.width + AppScale.px(4) : 0)
            spacing: AppScale.px(8)

            Label {
                objectName: "licenceIntro"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Solvane uses open-source software. Select an item to read its complete licence and notices.")
                color: Theme.onSurface(page.Material.theme)
                font.pixelSize: AppScale.fs(14)
            }
            Label {
                width: parent.width
                wrapMode: Text.Wrap
                bottomPadding: AppScale.px(8)
                text: qsTr("The combined executable includes GPL-licensed ALGLIB and FFTW. Application source, dependency sources, build instructions, and Qt relinking information are listed in Open-source notices.")
                color: Theme.onSurfaceVariant(page.Material.theme)
                font.pixelSize: AppScale.fs(13)
            }

            Repeater {
                model: page.entries

                delegate: Button {
                    id: licenceButton
                    required property var modelData
                    required property int index
                    objectName: "licenceButton" + index
                    width: parent ? parent.width : 0
                    // Rows grow with their text: a long name wraps rather
                    // than being cut at a large font or a narrow window.
                    height: Math.max(AppScale.px(64), implicitHeight)
                    leftPadding: AppScale.px(16)
                    rightPadding: AppScale.px(16)
                    topPadding: AppScale.px(14)
                    bottomPadding: AppScale.px(14)
                    Accessible.name: modelData.title
                    onClicked: page.openDocument(modelData.title, modelData.path)

                    contentItem: Column {
                        spacing: AppScale.px(2)

                        Label {
                            objectName: "licenceTitle"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: licenceButton.modelData.title
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: AppScale.fs(14)
                            color: Theme.onSurface(page.Material.theme)
                        }
                        Label {
                            objectName: "licenceSubtitle"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: licenceButton.modelData.subtitle
                            textFormat: Text.PlainText
                            font.pixelSize: AppScale.fs(12)
                            color: Theme.onSurfaceVariant(page.Material.theme)
                        }
                    }
                    background: Rectangle {
                        radius: AppScale.px(10)
                        color: licenceButton.down ? Theme.primaryContainer(page.Material.theme)
                                                  : Theme.surfaceContainerLow(page.Material.theme)
                    }
                }
            }
        }
    }

    Dialog {
        id: licenceDialog
        objectName: "licenceDialog"
        parent: Overlay.overlay
        modal: true
        clip: true
        anchors.centerIn: parent
        title: page.documentTitle
        Overlay.modal: Scrim {}
        width: Math.max(0, Math.min(AppScale.px(760), (parent ? parent.width : page.width) - AppScale.px(24)))
        height: Math.max(0, Math.min(AppScale.px(760), (parent ? parent.height : page.height) - AppScale.px(24)))

        header: Label {
            visible: licenceDialog.title.length > 0
            width: licenceDialog.availableWidth
            text: licenceDialog.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: AppScale.fs(16)
            font.bold: true
            color: Theme.onSurface(page.Material.theme)
            leftPadding: AppScale.px(16)
            rightPadding: AppScale.px(16)
            topPadding: AppScale.px(16)
        }

        Flickable {
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: documentEdit.implicitHeight
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }

            TextEdit {
                id: documentEdit
                objectName: "documentEdit"
                width: parent.width
                text: page.documentText
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                color: Theme.onSurface(page.Material.theme)
                font.family: "monospace"
                font.pixelSize: AppScale.fs(11)
            }
        }

        footer: DialogButtonBox {
            background: null
            Button {
                text: qsTr("Close")
                font.pixelSize: AppScale.fs(14)
                flat: true
                onClicked: licenceDialog.close()
            }
        }
    }
}
