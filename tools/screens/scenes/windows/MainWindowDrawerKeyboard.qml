import QtQuick
import QtQuick.Controls
import tarvik

// The application's window with its drawer opened from the keyboard: the
// menu button reached by Tab and pressed, the first entry focused.
Main {
    id: mainWindow

    property var navigationDrawer: null
    readonly property bool settled: navigationDrawer !== null && navigationDrawer.position === 1

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    Timer {
        interval: 200
        running: true
        onTriggered: {
            for (let i = 0; i < mainWindow.contentData.length; ++i) {
                if (mainWindow.contentData[i].objectName === "drawer")
                    mainWindow.navigationDrawer = mainWindow.contentData[i]
            }
            const menu = mainWindow.findNamed(mainWindow.contentItem, "menuButton")
            const opener = menu && menu.visible ? menu : mainWindow.findNamed(mainWindow.contentItem, "railMenuButton")
            opener.forceActiveFocus(Qt.TabFocusReason)
            opener.clicked()
        }
    }
}
