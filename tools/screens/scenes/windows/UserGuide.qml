import QtQuick
import QtQuick.Controls
import tarvik

// The application's window with the user guide opened from the drawer,
// scrolled to the first picture.
Main {
    id: mainWindow

    property bool settled: false

    Timer {
        interval: 200
        running: true
        onTriggered: {
            mainWindow.openPage("pages/UserGuidePage")
            scrollTimer.start()
        }
    }

    Timer {
        id: scrollTimer

        interval: 600
        onTriggered: {
            const page = (mainWindow.pageArea as StackView).currentItem
            const view = page.body.parent.parent as Flickable
            view.contentY = Math.min(view.contentHeight - view.height, page.body.implicitHeight * 0.12)
            mainWindow.settled = true
        }
    }
}
