import tarvik

// The practice page after "Try again" could not open the microphone either.
PracticeCycleWindow {
    cycleState: "microphoneStillUnavailable"
}
