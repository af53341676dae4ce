import tarvik

// The practice page a guided take whose save failed, held.
PracticeCycleWindow {
    cycleState: "guidedUnsaved"
}
