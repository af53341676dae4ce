import QtQuick
import QtQuick.Controls
import by.tarvik.logger

ApplicationWindow {
    id: root

    width: 1024
    height: 720
    visible: true
    title: "Solvane"

    Component.onCompleted: QmlLogger.info("Main window created, version " + Qt.application.version,
                                          "Main.qml", 13, "onCompleted")
}
