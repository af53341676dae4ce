import tarvik

// The practice page held in the cycle state "recording".
PracticeCycleWindow {
    cycleState: "recording"
}
