import tarvik

// The guide's picture of the settings.
GuideWindow {
    picture: "settings"
}
