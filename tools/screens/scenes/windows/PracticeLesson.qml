import tarvik

// The practice page, with the lesson alone.
PracticeWindow {
    take: ""
}
