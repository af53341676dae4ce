import QtQuick
import QtQuick.Controls.Material
import QtTest
import by.tarvik.desktop
import tarvik

TestCase {
    id: root

    name: "Theme"

    function init() {
        Theme.primaryColorName = "blue"
        DesktopScheme.overrideScheme = DesktopScheme.Unknown
    }

    function cleanupTestCase() {
        init()
    }

    function test_paletteRoles_data() {
        return [
            { tag: "blue light", palette: "blue", theme: Material.Light,
              roles: { primary: "#415F91", onPrimary: "#FFFFFF", primaryContainer: "#D6E3FF", tertiary: "#705573",
                       tertiaryContainer: "#FAD8FD", error: "#BA1A1A", onErrorContainer: "#410002" } },
            { tag: "blue dark", palette: "blue", theme: Material.Dark,
              roles: { primary: "#AAC7FF", onPrimary: "#0A305F", tertiary: "#DDBE61", onTertiary: "#3E2E00",
                       tertiaryContainer: "#594400", onTertiaryContainer: "#FFDF92", error: "#FFB4AB" } },
            { tag: "green light", palette: "green", theme: Material.Light,
              roles: { primary: "#3E6837", secondaryContainer: "#D6E8CE", tertiary: "#386567", error: "#BA1A1A" } },
            { tag: "green dark", palette: "green", theme: Material.Dark,
              roles: { primary: "#A4D398", onSecondaryContainer: "#D6E8CE", tertiaryContainer: "#1E4D4F", errorContainer: "#93000A" } },
            { tag: "purple light", palette: "purple", theme: Material.Light,
              roles: { primary: "#6750A4", onPrimaryContainer: "#21005E", error: "#B3261E", errorContainer: "#F9DEDC" } },
            { tag: "purple dark", palette: "purple", theme: Material.Dark,
              roles: { primary: "#D0BCFF", tertiary: "#EFB8C8", error: "#F2B8B5", onError: "#601410" } }
        ]
    }

    function test_paletteRoles(data) {
        Theme.primaryColorName = data.palette
        for (const role in data.roles) {
            compare(Theme[role](data.theme), data.roles[role], role)
            compare(Theme.getColor(role, data.theme), data.roles[role], "getColor " + role)
        }
    }

    function test_everyPaletteDefinesEveryRole() {
        const roles = ["primary", "onPrimary", "primaryContainer", "onPrimaryContainer", "secondary", "onSecondary",
                       "secondaryContainer", "onSecondaryContainer", "tertiary", "onTertiary", "tertiaryContainer",
                       "onTertiaryContainer", "error", "onError", "errorContainer", "onErrorContainer"]
        compare(Object.keys(Theme.palettes), ["blue", "green", "purple", "orange", "red", "stainless_steel"])
        for (const name in Theme.palettes) {
            for (const mode of ["light", "dark"]) {
                compare(Object.keys(Theme.palettes[name][mode]), roles, name + " " + mode)
                for (const role of roles)
                    verify(/^#[0-9A-F]{6}$/.test(Theme.palettes[name][mode][role]), name + " " + mode + " " + role)
            }
        }
    }

    function test_unknownPaletteFallsBackToBlue_data() {
        return [ { tag: "teal", name: "teal" }, { tag: "Blue", name: "Blue" }, { tag: "empty", name: "" } ]
    }

    function test_unknownPaletteFallsBackToBlue(data) {
        Theme.primaryColorName = data.name
        compare(Theme.getPrimaryColorName(), data.name)
        compare(Theme.primary(Material.Light), "#415F91")
        compare(Theme.primary(Material.Dark), "#AAC7FF")
        compare(Theme.tertiaryContainer(Material.Dark), "#594400")
        compare(Theme.onHero(Material.Light), "#FFFFFF")
    }

    function test_unknownRoleGivesNoColour() {
        verify(Theme.getColor("surface", Material.Light) === undefined)
    }

    function test_fixedRolesIgnoreThePalette_data() {
        return [
            { tag: "background", role: "background", light: "#F9F9FF", dark: "#111318" },
            { tag: "onSurface", role: "onSurface", light: "#191C20", dark: "#E2E2E9" },
            { tag: "success", role: "success", light: "#1f6d21", dark: "#81c784" },
            { tag: "inversePrimary", role: "inversePrimary", light: "#AAC7FF", dark: "#415F91" },
            { tag: "onPrimaryFixedVariant", role: "onPrimaryFixedVariant", light: "#284777", dark: "#284777" },
            { tag: "tertiaryFixedDim", role: "tertiaryFixedDim", light: "#DDBCE0", dark: "#DDBCE0" },
            { tag: "surfaceContainerHighest", role: "surfaceContainerHighest", light: "#E2E2E9", dark: "#33353A" }
        ]
    }

    function test_fixedRolesIgnoreThePalette(data) {
        for (const palette of ["blue", "green", "purple", "stainless_steel"]) {
            Theme.primaryColorName = palette
            verify(Qt.colorEqual(Theme[data.role](Material.Light), data.light), palette + " light")
            verify(Qt.colorEqual(Theme[data.role](Material.Dark), data.dark), palette + " dark")
        }
    }

    function test_derivedColours_data() {
        return [ { tag: "blue", palette: "blue" }, { tag: "green", palette: "green" }, { tag: "red", palette: "red" } ]
    }

    function test_derivedColours(data) {
        Theme.primaryColorName = data.palette
        for (const theme of [Material.Light, Material.Dark]) {
            compare(Theme.accent(theme), Theme.secondary(theme))
            verify(Qt.colorEqual(Theme.foreground(theme), Theme.onSurface(theme)))
        }
        compare(Theme.onHero(Material.Light), "#FFFFFF")
        compare(Theme.onHero(Material.Dark), Theme.onPrimaryContainer(Material.Dark))
        compare(Theme.heroStart(Material.Light), Theme.primary(Material.Light))
        verify(Qt.colorEqual(Theme.heroStart(Material.Dark), Qt.darker(Theme.primaryContainer(Material.Dark), 1.1)))
        // Dark, the gradient ends in the light end's hue, deepened (the dark
        // tertiary container of "blue" is olive).
        const darkEnd = Theme.heroEnd(Material.Dark)
        const lightEnd = Theme.heroEnd(Material.Light)
        fuzzyCompare(darkEnd.hsvHue, lightEnd.hsvHue, 0.01)
        fuzzyCompare(darkEnd.hsvValue, lightEnd.hsvValue / 1.6, 0.004)
        verify(darkEnd.hsvValue < 0.35, data.palette + " " + darkEnd)

        // 0.25 of primary over 0.75 of tertiary, opaque.
        const end = Theme.heroEnd(Material.Light)
        const tertiary = Qt.color(Theme.tertiary(Material.Light))
        const primary = Qt.color(Theme.primary(Material.Light))
        fuzzyCompare(end.r, 0.25 * primary.r + 0.75 * tertiary.r, 0.004)
        fuzzyCompare(end.b, 0.25 * primary.b + 0.75 * tertiary.b, 0.004)
        compare(end.a, 1)
        const harmonized = Theme.harmonize("#000000", Material.Light)
        fuzzyCompare(harmonized.g, 0.3 * primary.g, 0.004)
    }

    function test_scoreColour_data() {
        return [
            { tag: "90", score: 90, light: "#2E7D32", dark: "#81C784" },
            { tag: "100", score: 100, light: "#2E7D32", dark: "#81C784" },
            { tag: "89.9", score: 89.9, light: "#E65100", dark: "#FFB74D" },
            { tag: "70", score: 70, light: "#E65100", dark: "#FFB74D" },
            { tag: "69.9", score: 69.9, light: "#C62828", dark: "#E57373" },
            { tag: "0.1", score: 0.1, light: "#C62828", dark: "#E57373" },
            { tag: "0", score: 0, light: "#C4C6D0", dark: "#44474E" },
            { tag: "negative", score: -5, light: "#C4C6D0", dark: "#44474E" },
            { tag: "NaN", score: NaN, light: "#C4C6D0", dark: "#44474E" }
        ]
    }

    function test_scoreColour(data) {
        Theme.primaryColorName = "purple"
        verify(Qt.colorEqual(Theme.scoreColor(data.score, Material.Light), data.light), "light")
        verify(Qt.colorEqual(Theme.scoreColor(data.score, Material.Dark), data.dark), "dark")
    }

    function luminance(c) {
        const channel = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
    }

    function contrast(a, b) {
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    // A take's grade keeps its hue (green, orange, red) in both modes, a
    // graded 0 % is red like any failure, and the grade word reads on the
    // card at rest and under the pointer.
    function test_gradeColour_data() {
        return [
            { tag: "100", score: 100, hue: 122 },
            { tag: "90", score: 90, hue: 122 },
            { tag: "89.9", score: 89.9, hue: 36 },
            { tag: "70", score: 70, hue: 36 },
            { tag: "69.9", score: 69.9, hue: 1 },
            { tag: "0.1", score: 0.1, hue: 1 },
            { tag: "0", score: 0, hue: 1 }
        ]
    }

    function test_gradeColour(data) {
        for (const mode of [Material.Light, Material.Dark]) {
            const colour = Qt.color(Theme.gradeColor(data.score, mode))
            verify(Math.abs(colour.hslHue * 360 - data.hue) < 4, `hue ${colour.hslHue * 360} in mode ${mode}`)
            verify(colour.hslSaturation > 0.3, "a colour, not a grey")
            for (const card of [Theme.surface(mode), Theme.surfaceContainerLow(mode)])
                verify(contrast(colour, Qt.color(card)) >= 4.5, `contrast ${contrast(colour, Qt.color(card))} in mode ${mode}`)
        }
    }

    function test_chartPaletteIsAFreshCopy() {
        const light = Theme.chartPalette(Material.Light)
        compare(light.length, 10)
        compare(light[0], "#1f77b4")
        compare(light[9], "#17becf")
        compare(Theme.chartPalette(Material.Dark), light)
        light[0] = "#000000"
        light.splice(1, 5)
        const next = Theme.chartPalette(Material.Light)
        compare(next.length, 10)
        compare(next[0], "#1f77b4")
    }

    function test_shapes() {
        compare([Theme.shapeExtraSmall, Theme.shapeSmall, Theme.shapeMedium, Theme.shapeLarge, Theme.shapeExtraLarge],
                [4, 8, 12, 16, 28])
    }

    function test_isDark_data() {
        return [
            { tag: "Dark, desktop light", theme: Material.Dark, desktop: DesktopScheme.Light, dark: true },
            { tag: "Light, desktop dark", theme: Material.Light, desktop: DesktopScheme.Dark, dark: false },
            { tag: "System, desktop dark", theme: Material.System, desktop: DesktopScheme.Dark, dark: true },
            { tag: "System, desktop light", theme: Material.System, desktop: DesktopScheme.Light, dark: false },
            { tag: "missing, desktop dark", theme: undefined, desktop: DesktopScheme.Dark, dark: true },
            { tag: "other value, desktop dark", theme: 42, desktop: DesktopScheme.Dark, dark: true }
        ]
    }

    function test_isDark(data) {
        DesktopScheme.overrideScheme = data.desktop
        compare(Theme.isDark(data.theme), data.dark)
    }

    function test_isDarkWithoutArgument() {
        DesktopScheme.overrideScheme = DesktopScheme.Dark
        verify(Theme.isDark())
        DesktopScheme.overrideScheme = DesktopScheme.Light
        verify(!Theme.isDark())
    }

    // The offscreen platform's palette is light: with no override, System is light.
    function test_desktopSchemeFromThePalette() {
        compare(DesktopScheme.scheme, DesktopScheme.Light)
        verify(!Theme.isDark(Material.System))
    }

    Rectangle {
        id: systemSwatch
        color: Theme.surface(Material.System)
    }

    Rectangle {
        id: paletteSwatch
        color: Theme.primary(Material.Light)
    }

    function test_bindingsFollowSchemeAndPalette() {
        DesktopScheme.overrideScheme = DesktopScheme.Light
        verify(Qt.colorEqual(systemSwatch.color, "#F9F9FF"))
        DesktopScheme.overrideScheme = DesktopScheme.Dark
        verify(Qt.colorEqual(systemSwatch.color, "#111318"), "a System binding follows the desktop scheme")

        verify(Qt.colorEqual(paletteSwatch.color, "#415F91"))
        Theme.primaryColorName = "green"
        verify(Qt.colorEqual(paletteSwatch.color, "#3E6837"), "a palette binding follows primaryColorName")
    }
}
