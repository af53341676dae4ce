pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.audio 1.0
import tarvik

// The middle of the practice page's control row: where the practice cycle
// stands. A play slot holds the level meter while recording or playing, or,
// in guided mode while idle, the button that starts an attempt; the hint
// line under it says in words what happens.
ColumnLayout {
    id: centerControls

    property PracticeCycle cycle: null
    property int playSlotSize: 76
    property int hintPixelSize: AppScale.fs(14)
    // The hint may take two lines (narrow pages).
    property bool twoLineHint: false
    property int playCaptionHeight: 24

    readonly property AudioApi audio: cycle ? cycle.audio : null
    readonly property bool isRecording: audio !== null && audio.isRecording
    readonly property bool isAnyPlaybackActive: cycle !== null && cycle.isAnyPlaybackActive
    readonly property bool showPlayButton: cycle !== null && cycle.showStartButton

    // The guided start button was pressed: the lesson is to play.
    signal startPressed

    objectName: "centerControls"
    spacing: 2

    Item {
        id: playSlot

        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: centerControls.playSlotSize
        Layout.preferredHeight: centerControls.playSlotSize

        Item {
            id: micLevelIndicator

            readonly property color activeColor: centerControls.isRecording
                ? Theme.success(centerControls.Material.theme)
                : centerControls.isAnyPlaybackActive ? Theme.primary(centerControls.Material.theme)
                                           : Theme.error(centerControls.Material.theme)
            readonly property int barCount: AppScale.isNarrow ? 10 : 20
            property var levelHistory: zeros()
            readonly property bool active: centerControls.isRecording || centerControls.isAnyPlaybackActive

            function zeros(): var {
                const list = []
                for (let i = 0; i < barCount; ++i)
                    list.push(0)
                return list
            }

            function levelAt(k: int): real {
                const entry = levelHistory[barCount - 1 - k]
                return entry === undefined ? 0 : entry
            }

            objectName: "micLevelIndicator"
            anchors.fill: parent
            clip: true
            opacity: !centerControls.showPlayButton && active ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: 200
                }
            }

            Timer {
                id: waveformTimer

                interval: 50
                repeat: true
                running: centerControls.isRecording
                onTriggered: micLevelIndicator.levelHistory =
                             micLevelIndicator.levelHistory.slice(1).concat([centerControls.audio.audioLevel])
            }

            Connections {
                target: centerControls.audio

                function onIsRecordingChanged() {
                    if (!centerControls.isRecording)
                        micLevelIndicator.levelHistory = micLevelIndicator.zeros()
                }
            }

            Rectangle {
                id: centerDot

                objectName: "centerDot"
                anchors.centerIn: parent
                width: AppScale.isCompact ? (AppScale.isShort ? 36 : 44) : 56
                height: width
                radius: width / 2
                color: micLevelIndicator.activeColor

                SequentialAnimation on opacity {
                    running: micLevelIndicator.active
                    loops: Animation.Infinite

                    NumberAnimation {
                        from: 1.0
                        to: 0.2
                        duration: 800
                        easing.type: Easing.InOutQuad
                    }
                    NumberAnimation {
                        from: 0.2
                        to: 1.0
                        duration: 800
                        easing.type: Easing.InOutQuad
                    }
                }
            }

            Row {
                objectName: "leftBars"
                anchors.right: centerDot.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                layoutDirection: Qt.RightToLeft

                Repeater {
                    model: micLevelIndicator.barCount

                    Rectangle {
                        required property int index
                        readonly property real level: micLevelIndicator.levelAt(index)
                        readonly property real logLevel: Math.log(1 + 3 * level) / Math.log(4)

                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        width: 2 + 3 * Math.pow(level, 1.8)
                        height: Math.max(3, logLevel * (AppScale.isCompact ? (AppScale.isShort ? 36 : 48) : 64))
                        radius: width / 2
                        color: micLevelIndicator.activeColor
                        opacity: 0.25 + 0.75 * logLevel
                        antialiasing: true

                        // A little longer than a reading, so the bars glide.
                        Behavior on height {
                            NumberAnimation {
                                duration: 60
                                easing.type: Easing.OutQuad
                            }
                        }
                        Behavior on width {
                            NumberAnimation {
                                duration: 60
                                easing.type: Easing.OutQuad
                            }
                        }
                        Behavior on opacity {
                            NumberAnimation {
                                duration: 60
                                easing.type: Easing.OutQuad
                            }
                        }
                    }
                }
            }

            Row {
                objectName: "rightBars"
                anchors.left: centerDot.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Repeater {
                    model: micLevelIndicator.barCount

                    Rectangle {
                        required property int index
                        readonly property real level: micLevelIndicator.levelAt(index)
                        readonly property real logLevel: Math.log(1 + 9 * level) / Math.log(10)

                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        width: 3
                        height: Math.max(3, logLevel * (AppScale.isCompact ? (AppScale.isShort ? 32 : 44) : 58))
                        radius: 1.5
                        color: micLevelIndicator.activeColor
                        opacity: 0.25 + 0.75 * logLevel
                        antialiasing: true

                        Behavior on height {
                            NumberAnimation {
                                duration: 60
                                easing.type: Easing.OutQuad
                            }
                        }
                        Behavior on opacity {
                            NumberAnimation {
                                duration: 60
                                easing.type: Easing.OutQuad
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: guidedPlayBtn

            // Pressed from the keyboard: the focus comes back
            // when the button shows again after the attempt.
            property bool keepsFocus: false

            objectName: "guidedPlayBtn"
            anchors.fill: parent
            visible: centerControls.showPlayButton
            activeFocusOnTab: true

            Accessible.role: Accessible.Button
            Accessible.name: hintLabel.text
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Space || event.key === Qt.Key_Return
                        || event.key === Qt.Key_Enter) {
                    event.accepted = true
                    guidedPlayBtn.keepsFocus = true
                    centerControls.startPressed()
                }
            }
            onVisibleChanged: {
                if (visible && keepsFocus)
                    forceActiveFocus(Qt.TabFocusReason)
            }
            onActiveFocusChanged: {
                if (!activeFocus && visible)
                    keepsFocus = false
            }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.alpha(centerControls.cycle.guidedTimedOut ? Theme.error(centerControls.Material.theme)
                                                    : Theme.primary(centerControls.Material.theme), 0.14)

                FocusRing {
                    shown: guidedPlayBtn.activeFocus
                    shapeRadius: parent.radius
                }
            }

            Rectangle {
                id: guidedInnerCircle

                objectName: "guidedInnerCircle"
                anchors.centerIn: parent
                width: parent.width - 10
                height: width
                radius: width / 2
                color: centerControls.cycle.guidedTimedOut ? Theme.error(centerControls.Material.theme)
                                           : Theme.primary(centerControls.Material.theme)

                Text {
                    objectName: "guidedGlyph"
                    anchors.centerIn: parent
                    text: centerControls.cycle.guidedTimedOut ? Icons.faRedo : Icons.faPlay
                    font.family: Icons.familySolid
                    font.weight: Font.Black
                    font.pixelSize: AppScale.isCompact ? AppScale.fs(18) : AppScale.fs(22)
                    color: centerControls.cycle.guidedTimedOut ? Theme.onError(centerControls.Material.theme)
                                               : Theme.onPrimary(centerControls.Material.theme)
                    Accessible.ignored: true
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: centerControls.startPressed()
                }
            }
        }
    }

    Text {
        id: hintLabel

        objectName: "hintLabel"
        Layout.fillWidth: true
        Layout.preferredHeight: centerControls.playCaptionHeight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // A wrapping text never shrinks to its width: one line shrinks.
        wrapMode: centerControls.twoLineHint ? Text.WordWrap : Text.NoWrap
        // The fit shrinks the font until the lines fit the
        // height; a cap of two lines let it elide the third
        // at full size instead.
        maximumLineCount: centerControls.twoLineHint ? 3 : 1
        elide: Text.ElideRight
        fontSizeMode: Text.Fit
        minimumPixelSize: AppScale.fs(9)
        font.pixelSize: centerControls.hintPixelSize
        font.weight: centerControls.showPlayButton ? Font.Normal : Font.DemiBold
        opacity: text.length === 0 ? 0 : centerControls.showPlayButton ? 0.7 : 1.0
        text: {
            if (centerControls.showPlayButton)
                return centerControls.cycle.paused ? qsTr("Press Continue to continue recording.")
                    : centerControls.cycle.guidedTimedOut ? qsTr("No speech detected — press to try again")
                                          : qsTr("Press to start")
            if (centerControls.isAnyPlaybackActive)
                return qsTr("Listen carefully")
            if (centerControls.cycle.holdingUnsavedTake)
                return qsTr("Not saved")
            if (centerControls.cycle.microphoneMissing)
                return qsTr("No microphone")
            if (centerControls.cycle.paused)
                return qsTr("Paused")
            if (centerControls.cycle.trainingMode === 1) {
                switch (centerControls.cycle.guidedState) {
                case centerControls.cycle.gsPlaying: return qsTr("Playing...")
                case centerControls.cycle.gsPending: return qsTr("Get ready...")
                case centerControls.cycle.gsListening: return qsTr("Listening...")
                case centerControls.cycle.gsProcessing: return qsTr("Processing...")
                default: return ""
                }
            }
            return centerControls.isRecording ? qsTr("Listening...") : qsTr("Processing...")
        }
        color: {
            const theme = centerControls.Material.theme
            if (centerControls.cycle.paused || centerControls.cycle.guidedTimedOut || centerControls.cycle.holdingUnsavedTake || centerControls.cycle.microphoneMissing)
                return Theme.error(theme)
            if (!centerControls.showPlayButton && centerControls.cycle.trainingMode === 1
                    && centerControls.cycle.guidedState === centerControls.cycle.gsListening)
                return Theme.success(theme)
            if (!centerControls.showPlayButton && centerControls.isRecording)
                return Theme.success(theme)
            return centerControls.showPlayButton ? Theme.onSurface(theme) : Theme.primary(theme)
        }
    }
}
