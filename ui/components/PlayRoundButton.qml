pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.audio
import tarvik

// The labelled play and stop button of the practice screen: a filled circle
// with a caption beneath and a ring that pulses outwards while the file
// plays. The playing state outlasts the player's stop by 100 ms, so that a
// stop followed at once by a new start never flickers the button.
ColumnLayout {
    id: root

    property string filePath: ""
    property string icon: Icons.faPlay
    property string text: ""
    readonly property bool isPlaying: hold.playing
    // Why the last playback ended early or never began (AudioApi.PlaybackFault).
    readonly property int playbackFault: audio.playbackFault
    property bool compact: false
    // Disabling affects the button, never the caption.
    property alias enabled: button.enabled

    signal clicked

    // The same as a click, also on a hidden or disabled control. Decides by
    // the player itself, not by the held state.
    function trigger() {
        if (audio.isPlaying)
            audio.stopPlayback()
        else if (root.filePath !== "")
            audio.play(root.filePath)
        root.clicked()
    }

    spacing: 2

    QtObject {
        id: hold

        property bool playing: false
    }

    Timer {
        id: holdTimer

        interval: 100
        onTriggered: hold.playing = false
    }

    AudioApi {
        id: audio

        onIsPlayingChanged: {
            if (audio.isPlaying) {
                holdTimer.stop()
                hold.playing = true
            } else {
                holdTimer.restart()
            }
        }
    }

    RoundButton {
        id: button

        readonly property int side: root.compact ? 44 : 52

        objectName: "button"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: side
        Layout.preferredHeight: side
        enabled: root.filePath !== ""
        hoverEnabled: true
        // The fill covers the whole button; the style would inset it.
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        // The glyph has the whole circle: the style's padding cut it at a
        // large font.
        padding: 0
        text: root.isPlaying ? Icons.faStop : root.icon
        font.family: Icons.familySolid
        font.weight: Font.Black
        font.pixelSize: root.compact ? AppScale.fs(14) : AppScale.fs(16)
        Material.background: root.isPlaying ? Theme.errorContainer(Material.theme) : Theme.primaryContainer(Material.theme)
        Material.foreground: root.isPlaying ? Theme.onErrorContainer(Material.theme) : Theme.onPrimaryContainer(Material.theme)

        Accessible.name: root.text !== "" ? root.text : (root.isPlaying ? qsTr("Stop") : qsTr("Play"))
        // The toolkit answers Space; Enter and Return work like it.
        Keys.onReturnPressed: button.clicked()
        Keys.onEnterPressed: button.clicked()

        onClicked: root.trigger()

        background: Rectangle {
            radius: button.radius
            color: button.Material.background

            FocusRing {
                shown: button.visualFocus
                shapeRadius: parent.radius
            }

            StateLayer {
                anchors.fill: parent
                radius: parent.radius
                color: button.Material.foreground
                opacity: button.hovered && !root.isPlaying ? 0.08 : 0
            }

            // Below the fill, so only what grows past the circle shows.
            PulseRing {
                objectName: "pulse"
                anchors.centerIn: parent
                width: button.width
                height: button.height
                color: button.Material.background
                z: -1
                running: root.isPlaying
            }
        }
    }

    // The caption's own line break ("Listen to\nYours") is for a narrow
    // slot: where the whole caption fits on one line it takes one.
    FontMetrics {
        id: captionMetrics

        font: caption.font
    }

    Text {
        id: caption

        objectName: "caption"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignHCenter
        text: {
            const oneLine = root.text.replace(/\n/g, " ")
            return captionMetrics.advanceWidth(oneLine) <= width ? oneLine : root.text
        }
        textFormat: Text.PlainText
        font.pixelSize: root.compact ? AppScale.fs(12) : AppScale.fs(14)
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        // A word wider than a narrow slot shrinks the caption a little
        // rather than lose its end.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: AppScale.fs(9)
        color: Theme.onSurfaceVariant(Material.theme)
    }
}
