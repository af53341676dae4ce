import tarvik

// The practice page a take whose save failed, held.
PracticeCycleWindow {
    cycleState: "unsaved"
}
