import tarvik

// The practice page after the lesson's playback lost its output.
PracticeCycleWindow {
    cycleState: "outputLost"
}
