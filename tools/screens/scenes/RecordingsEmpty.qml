// The recordings before the first take.
LibrarySceneBase {
    page: "qrc:/qt/qml/tarvik/ui/pages/RecordsPage.qml"
}
