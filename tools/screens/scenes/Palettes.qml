pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// The six palettes' sixteen roles in the current mode, each swatch labelled
// in its partner role, with each palette's hero gradient.
Item {
    id: palettes

    readonly property bool growToContent: true
    readonly property string mode: Theme.isDark(Material.theme) ? "dark" : "light"
    readonly property var pairs: [
        ["primary", "onPrimary"], ["primaryContainer", "onPrimaryContainer"],
        ["secondary", "onSecondary"], ["secondaryContainer", "onSecondaryContainer"],
        ["tertiary", "onTertiary"], ["tertiaryContainer", "onTertiaryContainer"],
        ["error", "onError"], ["errorContainer", "onErrorContainer"]
    ]

    implicitHeight: flow.implicitHeight + 2 * AppScale.pagePadding

    Flow {
        id: flow

        x: AppScale.pagePadding
        y: AppScale.pagePadding
        width: palettes.width - 2 * AppScale.pagePadding
        spacing: AppScale.pageSpacing

        Repeater {
            model: Object.keys(Theme.palettes)

            Column {
                id: paletteColumn

                required property string modelData
                readonly property var roles: Theme.palettes[modelData][palettes.mode]

                width: Math.min(flow.width, 240)
                spacing: 4

                Text {
                    width: parent.width
                    text: paletteColumn.modelData
                    font.pixelSize: AppScale.fs(16)
                    font.weight: Font.DemiBold
                    color: Theme.onSurface(Material.theme)
                    elide: Text.ElideRight
                }

                Repeater {
                    model: palettes.pairs

                    Row {
                        required property var modelData

                        width: paletteColumn.width

                        Repeater {
                            model: [0, 1]

                            Rectangle {
                                required property int modelData
                                readonly property string role: parent.modelData[modelData]
                                readonly property string partner: parent.modelData[1 - modelData]

                                width: parent.width / 2
                                height: 36
                                color: paletteColumn.roles[role]

                                Text {
                                    anchors.fill: parent
                                    anchors.margins: 4
                                    text: parent.role
                                    font.pixelSize: 10
                                    elide: Text.ElideRight
                                    color: paletteColumn.roles[parent.partner]
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 28
                    radius: Theme.shapeSmall
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop {
                            position: 0
                            color: palettes.mode === "dark" ? Qt.darker(paletteColumn.roles.primaryContainer, 1.1)
                                                            : paletteColumn.roles.primary
                        }
                        GradientStop {
                            position: 1
                            color: palettes.mode === "dark" ? paletteColumn.roles.tertiaryContainer
                                                            : Qt.tint(paletteColumn.roles.tertiary, Qt.alpha(paletteColumn.roles.primary, 0.25))
                        }
                    }
                }
            }
        }
    }
}
