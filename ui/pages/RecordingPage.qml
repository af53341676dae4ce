pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.audio
import tarvik

// A free take outside any lesson: one large microphone button starts and
// stops it, a bar shows the level meanwhile; the saved take can be played
// and opened in the analysis view on its own.
AppPage {
    id: page

    property string lastRecordedFile: ""
    readonly property AudioApi audioApi: audio

    function startTake() {
        lastRecordedFile = ""
        if (!audio.requestAudioPermission())
            return
        audio.startRecording()
    }

    function stopTake() {
        audio.stopRecording()
    }

    function openTake() {
        console.debug("ui/pages/RecordingPage.qml:onFileClicked: " + lastRecordedFile)
        const stack = page.StackView.view
        if (stack)
            stack.push(Qt.resolvedUrl("TemplatePage.qml"), { userFilePath: lastRecordedFile })
    }

    AudioApi {
        id: audio

        onTakeEnded: reason => {
            if (reason === AudioApi.Discarded || reason === AudioApi.SaveFailed)
                return
            page.lastRecordedFile = saveWavFile()
            if (reason !== AudioApi.StoppedByUser)
                Logger.debug("Auto-stop: Recording finished automatically: " + page.lastRecordedFile)
        }
        onPermissionResultReceived: granted => {
            if (granted) {
                Logger.debug("Permission granted, starting recording")
                audio.startRecording()
            } else {
                Logger.warning("Microphone permission denied")
            }
        }
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(page.width - 2 * AppScale.pagePadding, 280)
        spacing: AppScale.isCompact ? 8 : 12

        RoundButton {
            id: recordButton

            objectName: "recordButton"
            readonly property int side: AppScale.isCompact ? 84 : 100

            anchors.horizontalCenter: parent.horizontalCenter
            width: side
            height: side
            hoverEnabled: true
            Accessible.name: audio.isRecording ? qsTr("Stop recording") : qsTr("Record")
            // The toolkit answers Space; Enter and Return work like it.
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: audio.isRecording ? page.stopTake() : page.startTake()

            background: Item {
                FocusRing {
                    shown: recordButton.visualFocus
                    shapeRadius: width / 2
                }
            }

            contentItem: Text {
                objectName: "recordGlyph"
                text: audio.isRecording ? Icons.faMicrophoneLines : Icons.faMicrophone
                color: audio.isRecording ? Theme.error(page.Material.theme) : Theme.onSurface(page.Material.theme)
                font.family: Icons.familySolid
                font.weight: Font.Black
                // Sized from the button, not the text setting.
                font.pixelSize: recordButton.width / 2 + (recordButton.hovered ? 5 : 0)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        ProgressBar {
            id: volumeIndicator

            objectName: "volumeIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            width: AppScale.isCompact ? 84 : 100
            from: 0
            to: 1
            value: audio.audioLevel
            visible: audio.isRecording
        }

        PlayButton {
            id: playButton

            objectName: "playButton"
            anchors.horizontalCenter: parent.horizontalCenter
            // The word runs on past the circle: the two together sit under the microphone.
            anchors.horizontalCenterOffset: width / 2 - inkCentre
            width: 50
            file: page.lastRecordedFile
            showLabel: true
        }

        CustomButton {
            id: openButton

            objectName: "openButton"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 50
            visible: page.lastRecordedFile !== ""
            iconText: Icons.faWaveSquare
            showLabel: true
            label: qsTr("Open")
            onClicked: page.openTake()
        }
    }
}
