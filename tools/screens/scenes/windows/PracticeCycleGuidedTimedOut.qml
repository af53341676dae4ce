import tarvik

// The practice page held in the cycle state "guidedTimedOut".
PracticeCycleWindow {
    cycleState: "guidedTimedOut"
}
