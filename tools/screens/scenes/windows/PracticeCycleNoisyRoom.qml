import tarvik

// The practice page after a take that did not stop by itself.
PracticeCycleWindow {
    cycleState: "noisyRoom"
}
