import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The settings screen as it opens: the basic view over default settings,
// the whole page at once.
Item {
    id: scene

    readonly property bool growToContent: true

    implicitHeight: page.implicitHeight

    SettingsPage {
        id: page

        anchors.fill: parent
    }
}
