import tarvik

// The practice page asked to close while a take whose save failed is held.
PracticeCycleWindow {
    cycleState: "leavingUnsaved"
}
