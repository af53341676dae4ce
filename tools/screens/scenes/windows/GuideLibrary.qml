import tarvik

// The guide's picture of the lesson library's categories.
GuideWindow {
    picture: "library"
}
