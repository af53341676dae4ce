import tarvik

// The practice page after the microphone could not be opened again.
PracticeCycleWindow {
    cycleState: "noMicrophone"
}
