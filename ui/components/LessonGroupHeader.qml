pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The header of one group of the lesson list: a band with a folder glyph,
// the group's name, its progress and a chevron. It shows `open` as the page
// sets it and reports clicks (and Space, Enter, Return) as `toggled`.
Item {
    id: header

    property string groupName: ""
    property bool open: false
    property string progressText: ""

    signal toggled

    objectName: "groupHeader"
    height: 64
    visible: groupName !== ""

    Rectangle {
        id: band

        objectName: "band"
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        radius: Theme.shapeLarge
        color: header.open ? Theme.surfaceContainer(header.Material.theme)
                           : (bandArea.containsMouse ? Theme.surfaceContainerLow(header.Material.theme) : "transparent")
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: header.groupName
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                header.toggled()
            }
        }

        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }

        FocusRing {
            shown: band.activeFocus
            shapeRadius: band.radius
        }

        MouseArea {
            id: bandArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: header.toggled()
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            Text {
                objectName: "folderGlyph"
                text: header.open ? Icons.faFolderOpen : Icons.faFolder
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.pixelSize: AppScale.fs(16)
                color: Theme.primary(header.Material.theme)
            }

            Text {
                objectName: "groupName"
                Layout.fillWidth: true
                text: header.groupName
                textFormat: Text.PlainText
                font.pixelSize: AppScale.fs(AppScale.isCompact ? 15 : 16)
                font.bold: true
                color: Theme.onSurface(header.Material.theme)
                elide: Text.ElideRight
            }

            Text {
                objectName: "groupProgress"
                text: header.progressText
                font.pixelSize: AppScale.fs(13)
                color: Theme.onSurfaceVariant(header.Material.theme)
            }

            Text {
                objectName: "chevron"
                text: Icons.faChevronDown
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.pixelSize: AppScale.fs(13)
                color: Theme.onSurfaceVariant(header.Material.theme)
                rotation: header.open ? 180 : 0

                Behavior on rotation {
                    NumberAnimation {
                        duration: 150
                        easing.type: Easing.OutQuad
                    }
                }
            }
        }
    }
}
