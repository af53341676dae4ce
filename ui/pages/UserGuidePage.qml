pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// Stand-in until this screen is built: it keeps the page's place in the
// navigation (title) and says plainly that the screen is missing.
AppPage {
    id: page

    title: qsTr("User Guide")

    Label {
        anchors.fill: parent
        anchors.margins: AppScale.pagePadding
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        text: qsTr("This screen is not built yet.")
        font.pixelSize: AppScale.fs(16)
        color: Theme.onSurfaceVariant(page.Material.theme)
    }
}
