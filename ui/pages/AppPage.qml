pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.settings 1.0
import tarvik

// The page side of the window/page contract: every page a window's stack
// shows is an AppPage.
//
// A page may rely on:
//   appWindow     the AppWindow that shows it, null before it is shown or
//                 outside one (navigation: appWindow.navigateTo(...))
//   settingsApi   the window's settings object, null without a window; a
//                 page reads it as "no settings" and the light mode
//   the window's stack as `StackView.view`; pages push, only the window pops
// A page provides, where it applies (the window reads nothing else):
//   title         shown in the top bar; empty shows the application's name
//   navId         the first page of a destination names it ("library", ...)
//   isTrainingPage, openTestFile(), openAdvancedTemplatePage()
//                 the practice page sets the first and overrides the hooks
//                 that the window's "Open" and "Advanced" commands call
//   mayLeave(leave)
//                 asked before the window closes the page: true lets it go
//                 at once; false keeps it, and the page calls leave() itself
//                 once the user has chosen to go
Page {
    id: page

    property string navId: ""
    property bool isTrainingPage: false
    readonly property AppWindow appWindow: ApplicationWindow.window as AppWindow
    readonly property SettingsApi settingsApi: appWindow ? appWindow.settingsApi : null

    function openTestFile() {
    }

    function openAdvancedTemplatePage() {
    }

    function mayLeave(leave: var): bool {
        return true
    }

    background: Rectangle {
        color: Theme.background(page.Material.theme)
    }
}
