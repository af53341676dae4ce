import tarvik

// The practice page held in the cycle state "playing".
PracticeCycleWindow {
    cycleState: "playing"
}
