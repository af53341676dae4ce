pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.audio
import tarvik

// A small round button that plays one file and stops it again. It has its
// own player, so every button shows only its own playback and several may
// play at once. The player is made on the first press: a list of many rows
// must not hold a media player per row that nobody plays. The glyph sits
// left of centre so that the optional word can run on past the circle.
RoundFileButton {
    id: root

    property bool showLabel: false
    // Null until the button is first pressed.
    property AudioApi audio: null

    readonly property bool playing: audio ? audio.isPlaying : false
    readonly property string word: playing ? qsTr("Stop") : qsTr("Play")
    readonly property color glyphColor: playing ? Theme.error(Material.theme) : Theme.primary(Material.theme)
    // Why the last playback ended early or never began, in words; shown
    // beside the button when it happens.
    readonly property string faultMessage: {
        const fault = audio ? audio.playbackFault : AudioApi.NoPlaybackFault
        if (fault === AudioApi.FileMissing)
            return qsTr("The file is no longer there.")
        if (fault === AudioApi.OutputLost)
            return qsTr("The sound output was lost, so the playback ended.")
        return ""
    }
    // Half the width, 4 more while hovered, whole pixels; from the button's
    // width, known from the start, where the background's own would come
    // later and animate. Never 0, which a font refuses.
    property int glyphPixelSize: Math.max(1, Math.floor(width / 2 + (hovered ? 4 : 0)))
    // Where the middle of the glyph and its word falls, from the button's
    // left edge: a button standing alone is centred on this, not on its circle.
    readonly property real inkCentre: ink.x + ink.implicitWidth / 2

    // The button's player, made now if it has none yet.
    function player(): AudioApi {
        if (!audio)
            audio = playerComponent.createObject(root)
        return audio
    }

    Behavior on glyphPixelSize {
        NumberAnimation {
            duration: 100
        }
    }

    Accessible.name: word
    ToolTip.delay: 0
    onFaultMessageChanged: {
        if (faultMessage.length > 0)
            ToolTip.show(faultMessage, 6000)
    }

    onClicked: {
        const playback = player()
        if (playback.isPlaying)
            playback.stopPlayback()
        else
            playback.play(root.file)
    }

    Component {
        id: playerComponent

        AudioApi {}
    }

    Row {
        id: ink

        anchors.left: parent.left
        anchors.leftMargin: root.width / 3
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Label {
            objectName: "glyph"
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            // The blank stays, with or without the word.
            text: (root.playing ? Icons.faStop : Icons.faPlay) + " "
            color: root.glyphColor
            font.family: Icons.familySolid
            font.bold: true
            font.pixelSize: root.glyphPixelSize
        }

        // The icon face draws Latin letters as letter icons, so the word
        // takes the interface's own face, at the glyph's size and colour.
        Label {
            objectName: "word"
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: root.showLabel ? root.word : ""
            color: root.glyphColor
            font.bold: true
            font.pixelSize: root.glyphPixelSize
            // The style writes button texts in capitals; the word is no button text.
            font.capitalization: Font.MixedCase
        }
    }
}
