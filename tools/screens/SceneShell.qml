import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// Stands in for the application window around one scene: the resolved mode
// and, as the window hands them on, primary, accent and background for the
// Material controls; the page geometry and font
// scale for AppScale, the id `window` that pages reach the window by, and
// the window's `theme` as pages read it.
ApplicationWindow {
    id: window

    required property url sceneUrl
    required property bool dark
    property string primaryName: "blue"
    property real fontScale: 1.0
    // As the window's own: a scene may hand its pages a settings object.
    property QtObject settingsApi: null

    readonly property QtObject scene: sceneLoader.item
    // The resolved mode, as the window offers it to pages.
    readonly property int theme: dark ? Material.Dark : Material.Light

    visible: true
    color: Theme.background(Material.theme)

    Material.theme: dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary(Material.theme)
    Material.accent: Theme.accent(Material.theme)
    Material.background: Theme.background(Material.theme)

    Binding {
        target: Theme
        property: "primaryColorName"
        value: window.primaryName
    }

    Binding {
        target: AppScale
        property: "fontScale"
        value: window.fontScale
    }

    Binding {
        target: AppScale
        property: "viewWidth"
        value: sceneLoader.width
    }

    Binding {
        target: AppScale
        property: "viewHeight"
        value: sceneLoader.height
    }

    Binding {
        target: AppScale
        property: "windowWidth"
        value: window.width
    }

    Loader {
        id: sceneLoader

        anchors.fill: parent
        source: window.sceneUrl
    }
}
