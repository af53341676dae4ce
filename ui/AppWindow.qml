pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.desktop
import by.tarvik.settings 1.0
import tarvik

// The window side of the window/page contract: every window that shows
// pages (the application's `Main`, the screenshot shell, the test windows)
// is an AppWindow.
//
// A page or component may rely on, through `ApplicationWindow.window as AppWindow`
// (AppPage does it for pages; other components call `AppContext.settingsOf`):
//   settingsApi   the one settings object, created and owned here
//   theme         the resolved mode, Material.Light or Material.Dark, never System
//   safeTop, safeBottom, safeLeft, safeRight   insets in design pixels (0 on the desktop)
//   navigateTo(id), openPage(page), openAdvanced(), openTestFile()
//                 the navigation; no-ops here, `Main` overrides them
//   leavePages(depth, leave)
//                 runs leave() once every page of the stack from `depth` up
//                 has agreed to be closed (AppPage.mayLeave); closing the
//                 window asks every page the same way
// A window must provide:
//   pageArea      the item pages are shown in; its size feeds AppScale's view size
//   scaleFactor   window pixels per design pixel of its content (1 unless it scales)
// and nothing else: the Material attachments, the palette name, the font
// scale and AppScale's geometry are bound here, once, for every window.
ApplicationWindow {
    id: window

    readonly property SettingsApi settingsApi: SettingsApi {}
    readonly property int systemColorScheme: DesktopScheme.scheme
    readonly property int theme: getTheme()

    // This Qt has no safe-area object: the desktop has no system bars or
    // cut-outs, so every inset is 0.
    readonly property real safeTop: 0
    readonly property real safeBottom: 0
    readonly property real safeLeft: 0
    readonly property real safeRight: 0

    property Item pageArea: null
    property real scaleFactor: 1

    // Buttons keep the case of their texts; the style would capitalise them.
    font.capitalization: Font.MixedCase

    Material.theme: window.theme
    Material.primary: Theme.primary(window.theme)
    Material.accent: Theme.accent(window.theme)
    Material.background: Theme.background(window.theme)

    // Comparisons are exact: "Dark" or "" follow the desktop like "system".
    function getTheme(): int {
        if (settingsApi.theme === "dark")
            return Material.Dark
        if (settingsApi.theme === "light")
            return Material.Light
        return systemColorScheme === DesktopScheme.Dark ? Material.Dark : Material.Light
    }

    function navigateTo(destinationId: string) {
    }

    function openPage(page: string) {
    }

    function openAdvanced() {
    }

    function openTestFile() {
    }

    // A page that would lose something asks the user first and runs this
    // again once the user has chosen to go; staying runs nothing.
    function leavePages(depth: int, leave: var) {
        const stack = pageArea as StackView
        for (let i = stack ? stack.depth - 1 : -1; i >= depth; --i) {
            const page = stack.get(i, StackView.DontLoad) as AppPage
            if (page && !page.mayLeave(() => leavePages(depth, leave)))
                return
        }
        leave()
    }

    // Closing the window closes every page, so a page that would lose
    // something asks first here too; once the user has chosen to go, the
    // window closes from the answer.
    property bool _pagesLetGo: false

    onClosing: close => {
        if (_pagesLetGo)
            return
        let asking = true
        let agreed = false
        leavePages(0, () => {
            if (asking) {
                agreed = true
                return
            }
            window._pagesLetGo = true
            window.close()
        })
        asking = false
        close.accepted = agreed
    }

    Binding {
        target: Theme
        property: "primaryColorName"
        value: window.settingsApi.primaryColor
    }
    Binding {
        target: AppScale
        property: "fontScale"
        value: window.settingsApi.fontSizeMultiplier
    }
    // Every attached tool tip is one shared popup; it takes the font of the
    // control it shows for, which a live change of the font scale does not
    // reach. Its size is bound here instead, at the style's 14 px. The shared
    // popup is reached through an item made here (the window's own content
    // item belongs to no engine).
    readonly property Item toolTipOwner: Item {}

    Binding {
        target: window.toolTipOwner.ToolTip.toolTip
        property: "font.pixelSize"
        value: AppScale.fs(14)
    }
    Binding {
        target: AppScale
        property: "viewWidth"
        value: window.pageArea ? window.pageArea.width : window.width / window.scaleFactor
    }
    Binding {
        target: AppScale
        property: "viewHeight"
        value: window.pageArea ? window.pageArea.height : window.height / window.scaleFactor
    }
    Binding {
        target: AppScale
        property: "windowWidth"
        value: window.width / window.scaleFactor
    }
}
