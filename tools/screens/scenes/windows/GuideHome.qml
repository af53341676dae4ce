import tarvik

// The guide's picture of the home page.
GuideWindow {
    picture: "home"
}
