import tarvik

// The practice page held in the cycle state "processing".
PracticeCycleWindow {
    cycleState: "processing"
}
