pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The one search field: a pill with a magnifier, the text and a clear
// button while there is text. It filters nothing; its holder reads `text`.
Rectangle {
    id: root

    property alias text: field.text
    property alias placeholderText: field.placeholderText
    readonly property alias field: field

    Layout.fillWidth: true
    Layout.preferredHeight: AppScale.searchBarHeight
    radius: AppScale.searchBarHeight / 2
    color: Theme.surfaceContainerHigh(Material.theme)
    border.color: Theme.primary(Material.theme)
    border.width: field.activeFocus ? 2 : 0

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 18
        anchors.rightMargin: 8
        spacing: 12

        Text {
            objectName: "magnifier"
            text: Icons.faMagnifyingGlass
            font.family: Icons.familySolid
            font.weight: Font.Black
            font.pixelSize: AppScale.fs(16)
            color: Theme.onSurfaceVariant(root.Material.theme)
            Layout.alignment: Qt.AlignVCenter
        }

        TextField {
            id: field

            objectName: "searchField"
            placeholderText: qsTr("Search")
            background: null
            leftPadding: 0
            font.pixelSize: AppScale.fs(15)
            color: Theme.onSurface(root.Material.theme)
            placeholderTextColor: Theme.onSurfaceVariant(root.Material.theme)
            selectByMouse: true
            Accessible.name: placeholderText
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }

        IconButton {
            objectName: "clearButton"
            visible: field.text.length > 0
            iconText: Icons.faXmark
            toolTipText: qsTr("Clear search")
            Layout.alignment: Qt.AlignVCenter
            onClicked: field.clear()
        }
    }
}
