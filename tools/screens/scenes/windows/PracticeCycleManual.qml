import tarvik

// The practice page in manual mode after a scored take.
PracticeCycleWindow {
    cycleState: "manual"
}
