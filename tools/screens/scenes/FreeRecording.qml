// The free recording page with a saved take: play and open buttons shown.
LibrarySceneBase {
    page: "qrc:/qt/qml/tarvik/ui/pages/RecordingPage.qml"

    function prepare(item) {
        item.lastRecordedFile = sceneData.path("data/records/2026-01-03_09-15-27.wav")
    }
}
