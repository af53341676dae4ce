import QtQuick
import tarvik

// The application's window with the privacy notice opened from the drawer:
// its heading and the contact address, a link.
Main {
    id: mainWindow

    property bool settled: false

    Timer {
        interval: 200
        running: true
        onTriggered: {
            mainWindow.openPage("pages/PrivacyPolicyPage")
            settleTimer.start()
        }
    }

    Timer {
        id: settleTimer

        interval: 600
        onTriggered: mainWindow.settled = true
    }
}
