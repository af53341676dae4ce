import tarvik

// The practice page, after a good take.
PracticeWindow {
    take: "good"
}
