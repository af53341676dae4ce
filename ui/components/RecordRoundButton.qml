pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.audio
import tarvik

// Records one take by hand: a click starts, the next click stops, saves the
// take among the user's recordings and announces its path. A take that the
// capture ends by itself (the automatic stop, or a microphone that went away)
// is saved and announced the same way, and a take is never saved twice,
// however it ended. Leaving the screen mid-take keeps nothing and announces
// nothing. A save that fails is said beneath the button, and the take's audio
// stays until the next take so that "Save again" can retry.
ColumnLayout {
    id: root

    // The last saved take; empty while recording and after a failed save.
    property string filePath: ""
    readonly property bool isRecording: audio.isRecording
    readonly property real audioLevel: audio.audioLevel
    // Why the last save failed ("" when it did not); cleared by the next take.
    readonly property string saveError: audio.lastSaveError
    // The last take ended because the microphone went away.
    readonly property bool microphoneLost: audio.microphoneLost
    // The last click could not open the microphone.
    readonly property bool microphoneUnavailable: audio.microphoneUnavailable

    signal clicked
    // Once per ended take with the saved path, "" when saving failed; a
    // successful "Save again" announces the path then.
    signal recordingFinished(string filePath)

    // Tries the failed save of the last take again, with the audio it kept.
    function saveAgain() {
        if (audio.isRecording || root.saveError.length === 0)
            return
        take.save("Saved again: ")
    }

    function toggle() {
        if (audio.isRecording) {
            take.stop()
        } else {
            if (!audio.requestAudioPermission())
                return
            root.filePath = ""
            audio.startRecording()
            Logger.debug("Recording started")
        }
        root.clicked()
    }

    spacing: 8

    // The page left the screen (Back, navigation) or hid the button.
    onVisibleChanged: {
        if (!visible)
            take.discard()
    }

    Component.onDestruction: take.discard()

    QtObject {
        id: take

        function stop() {
            audio.stopRecording()
        }

        function save(logPrefix) {
            root.filePath = audio.saveWavFile()
            root.recordingFinished(root.filePath)
            Logger.debug(logPrefix + root.filePath)
        }

        // Ends a running take without keeping or announcing it.
        function discard() {
            if (!audio.isRecording)
                return
            audio.discardRecording()
            Logger.debug("Recording discarded: the button left the screen mid-take")
        }
    }

    AudioApi {
        id: audio

        onTakeEnded: reason => {
            switch (reason) {
            case AudioApi.StoppedByUser:
                take.save("Recording finished: ")
                break
            case AudioApi.StoppedAutomatically:
                take.save("Auto-stop: Recording finished automatically: ")
                break
            case AudioApi.DeviceLost:
                take.save("Microphone lost: Recording finished with what was captured: ")
                break
            default:
                break
            }
        }
    }

    Item {
        id: buttonArea

        objectName: "buttonArea"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 84
        Layout.preferredHeight: 84
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: caption.text
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                root.toggle()
            }
        }

        // Grows out from under both circles while recording.
        PulseRing {
            objectName: "pulse"
            anchors.centerIn: parent
            width: inner.width
            height: inner.height
            color: Theme.error(Material.theme)
            z: -1
            running: root.isRecording
        }

        Rectangle {
            objectName: "outerRing"
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: Theme.outline(Material.theme)

            FocusRing {
                shown: buttonArea.activeFocus
                shapeRadius: parent.radius
            }
        }

        Rectangle {
            id: inner

            objectName: "innerCircle"
            anchors.centerIn: parent
            width: root.isRecording ? 68 : 76
            height: width
            radius: width / 2
            color: Theme.error(Material.theme)

            Behavior on width {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutBack
                }
            }

            Text {
                objectName: "glyph"
                anchors.centerIn: parent
                text: root.isRecording ? Icons.faStop : Icons.faMicrophone
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.pixelSize: AppScale.fs(28)
                color: Theme.onError(Material.theme)
            }

            MouseArea {
                objectName: "clickArea"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.toggle()
            }
        }
    }

    Text {
        id: caption

        objectName: "caption"
        Layout.alignment: Qt.AlignHCenter
        text: root.isRecording ? qsTr("Recording") : qsTr("Record")
        font.pixelSize: AppScale.fs(14)
        font.weight: 600
        color: Theme.onSurface(Material.theme)
    }

    Label {
        objectName: "status"
        Layout.fillWidth: true
        // Wraps in a column of a few words rather than widening the control.
        Layout.preferredWidth: 200
        Layout.topMargin: 4
        visible: text.length > 0
        text: root.isRecording ? ""
            : root.saveError.length > 0 ? qsTr("The take could not be saved: %1").arg(root.saveError)
            : audio.microphoneStillUnavailable
              ? qsTr("The microphone still cannot be opened. If the sound system was restarted, close Solvane and open it again.")
            : root.microphoneUnavailable ? qsTr("No microphone is available. Check that one is connected, then press to try again.")
            : root.microphoneLost ? qsTr("The microphone was lost. What was recorded until then has been saved.")
            : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: AppScale.fs(13)
        color: root.saveError.length > 0 || root.microphoneUnavailable ? Theme.error(Material.theme) : Theme.onSurfaceVariant(Material.theme)
    }

    Button {
        id: saveAgainButton

        objectName: "saveAgainButton"
        Layout.alignment: Qt.AlignHCenter
        visible: !root.isRecording && root.saveError.length > 0
        text: qsTr("Save again")
        font.pixelSize: AppScale.fs(14)
        flat: true
        onClicked: root.saveAgain()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        FocusRing {
            shown: saveAgainButton.visualFocus
            shape: saveAgainButton.background
            shapeRadius: 2
        }
    }
}
