import tarvik

// The practice page, after a poor take.
PracticeWindow {
    take: "poor"
}
