import tarvik

// The practice page held in the cycle state "paused".
PracticeCycleWindow {
    cycleState: "paused"
}
