pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// The application's kind of window around one scene, so that pages and
// components find the contract they find in the application. The shot's
// mode, palette and font scale go in through the window's own settings
// object, as a user would set them; its file is removed with the shell, so
// every shot starts from the defaults.
AppWindow {
    id: window

    required property url sceneUrl
    required property bool dark
    property string primaryName: "blue"
    property real fontScale: 1.0

    readonly property QtObject scene: sceneLoader.item

    visible: true
    color: Theme.background(Material.theme)
    pageArea: sceneLoader

    Component.onCompleted: {
        window.settingsApi.language = sceneLanguage
        window.settingsApi.theme = dark ? "dark" : "light"
        window.settingsApi.primaryColor = primaryName
        window.settingsApi.fontSizeMultiplier = fontScale
        sceneLoader.source = sceneUrl
    }
    Component.onDestruction: sceneData.removeAll("settings.ini")

    Loader {
        id: sceneLoader

        anchors.fill: parent
    }
}
