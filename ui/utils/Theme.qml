pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import by.tarvik.desktop

// Colour roles, corner radii, score colours and the chart palette of the
// interface. Every role function takes the Material theme of the item being
// coloured, so a binding that calls one follows the light or dark mode, the
// primary colour and (for Material.System) the desktop's colour scheme.
Item {
    id: root

    readonly property int shapeExtraSmall: 4
    readonly property int shapeSmall: 8
    readonly property int shapeMedium: 12
    readonly property int shapeLarge: 16
    readonly property int shapeExtraLarge: 28

    property string primaryColorName: "blue"

    // Palette name, then mode, then role. Sixteen roles per mode; everything
    // else depends on the mode alone and lives in lightTheme and darkTheme.
    readonly property var palettes: ({
        "blue": {
            "light": {
                "primary": "#415F91", "onPrimary": "#FFFFFF",
                "primaryContainer": "#D6E3FF", "onPrimaryContainer": "#001B3E",
                "secondary": "#565F71", "onSecondary": "#FFFFFF",
                "secondaryContainer": "#DAE2F9", "onSecondaryContainer": "#131C2B",
                "tertiary": "#705573", "onTertiary": "#FFFFFF",
                "tertiaryContainer": "#FAD8FD", "onTertiaryContainer": "#28132E",
                "error": "#BA1A1A", "onError": "#FFFFFF",
                "errorContainer": "#FFDAD6", "onErrorContainer": "#410002"
            },
            "dark": {
                "primary": "#AAC7FF", "onPrimary": "#0A305F",
                "primaryContainer": "#284777", "onPrimaryContainer": "#D6E3FF",
                "secondary": "#BEC6DC", "onSecondary": "#283141",
                "secondaryContainer": "#3E4759", "onSecondaryContainer": "#DAE2F9",
                "tertiary": "#DDBE61", "onTertiary": "#3E2E00",
                "tertiaryContainer": "#594400", "onTertiaryContainer": "#FFDF92",
                "error": "#FFB4AB", "onError": "#690005",
                "errorContainer": "#93000A", "onErrorContainer": "#FFDAD6"
            }
        },
        "green": {
            "light": {
                "primary": "#3E6837", "onPrimary": "#FFFFFF",
                "primaryContainer": "#BFF0B2", "onPrimaryContainer": "#002204",
                "secondary": "#53634F", "onSecondary": "#FFFFFF",
                "secondaryContainer": "#D6E8CE", "onSecondaryContainer": "#111F0F",
                "tertiary": "#386567", "onTertiary": "#FFFFFF",
                "tertiaryContainer": "#BCEBEE", "onTertiaryContainer": "#002021",
                "error": "#BA1A1A", "onError": "#FFFFFF",
                "errorContainer": "#FFDAD6", "onErrorContainer": "#410002"
            },
            "dark": {
                "primary": "#A4D398", "onPrimary": "#0F380D",
                "primaryContainer": "#274F21", "onPrimaryContainer": "#BFF0B2",
                "secondary": "#BBCBB3", "onSecondary": "#253423",
                "secondaryContainer": "#3B4B38", "onSecondaryContainer": "#D6E8CE",
                "tertiary": "#A0CFD2", "onTertiary": "#003738",
                "tertiaryContainer": "#1E4D4F", "onTertiaryContainer": "#BCEBEE",
                "error": "#FFB4AB", "onError": "#690005",
                "errorContainer": "#93000A", "onErrorContainer": "#FFDAD6"
            }
        },
        "purple": {
            "light": {
                "primary": "#6750A4", "onPrimary": "#FFFFFF",
                "primaryContainer": "#EADDFF", "onPrimaryContainer": "#21005E",
                "secondary": "#625B71", "onSecondary": "#FFFFFF",
                "secondaryContainer": "#E8DEF8", "onSecondaryContainer": "#1E192B",
                "tertiary": "#7D5260", "onTertiary": "#FFFFFF",
                "tertiaryContainer": "#FFD8E4", "onTertiaryContainer": "#31111D",
                "error": "#B3261E", "onError": "#FFFFFF",
                "errorContainer": "#F9DEDC", "onErrorContainer": "#410E0B"
            },
            "dark": {
                "primary": "#D0BCFF", "onPrimary": "#381E72",
                "primaryContainer": "#4F378B", "onPrimaryContainer": "#EADDFF",
                "secondary": "#CCC2DC", "onSecondary": "#332D41",
                "secondaryContainer": "#4A4458", "onSecondaryContainer": "#E8DEF8",
                "tertiary": "#EFB8C8", "onTertiary": "#492532",
                "tertiaryContainer": "#633B48", "onTertiaryContainer": "#FFD8E4",
                "error": "#F2B8B5", "onError": "#601410",
                "errorContainer": "#8C1D18", "onErrorContainer": "#F9DEDC"
            }
        },
        "orange": {
            "light": {
                "primary": "#8B5000", "onPrimary": "#FFFFFF",
                "primaryContainer": "#FFDCC0", "onPrimaryContainer": "#2D1600",
                "secondary": "#715D4D", "onSecondary": "#FFFFFF",
                "secondaryContainer": "#FCDDC6", "onSecondaryContainer": "#281A0E",
                "tertiary": "#5C633A", "onTertiary": "#FFFFFF",
                "tertiaryContainer": "#E1E9B4", "onTertiaryContainer": "#191E01",
                "error": "#BA1A1A", "onError": "#FFFFFF",
                "errorContainer": "#FFDAD6", "onErrorContainer": "#410002"
            },
            "dark": {
                "primary": "#FFB870", "onPrimary": "#4A2800",
                "primaryContainer": "#6A3B00", "onPrimaryContainer": "#FFDCC0",
                "secondary": "#DFBFAF", "onSecondary": "#3F2E22",
                "secondaryContainer": "#584537", "onSecondaryContainer": "#FCDDC6",
                "tertiary": "#C5CD9A", "onTertiary": "#2E3410",
                "tertiaryContainer": "#444B24", "onTertiaryContainer": "#E1E9B4",
                "error": "#FFB4AB", "onError": "#690005",
                "errorContainer": "#93000A", "onErrorContainer": "#FFDAD6"
            }
        },
        "red": {
            "light": {
                "primary": "#BF0031", "onPrimary": "#FFFFFF",
                "primaryContainer": "#FFDADA", "onPrimaryContainer": "#40000A",
                "secondary": "#775656", "onSecondary": "#FFFFFF",
                "secondaryContainer": "#FFDADA", "onSecondaryContainer": "#2C1516",
                "tertiary": "#755A2B", "onTertiary": "#FFFFFF",
                "tertiaryContainer": "#FFDFA6", "onTertiaryContainer": "#261900",
                "error": "#BA1A1A", "onError": "#FFFFFF",
                "errorContainer": "#FFDAD6", "onErrorContainer": "#410002"
            },
            "dark": {
                "primary": "#FFB2B8", "onPrimary": "#670015",
                "primaryContainer": "#910022", "onPrimaryContainer": "#FFDADA",
                "secondary": "#E6BDBE", "onSecondary": "#44292B",
                "secondaryContainer": "#5D3F41", "onSecondaryContainer": "#FFDADA",
                "tertiary": "#E6C38A", "onTertiary": "#422C05",
                "tertiaryContainer": "#5B4219", "onTertiaryContainer": "#FFDFA6",
                "error": "#FFB4AB", "onError": "#690005",
                "errorContainer": "#93000A", "onErrorContainer": "#FFDAD6"
            }
        },
        "stainless_steel": {
            "light": {
                "primary": "#535F70", "onPrimary": "#FFFFFF",
                "primaryContainer": "#D7E3F7", "onPrimaryContainer": "#101C2B",
                "secondary": "#565F6D", "onSecondary": "#FFFFFF",
                "secondaryContainer": "#DAE3F2", "onSecondaryContainer": "#131C28",
                "tertiary": "#6C5975", "onTertiary": "#FFFFFF",
                "tertiaryContainer": "#F4DAFF", "onTertiaryContainer": "#26172E",
                "error": "#BA1A1A", "onError": "#FFFFFF",
                "errorContainer": "#FFDAD6", "onErrorContainer": "#410002"
            },
            "dark": {
                "primary": "#B9C8DF", "onPrimary": "#253140",
                "primaryContainer": "#3B4858", "onPrimaryContainer": "#D7E3F7",
                "secondary": "#BFC8D5", "onSecondary": "#29313C",
                "secondaryContainer": "#3F4753", "onSecondaryContainer": "#DAE2F2",
                "tertiary": "#D7BEE0", "onTertiary": "#3B2A45",
                "tertiaryContainer": "#53405C", "onTertiaryContainer": "#F4DAFF",
                "error": "#FFB4AB", "onError": "#690005",
                "errorContainer": "#93000A", "onErrorContainer": "#FFDAD6"
            }
        }
    })

    // Material.System (or a missing mode) resolves through the desktop's
    // scheme, so these colours agree with the controls the style draws.
    function isDark(theme) {
        if (theme === Material.Dark)
            return true
        if (theme === Material.Light)
            return false
        return DesktopScheme.scheme === DesktopScheme.Dark
    }

    function getPrimaryColorName() {
        return primaryColorName
    }

    // Unknown palette names (other letter case included) fall back to blue,
    // and so does a role that a palette leaves empty.
    function getColor(propertyName, theme) {
        const mode = isDark(theme) ? "dark" : "light"
        const name = getPrimaryColorName()
        const palette = palettes.hasOwnProperty(name) ? palettes[name] : palettes["blue"]
        const roles = palette[mode]
        if (roles && roles[propertyName])
            return roles[propertyName]
        return palettes["blue"][mode][propertyName]
    }

    function primary(theme) { return getColor("primary", theme) }
    function onPrimary(theme) { return getColor("onPrimary", theme) }
    function primaryContainer(theme) { return getColor("primaryContainer", theme) }
    function onPrimaryContainer(theme) { return getColor("onPrimaryContainer", theme) }
    function secondary(theme) { return getColor("secondary", theme) }
    function onSecondary(theme) { return getColor("onSecondary", theme) }
    function secondaryContainer(theme) { return getColor("secondaryContainer", theme) }
    function onSecondaryContainer(theme) { return getColor("onSecondaryContainer", theme) }
    function tertiary(theme) { return getColor("tertiary", theme) }
    function onTertiary(theme) { return getColor("onTertiary", theme) }
    function tertiaryContainer(theme) { return getColor("tertiaryContainer", theme) }
    function onTertiaryContainer(theme) { return getColor("onTertiaryContainer", theme) }
    function error(theme) { return getColor("error", theme) }
    function onError(theme) { return getColor("onError", theme) }
    function errorContainer(theme) { return getColor("errorContainer", theme) }
    function onErrorContainer(theme) { return getColor("onErrorContainer", theme) }

    function fixed(theme) {
        return isDark(theme) ? darkTheme : lightTheme
    }

    function success(theme) { return fixed(theme).success }
    function background(theme) { return fixed(theme).background }
    function onBackground(theme) { return fixed(theme).colorOnBackground }
    function surface(theme) { return fixed(theme).surface }
    function onSurface(theme) { return fixed(theme).colorOnSurface }
    function surfaceVariant(theme) { return fixed(theme).surfaceVariant }
    function onSurfaceVariant(theme) { return fixed(theme).colorOnSurfaceVariant }
    function outline(theme) { return fixed(theme).outline }
    function outlineVariant(theme) { return fixed(theme).outlineVariant }
    function shadow(theme) { return fixed(theme).shadow }
    function scrim(theme) { return fixed(theme).scrim }
    function inverseSurface(theme) { return fixed(theme).inverseSurface }
    function inverseOnSurface(theme) { return fixed(theme).inverseOnSurface }
    function inversePrimary(theme) { return fixed(theme).inversePrimary }
    function primaryFixed(theme) { return fixed(theme).primaryFixed }
    function onPrimaryFixed(theme) { return fixed(theme).colorOnPrimaryFixed }
    function primaryFixedDim(theme) { return fixed(theme).primaryFixedDim }
    function onPrimaryFixedVariant(theme) { return fixed(theme).colorOnPrimaryFixedVariant }
    function secondaryFixed(theme) { return fixed(theme).secondaryFixed }
    function onSecondaryFixed(theme) { return fixed(theme).colorOnSecondaryFixed }
    function secondaryFixedDim(theme) { return fixed(theme).secondaryFixedDim }
    function onSecondaryFixedVariant(theme) { return fixed(theme).colorOnSecondaryFixedVariant }
    function tertiaryFixed(theme) { return fixed(theme).tertiaryFixed }
    function onTertiaryFixed(theme) { return fixed(theme).colorOnTertiaryFixed }
    function tertiaryFixedDim(theme) { return fixed(theme).tertiaryFixedDim }
    function onTertiaryFixedVariant(theme) { return fixed(theme).colorOnTertiaryFixedVariant }
    function surfaceDim(theme) { return fixed(theme).surfaceDim }
    function surfaceBright(theme) { return fixed(theme).surfaceBright }
    function surfaceContainerLowest(theme) { return fixed(theme).surfaceContainerLowest }
    function surfaceContainerLow(theme) { return fixed(theme).surfaceContainerLow }
    function surfaceContainer(theme) { return fixed(theme).surfaceContainer }
    function surfaceContainerHigh(theme) { return fixed(theme).surfaceContainerHigh }
    function surfaceContainerHighest(theme) { return fixed(theme).surfaceContainerHighest }

    function heroStart(theme) {
        return isDark(theme) ? Qt.darker(primaryContainer(theme), 1.1) : primary(theme)
    }

    // Dark, the light gradient's end deepened: the dark tertiary container
    // would end some palettes' gradients in olive.
    function heroEnd(theme) {
        const lightEnd = Qt.tint(tertiary(Material.Light), Qt.alpha(primary(Material.Light), 0.25))
        return isDark(theme) ? Qt.darker(lightEnd, 1.6) : lightEnd
    }

    function onHero(theme) {
        return isDark(theme) ? onPrimaryContainer(theme) : onPrimary(theme)
    }

    function accent(theme) {
        return secondary(theme)
    }

    function foreground(theme) {
        return onSurface(theme)
    }

    function harmonize(color, theme) {
        return Qt.tint(color, Qt.alpha(primary(theme), 0.3))
    }

    // One scale for lesson scores in percent; 0, negative and NaN scores
    // count as "no score".
    function scoreColor(score, theme) {
        const dark = isDark(theme)
        if (score >= 90)
            return dark ? "#81C784" : "#2E7D32"
        if (score >= 70)
            return dark ? "#FFB74D" : "#E65100"
        if (score > 0)
            return dark ? "#E57373" : "#C62828"
        return outlineVariant(theme)
    }

    // The band of a graded take (the recordings list): green, orange, red.
    // Unlike scoreColor a graded 0 % is red: it failed like any low score.
    // The hues are the same in both modes; light mode darkens them so the
    // grade word reads on the card.
    function gradeColor(score, theme) {
        const mode = fixed(theme)
        if (score >= 90)
            return mode.gradeHigh
        if (score >= 70)
            return mode.gradeMiddle
        return mode.gradeLow
    }

    // The word for a score on the same scale; a graded take of 0 % is
    // still a failure, so "never sung" is the caller's to say.
    function scoreWord(score) {
        if (score >= 90)
            return qsTr("Excellent")
        if (score >= 70)
            return qsTr("Good")
        if (score >= 40)
            return qsTr("Medium")
        if (score >= 20)
            return qsTr("Bad")
        return qsTr("Failure")
    }

    // The same ten hues in both modes and with every palette, so a curve keeps
    // its colour when the user switches either. A fresh list per call: callers
    // may cut it.
    function chartPalette(theme) {
        return ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"]
    }

    // The contour panel is light in both modes, so its colours take no theme:
    // the page's curves read the same in light and dark mode. Dark mode
    // greys the panel a little so that it does not glare.
    function chartPanel(theme) { return isDark(theme) ? "#E9ECF4" : lightTheme.surface }
    function chartInk() { return lightTheme.outline }
    function chartNucleus() { return "#7A8294" }
    // The lesson's contour and the take's, and the gap between them.
    function lessonCurve() { return "#4B2A83" }
    function takeCurve() { return "#D55E00" }

    QtObject {
        id: lightTheme

        readonly property color success: "#1f6d21"
        readonly property color gradeHigh: "#377E3A"
        readonly property color gradeMiddle: "#A16000"
        readonly property color gradeLow: "#DB1814"
        readonly property color background: "#F9F9FF"
        readonly property color colorOnBackground: "#191C20"
        readonly property color surface: "#F9F9FF"
        readonly property color colorOnSurface: "#191C20"
        readonly property color surfaceVariant: "#E0E2EC"
        readonly property color colorOnSurfaceVariant: "#44474E"
        readonly property color outline: "#74777F"
        readonly property color outlineVariant: "#C4C6D0"
        readonly property color shadow: "#000000"
        readonly property color scrim: "#000000"
        readonly property color inverseSurface: "#2E3036"
        readonly property color inverseOnSurface: "#F0F0F7"
        readonly property color inversePrimary: "#AAC7FF"
        readonly property color primaryFixed: "#D6E3FF"
        readonly property color colorOnPrimaryFixed: "#001B3E"
        readonly property color primaryFixedDim: "#AAC7FF"
        readonly property color colorOnPrimaryFixedVariant: "#284777"
        readonly property color secondaryFixed: "#DAE2F9"
        readonly property color colorOnSecondaryFixed: "#131C2B"
        readonly property color secondaryFixedDim: "#BEC6DC"
        readonly property color colorOnSecondaryFixedVariant: "#3E4759"
        readonly property color tertiaryFixed: "#FAD8FD"
        readonly property color colorOnTertiaryFixed: "#28132E"
        readonly property color tertiaryFixedDim: "#DDBCE0"
        readonly property color colorOnTertiaryFixedVariant: "#573E5C"
        readonly property color surfaceDim: "#D9D9E0"
        readonly property color surfaceBright: "#F9F9FF"
        readonly property color surfaceContainerLowest: "#FFFFFF"
        readonly property color surfaceContainerLow: "#F3F3FA"
        readonly property color surfaceContainer: "#EDEDF4"
        readonly property color surfaceContainerHigh: "#E7E8EE"
        readonly property color surfaceContainerHighest: "#E2E2E9"
    }

    QtObject {
        id: darkTheme

        readonly property color success: "#81c784"
        readonly property color gradeHigh: "#4CAF50"
        readonly property color gradeMiddle: "#FF9800"
        readonly property color gradeLow: "#EF5350"
        readonly property color background: "#111318"
        readonly property color colorOnBackground: "#E2E2E9"
        readonly property color surface: "#111318"
        readonly property color colorOnSurface: "#E2E2E9"
        readonly property color surfaceVariant: "#44474E"
        readonly property color colorOnSurfaceVariant: "#C4C6D0"
        readonly property color outline: "#8E9099"
        readonly property color outlineVariant: "#44474E"
        readonly property color shadow: "#000000"
        readonly property color scrim: "#000000"
        readonly property color inverseSurface: "#E2E2E9"
        readonly property color inverseOnSurface: "#2E3036"
        readonly property color inversePrimary: "#415F91"
        readonly property color primaryFixed: "#D6E3FF"
        readonly property color colorOnPrimaryFixed: "#001B3E"
        readonly property color primaryFixedDim: "#AAC7FF"
        readonly property color colorOnPrimaryFixedVariant: "#284777"
        readonly property color secondaryFixed: "#DAE2F9"
        readonly property color colorOnSecondaryFixed: "#131C2B"
        readonly property color secondaryFixedDim: "#BEC6DC"
        readonly property color colorOnSecondaryFixedVariant: "#3E4759"
        readonly property color tertiaryFixed: "#FAD8FD"
        readonly property color colorOnTertiaryFixed: "#28132E"
        readonly property color tertiaryFixedDim: "#DDBCE0"
        readonly property color colorOnTertiaryFixedVariant: "#573E5C"
        readonly property color surfaceDim: "#111318"
        readonly property color surfaceBright: "#37393E"
        readonly property color surfaceContainerLowest: "#0C0E13"
        readonly property color surfaceContainerLow: "#191C20"
        readonly property color surfaceContainer: "#1D2024"
        readonly property color surfaceContainerHigh: "#282A2F"
        readonly property color surfaceContainerHighest: "#33353A"
    }
}
