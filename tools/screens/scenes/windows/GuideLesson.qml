import tarvik

// The guide's picture of a lesson on the practice page before a take.
GuideWindow {
    picture: "lesson"
}
