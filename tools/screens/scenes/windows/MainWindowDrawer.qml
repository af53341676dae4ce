import QtQuick
import QtQuick.Controls
import tarvik

// The application's window with its navigation drawer open.
Main {
    id: mainWindow

    property var navigationDrawer: null
    // Opened once the window has shown its first page (start-up closes it).
    readonly property bool settled: navigationDrawer !== null && navigationDrawer.position === 1

    Timer {
        interval: 200
        running: true
        onTriggered: {
            for (let i = 0; i < mainWindow.contentData.length; ++i) {
                if (mainWindow.contentData[i].objectName === "drawer")
                    mainWindow.navigationDrawer = mainWindow.contentData[i]
            }
            mainWindow.navigationDrawer.open()
        }
    }
}
