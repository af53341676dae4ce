import tarvik

// The guide's picture of the same lesson after a take.
GuideWindow {
    picture: "result"
}
