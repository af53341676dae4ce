pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// Every kind of focusable control with keyboard focus, each on the surface
// it sits on in the application (the window's background, the rail and
// the drawer, a settings card, the hero), so the ring can be judged
// against what really surrounds it.
Item {
    id: scene

    readonly property bool growToContent: true
    readonly property var interactions: [
        { target: iconButton, state: "focused", area: iconCell },
        { target: railSelected, state: "focused", area: railSelectedCell },
        { target: railPlain, state: "focused", area: railPlainCell },
        { target: drawerHighlighted, state: "focused", area: drawerHighlightedCell },
        { target: drawerPlain, state: "focused", area: drawerPlainCell },
        { target: switchOn, state: "focused", area: switchOnCell },
        { target: switchOff, state: "focused", area: switchOffCell },
        { target: combo, state: "focused", area: comboCell },
        { target: field, state: "focused", area: fieldCell },
        { target: startButton, state: "focused", area: heroCell },
        { target: card, state: "focused", area: cardCell },
        { target: roundPlay.button, state: "focused", area: roundPlayCell },
        { target: deleteButton, state: "focused", area: deleteCell }
    ]

    implicitHeight: content.implicitHeight + 2 * AppScale.pagePadding

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // A control centred on a patch of the surface it lives on, its name below.
    component Cell: Column {
        id: cell

        property string label
        property color surface: Theme.background(Material.theme)
        property real boxWidth: 120
        property real boxHeight: 80
        default property alias control: box.data

        spacing: 4

        Rectangle {
            id: box

            width: cell.boxWidth
            height: cell.boxHeight
            radius: 12
            color: cell.surface
        }

        Text {
            width: box.width
            text: cell.label
            font.pixelSize: AppScale.fs(12)
            color: Theme.onSurfaceVariant(Material.theme)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }

    Flow {
        id: content

        x: AppScale.pagePadding
        y: AppScale.pagePadding
        width: scene.width - 2 * AppScale.pagePadding
        spacing: 16

        Cell {
            id: iconCell

            label: "Icon button"
            IconButton {
                id: iconButton

                anchors.centerIn: parent
                iconText: Icons.faBars
            }
        }
        Cell {
            id: railSelectedCell

            label: "Rail, selected"
            surface: Theme.surfaceContainerLow(Material.theme)
            boxHeight: 96
            NavigationItem {
                id: railSelected

                anchors.centerIn: parent
                height: 72
                selected: true
                text: "Home"
                iconText: Icons.faHouse
            }
        }
        Cell {
            id: railPlainCell

            label: "Rail"
            surface: Theme.surfaceContainerLow(Material.theme)
            boxHeight: 96
            NavigationItem {
                id: railPlain

                anchors.centerIn: parent
                height: 72
                text: "Library"
                iconText: Icons.faMusic
            }
        }
        Cell {
            id: drawerHighlightedCell

            label: "Drawer, current"
            surface: Theme.surfaceContainerLow(Material.theme)
            boxWidth: 260
            DrawerItem {
                id: drawerHighlighted

                anchors.centerIn: parent
                width: 228
                height: 52
                highlighted: true
                text: "Home"
                iconText: Icons.faHouse
            }
        }
        Cell {
            id: drawerPlainCell

            label: "Drawer"
            surface: Theme.surfaceContainerLow(Material.theme)
            boxWidth: 260
            DrawerItem {
                id: drawerPlain

                anchors.centerIn: parent
                width: 228
                height: 52
                text: "Settings"
                iconText: Icons.faGear
            }
        }
        Cell {
            id: switchOnCell

            label: "Switch, on"
            surface: Theme.surfaceContainerLow(Material.theme)
            ToggleSwitch {
                id: switchOn

                anchors.centerIn: parent
                checked: true
            }
        }
        Cell {
            id: switchOffCell

            label: "Switch, off"
            surface: Theme.surfaceContainerLow(Material.theme)
            ToggleSwitch {
                id: switchOff

                anchors.centerIn: parent
            }
        }
        Cell {
            id: comboCell

            label: "Combo box"
            surface: Theme.surfaceContainerLow(Material.theme)
            boxWidth: 220
            SettingComboBox {
                id: combo

                anchors.centerIn: parent
                width: 180
                key: "theme"
                kind: "entry"
                // As the settings screen names the modes.
                model: [
                    { name: qsTr("Light"), value: "light" },
                    { name: qsTr("Dark"), value: "dark" },
                    { name: qsTr("System"), value: "system" }
                ]
            }
        }
        Cell {
            id: fieldCell

            label: "Text field"
            surface: Theme.surfaceContainerLow(Material.theme)
            boxWidth: 220
            SettingTextField {
                id: field

                anchors.centerIn: parent
                width: 180
                key: "tonalErrorPower"
            }
        }
        Cell {
            id: heroCell

            label: "Start button on the hero"
            boxWidth: 300
            boxHeight: 100
            Rectangle {
                anchors.fill: parent
                radius: 12
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.heroStart(Material.theme) }
                    GradientStop { position: 1; color: Theme.heroEnd(Material.theme) }
                }
            }
            StartTrainingButton {
                id: startButton

                anchors.centerIn: parent
                width: 240
                text: "Start singing"
            }
        }
        Cell {
            id: cardCell

            label: "Card"
            boxWidth: 220
            boxHeight: 110
            SurfaceCard {
                id: card

                anchors.centerIn: parent
                width: 180
                height: 80
                interactive: true
            }
        }
        Cell {
            id: roundPlayCell

            label: "Round play button"
            boxHeight: 120
            PlayRoundButton {
                id: roundPlay

                readonly property Item button: scene.findNamed(roundPlay, "button")

                anchors.centerIn: parent
                filePath: "take.wav"
            }
        }
        Cell {
            id: deleteCell

            label: "Delete button"
            DeleteButton {
                id: deleteButton

                anchors.centerIn: parent
                file: "take.wav"
            }
        }
    }
}
