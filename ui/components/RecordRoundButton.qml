pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.audio
import tarvik

// Records one take by hand: a click starts, the next click stops, saves the
// take among the user's recordings and announces its path. A take that the
// capture ends by itself is saved and announced the same way, and a take is
// never saved twice, however it ended.
ColumnLayout {
    id: root

    // The last saved take; empty while recording and after a failed save.
    property string filePath: ""
    readonly property bool isRecording: audio.isRecording
    readonly property real audioLevel: audio.audioLevel

    signal clicked
    signal recordingFinished(string filePath)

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

    // A page that hides the button mid-take (or leaves the screen) ends the
    // take as a stop by the user would.
    onVisibleChanged: {
        if (!visible && !take.destroying && audio.isRecording)
            take.stop()
    }

    Component.onDestruction: {
        // Going away mid-take: stop the capture and keep nothing.
        take.destroying = true
        if (audio.isRecording)
            audio.stopRecording()
    }

    QtObject {
        id: take

        // True from the moment the capture reports a take until it is saved.
        property bool open: false
        property bool stoppingByClick: false
        property bool destroying: false

        // A stop by the user: the capture reports it before stopRecording()
        // returns, and the change handler leaves the saving to this.
        function stop() {
            stoppingByClick = true
            audio.stopRecording()
            stoppingByClick = false
            finish("Recording finished: ")
        }

        function finish(logPrefix) {
            if (!open || destroying)
                return
            open = false
            root.filePath = audio.saveWavFile()
            root.recordingFinished(root.filePath)
            Logger.debug(logPrefix + root.filePath)
        }
    }

    AudioApi {
        id: audio

        onIsRecordingChanged: {
            if (audio.isRecording)
                take.open = true
            else if (!take.stoppingByClick)
                take.finish("Auto-stop: Recording finished automatically: ")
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
}
