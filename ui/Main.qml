import QtQuick
import QtQuick.Controls
import tarvik

ApplicationWindow {
    id: root

    width: 1024
    height: 720
    visible: true
    title: "Solvane"

    Component.onCompleted: Logger.info("Main window created, version " + Qt.application.version)
}
