pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// Stand-in until the practice screen is built: it carries what the window
// relies on (its title rule, the practice-page mark and the two commands)
// and says plainly that the screen is missing.
AppPage {
    id: page

    property string referenceFilePath: ""

    isTrainingPage: true

    // The lesson's display title: the text inside the first parentheses of
    // the file name when there is any, else the name without ".wav".
    title: {
        const name = referenceFilePath.substring(referenceFilePath.lastIndexOf("/") + 1).replace(".wav", "")
        const open = name.indexOf("(")
        const close = open >= 0 ? name.indexOf(")", open + 1) : -1
        const inner = close > open + 1 ? name.substring(open + 1, close) : ""
        return inner.length > 0 ? inner : name
    }

    function openTestFile() {
        Logger.warning("Open test file: the practice screen is not built yet")
    }

    function openAdvancedTemplatePage() {
        Logger.warning("Detailed analysis: the practice screen is not built yet")
    }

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
