import tarvik

// The practice page held in the cycle state "guidedPlaying".
PracticeCycleWindow {
    cycleState: "guidedPlaying"
}
