import QtQuick
import tarvik

// The application's window with the licence notices opened from the drawer:
// the first notices and their links.
Main {
    id: mainWindow

    property bool settled: false

    Timer {
        interval: 200
        running: true
        onTriggered: {
            mainWindow.openPage("pages/LicensesPage")
            settleTimer.start()
        }
    }

    Timer {
        id: settleTimer

        interval: 600
        onTriggered: mainWindow.settled = true
    }
}
