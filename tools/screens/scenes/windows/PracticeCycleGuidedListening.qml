import tarvik

// The practice page held in the cycle state "guidedListening".
PracticeCycleWindow {
    cycleState: "guidedListening"
}
