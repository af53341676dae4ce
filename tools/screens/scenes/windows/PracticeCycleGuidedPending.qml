import tarvik

// The practice page held in the cycle state "guidedPending".
PracticeCycleWindow {
    cycleState: "guidedPending"
}
