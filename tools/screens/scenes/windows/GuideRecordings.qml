import tarvik

// The guide's picture of the recordings, the new take among them.
GuideWindow {
    picture: "recordings"
}
