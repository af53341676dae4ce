pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// A search field with one destructive action beside it (a trash glyph and
// a text, the glyph alone in compact width). The bar only reports the click;
// its holder asks before it destroys anything.
RowLayout {
    id: root

    property alias searchText: searchBar.text
    property string actionButtonText: ""
    property bool actionButtonVisible: true
    property bool actionButtonEnabled: true

    signal actionButtonClicked
    signal searchChanged(string text)

    SearchBar {
        id: searchBar

        objectName: "searchBar"
        onTextChanged: root.searchChanged(text)
    }

    Button {
        id: actionButton

        objectName: "actionButton"
        visible: root.actionButtonVisible
        enabled: root.actionButtonEnabled
        hoverEnabled: true
        Layout.alignment: Qt.AlignVCenter
        Accessible.name: root.actionButtonText
        // The toolkit answers Space; Enter and Return work like it.
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: root.actionButtonClicked()

        contentItem: Row {
            spacing: 8

            Text {
                objectName: "actionGlyph"
                anchors.verticalCenter: parent.verticalCenter
                text: Icons.faTrash
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.pixelSize: AppScale.fs(16)
                color: Theme.onError(actionButton.Material.theme)
            }

            Text {
                objectName: "actionText"
                anchors.verticalCenter: parent.verticalCenter
                visible: !AppScale.isCompact
                text: root.actionButtonText
                textFormat: Text.PlainText
                font.pixelSize: AppScale.fs(14)
                font.weight: 600
                color: Theme.onError(actionButton.Material.theme)
            }
        }

        background: Rectangle {
            implicitWidth: AppScale.isCompact ? 44 : 120
            implicitHeight: AppScale.searchBarHeight - 8
            radius: 20
            color: Theme.error(actionButton.Material.theme)

            StateLayer {
                objectName: "hoverLayer"
                anchors.fill: parent
                radius: parent.radius
                color: Theme.onError(actionButton.Material.theme)
                opacity: actionButton.hovered ? 0.08 : 0
            }

            FocusRing {
                shown: actionButton.visualFocus
                shapeRadius: parent.radius
            }
        }
    }
}
