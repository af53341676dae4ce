import tarvik

// The practice page held in the cycle state "guidedIdle".
PracticeCycleWindow {
    cycleState: "guidedIdle"
}
