import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// Stand-in until the voice-detector calibration is built: it shows for a
// moment, changes no threshold and ends like a finished calibration, so the
// window's path into the library works as it will.
Dialog {
    id: dialog

    property int calibrationMethod: 0

    signal calibrationDone()

    title: qsTr("VAD Calibration")
    modal: true
    width: 380
    anchors.centerIn: parent
    closePolicy: Popup.NoAutoClose

    onOpened: finishTimer.restart()

    Timer {
        id: finishTimer
        interval: 1500
        onTriggered: {
            dialog.close()
            dialog.calibrationDone()
        }
    }

    Label {
        width: parent.width
        wrapMode: Text.WordWrap
        text: qsTr("Voice-detector calibration is not built yet; the stored thresholds stay as they are.")
        font.pixelSize: AppScale.fs(15)
    }
}
