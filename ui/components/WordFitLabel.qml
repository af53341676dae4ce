pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import tarvik

// A label that wraps between words only: when its longest word is wider
// than the label, the font shrinks until that word fits, down to
// `smallestPixelSize`; a word too long even then breaks where it must. A
// narrow window or a large font otherwise broke a long Russian word inside
// ("Конфиденциально|сть").
Label {
    id: root

    // The size while every word fits.
    property int fullPixelSize: AppScale.fs(14)
    property int smallestPixelSize: Math.max(8, Math.round(fullPixelSize * 0.6))
    // The widest word at fullPixelSize, in pixels.
    readonly property real longestWordWidth: {
        const font = fullMetrics.font
        let widest = 0
        for (const word of root.text.split(/\s+/))
            widest = Math.max(widest, fullMetrics.advanceWidth(word))
        return font.pixelSize > 0 ? widest : 0
    }
    readonly property real room: width - leftPadding - rightPadding
    // A little under the exact ratio: advances do not scale quite linearly
    // with the size.
    readonly property int fittingPixelSize: room <= 0 || longestWordWidth <= room
                                            ? fullPixelSize
                                            : Math.max(smallestPixelSize,
                                                       Math.floor(fullPixelSize * room * 0.97 / longestWordWidth))
    readonly property bool wordsFit: longestWordWidth * fittingPixelSize / fullPixelSize <= room

    font.pixelSize: fittingPixelSize
    wrapMode: wordsFit || room <= 0 ? Text.WordWrap : Text.Wrap

    FontMetrics {
        id: fullMetrics

        font.family: root.font.family
        font.weight: root.font.weight
        font.pixelSize: root.fullPixelSize
    }
}
