pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// The shared controls in each of their states, the glyphs the interface
// draws, the score colours, the text sizes and the hero gradient.
Item {
    id: gallery

    readonly property bool growToContent: true
    readonly property var interactions: [
        { target: hoveredButton, state: "hovered" },
        { target: pressedButton, state: "pressed" },
        { target: focusedButton, state: "focused", area: focusedButtonCell },
        { target: tooltipButton, state: "tooltip", area: tooltipCell },
        { target: hoveredCard, state: "hovered" },
        { target: pressedCard, state: "pressed" },
        { target: focusedCard, state: "focused", area: focusedCardCell }
    ]
    readonly property var glyphNames: ["faArrowLeft", "faArrowTrendUp", "faBars", "faBook", "faBookOpen", "faChartLine",
        "faCheck", "faChevronDown", "faClock", "faFileAudio", "faFolder", "faFolderOpen", "faGear", "faGuitar", "faHouse",
        "faList", "faMagnifyingGlass", "faMicrophone", "faMicrophoneLines", "faMoon", "faMusic", "faPlay", "faRedo",
        "faScaleBalanced", "faShieldHalved", "faSliders", "faStop", "faSun", "faTrash", "faTrophy", "faXmark"]

    implicitHeight: content.implicitHeight + 2 * AppScale.pagePadding

    component SectionTitle: Text {
        width: parent ? parent.width : implicitWidth
        font.pixelSize: AppScale.fs(18)
        font.weight: Font.DemiBold
        color: Theme.onSurface(Material.theme)
        elide: Text.ElideRight
    }

    component Caption: Text {
        font.pixelSize: AppScale.fs(12)
        color: Theme.onSurfaceVariant(Material.theme)
        horizontalAlignment: Text.AlignHCenter
    }

    // One control over its state's name.
    component StateCell: Column {
        id: cell

        property string label
        default property alias control: holder.data

        spacing: 4

        Item {
            id: holder
            width: Math.max(72, caption.implicitWidth)
            height: 56
        }

        Caption {
            id: caption
            width: holder.width
            text: cell.label
        }
    }

    component DemoCard: SurfaceCard {
        id: card

        property string label
        property string glyph: Icons.faMusic

        // Grows with larger text, as the screens' cards do.
        width: Math.round(150 * Math.min(AppScale.fontScale, 1.5))
        height: Math.round(88 * Math.min(AppScale.fontScale, 1.5))

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 14
            spacing: 6

            Text {
                text: card.glyph
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.pixelSize: AppScale.fs(20)
                color: Theme.primary(card.Material.theme)
            }

            Text {
                width: parent.width
                text: card.label
                font.pixelSize: AppScale.fs(14)
                color: Theme.onSurface(card.Material.theme)
                elide: Text.ElideRight
            }
        }
    }

    Column {
        id: content

        x: AppScale.pagePadding
        y: AppScale.pagePadding
        width: gallery.width - 2 * AppScale.pagePadding
        spacing: AppScale.pageSpacing

        SectionTitle {
            text: qsTr("Icon buttons")
        }

        Flow {
            width: parent.width
            spacing: 12

            StateCell {
                label: qsTr("Normal")
                IconButton {
                    anchors.centerIn: parent
                    iconText: Icons.faGear
                }
            }

            StateCell {
                label: qsTr("Hovered")
                IconButton {
                    id: hoveredButton
                    anchors.centerIn: parent
                    iconText: Icons.faGear
                }
            }

            StateCell {
                label: qsTr("Pressed")
                IconButton {
                    id: pressedButton
                    anchors.centerIn: parent
                    iconText: Icons.faGear
                }
            }

            StateCell {
                id: focusedButtonCell

                label: qsTr("Focused")
                IconButton {
                    id: focusedButton
                    anchors.centerIn: parent
                    iconText: Icons.faGear
                }
            }

            StateCell {
                label: qsTr("Selected")
                IconButton {
                    anchors.centerIn: parent
                    iconText: Icons.faGear
                    containerColor: Theme.secondaryContainer(Material.theme)
                    iconColor: Theme.onSecondaryContainer(Material.theme)
                }
            }

            StateCell {
                label: qsTr("Disabled")
                IconButton {
                    anchors.centerIn: parent
                    iconText: Icons.faGear
                    enabled: false
                }
            }

            StateCell {
                label: qsTr("Back, 52")
                IconButton {
                    anchors.centerIn: parent
                    iconText: Icons.faArrowLeft
                    iconPixelSize: AppScale.fs(26)
                    buttonSize: 52
                    iconColor: Theme.onSurface(Material.theme)
                }
            }

            // The tooltip opens above its button: room for it in the cell.
            Item {
                id: tooltipCell
                width: 200
                height: 128

                IconButton {
                    id: tooltipButton
                    x: (tooltipCell.width - width) / 2
                    y: 64
                    iconText: Icons.faSliders
                    toolTipText: qsTr("Advanced")
                }

                Caption {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    text: qsTr("Tooltip")
                }
            }
        }

        SectionTitle {
            text: qsTr("Cards")
        }

        Flow {
            width: parent.width
            spacing: 12

            DemoCard {
                label: qsTr("Normal")
                interactive: true
            }

            DemoCard {
                id: hoveredCard
                label: qsTr("Hovered")
                interactive: true
            }

            DemoCard {
                id: pressedCard
                label: qsTr("Pressed")
                interactive: true
            }

            // Room around the card for its focus ring.
            Item {
                id: focusedCardCell

                width: focusedCard.width + 8
                height: focusedCard.height + 8

                DemoCard {
                    id: focusedCard

                    anchors.centerIn: parent
                    label: qsTr("Focused")
                    interactive: true
                }
            }

            DemoCard {
                label: qsTr("Selected")
                glyph: Icons.faCheck
                interactive: true
                selected: true
            }

            DemoCard {
                label: qsTr("Not interactive")
                glyph: Icons.faChartLine
            }

            DemoCard {
                label: qsTr("Lowest fill")
                glyph: Icons.faFileAudio
                radius: 28
                baseColor: Theme.surfaceContainerLowest(Material.theme)
            }
        }

        SectionTitle {
            text: qsTr("Glyphs")
        }

        Flow {
            width: parent.width
            spacing: 8

            Repeater {
                model: gallery.glyphNames

                Column {
                    required property string modelData

                    width: 96
                    spacing: 2

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Icons[parent.modelData]
                        font.family: Icons.familySolid
                        font.weight: Font.Black
                        font.pixelSize: 24
                        color: Theme.onSurface(Material.theme)
                    }

                    Caption {
                        width: parent.width
                        text: parent.modelData.substring(2)
                        elide: Text.ElideRight
                        font.pixelSize: 10
                    }
                }
            }
        }

        SectionTitle {
            text: qsTr("Scores")
        }

        Flow {
            width: parent.width
            spacing: 8

            Repeater {
                model: [100, 90, 89.9, 70, 69.9, 0.1, 0]

                Rectangle {
                    required property real modelData

                    width: 64
                    height: 32
                    radius: 16
                    color: Theme.scoreColor(modelData, Material.theme)

                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData
                        font.pixelSize: AppScale.fs(13)
                        font.weight: Font.DemiBold
                        color: parent.modelData > 0 ? (Theme.isDark(Material.theme) ? "#111318" : "#FFFFFF")
                                                    : Theme.onSurface(Material.theme)
                    }
                }
            }
        }

        SectionTitle {
            text: qsTr("Text sizes")
        }

        Flow {
            width: parent.width
            spacing: 12

            Repeater {
                model: [11, 12, 14, 16, 18, 20, 24, 28]

                Text {
                    required property int modelData

                    text: "Aa " + modelData
                    font.pixelSize: AppScale.fs(modelData)
                    color: Theme.onSurface(Material.theme)
                }
            }
        }

        Rectangle {
            id: hero

            width: parent.width
            height: 72
            radius: Theme.shapeExtraLarge
            // Gradient stops are no items and inherit no Material theme.
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: Theme.heroStart(hero.Material.theme)
                }
                GradientStop {
                    position: 1
                    color: Theme.heroEnd(hero.Material.theme)
                }
            }

            Row {
                anchors.centerIn: parent
                spacing: 10

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Icons.faMicrophoneLines
                    font.family: Icons.familySolid
                    font.weight: Font.Black
                    font.pixelSize: AppScale.fs(24)
                    color: Theme.onHero(Material.theme)
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Hero gradient")
                    font.pixelSize: AppScale.fs(18)
                    font.weight: Font.DemiBold
                    color: Theme.onHero(Material.theme)
                }
            }
        }
    }
}
