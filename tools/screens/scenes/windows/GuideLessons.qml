import tarvik

// The guide's picture of the lessons of the first category.
GuideWindow {
    picture: "lessons"
}
