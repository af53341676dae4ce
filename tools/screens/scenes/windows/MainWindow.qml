import tarvik

// The application's window as it starts: the home page, drawer closed.
Main {
}
