import QtQuick
import QtQuick.Controls
import tarvik

// A window of the application's kind with a bare page stack, for page tests.
AppWindow {
    id: host

    property alias stack: stackView

    width: 640
    height: 900
    visible: true
    pageArea: stackView

    StackView {
        id: stackView

        anchors.fill: parent
    }
}
