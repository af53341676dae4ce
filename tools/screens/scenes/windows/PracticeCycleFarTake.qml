import tarvik

// The practice page after a take too far from the lesson to be scored.
PracticeCycleWindow {
    cycleState: "farTake"
}
