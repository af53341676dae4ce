import tarvik

// The practice page after a take of silence, which is not scored.
PracticeCycleWindow {
    cycleState: "silentTake"
}
