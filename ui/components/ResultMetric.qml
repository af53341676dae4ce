pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// One score column of the practice page's result card: caption, the score in
// whole percent (a dash while there is none) with its change against the
// previous attempt, and the previous attempts, most recent first, each
// smaller and fainter. A change of the shown text pulses it once. The column
// only shows what it is given.
Column {
    id: metric

    property string label: ""
    property real value: 0
    property bool hasValue: false
    // Previous attempts in percent, most recent first; null (or undefined)
    // where an attempt has no such score.
    property var history: []
    // An error: a fall is an improvement.
    property bool lowerIsBetter: false
    // The least height of the caption: columns side by side give each the
    // taller caption's height, so that their figures stand on one line when
    // one caption wraps and the other does not. The caption sits at the
    // bottom of it, next to its figure.
    property real captionHeight: 0
    readonly property real captionImplicitHeight: caption.implicitHeight

    readonly property bool compact: AppScale.isCompact
    readonly property color ink: Theme.onPrimaryContainer(Material.theme)
    readonly property bool hasPrevious: historyLength > 0 && present(history[0])
    readonly property int delta: hasPrevious ? rounded(value) - rounded(history[0]) : 0
    readonly property int historyLength: history ? history.length : 0

    // Nearest whole number, halves upward; never a minus zero.
    function rounded(number: real): int {
        return Math.floor(number + 0.5) + 0
    }

    function present(element: var): bool {
        return element !== null && element !== undefined
    }

    function percentText(number: real): string {
        return rounded(number) + "%"
    }

    spacing: 0

    WordFitLabel {
        id: caption

        width: metric.width
        height: Math.max(implicitHeight, metric.captionHeight)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        textFormat: Text.PlainText
        text: metric.label
        fullPixelSize: metric.compact ? AppScale.fs(11) : AppScale.fs(13)
        font.weight: Font.DemiBold
        color: metric.ink
        opacity: 0.7
    }

    RowLayout {
        anchors.horizontalCenter: metric.horizontalCenter
        spacing: 6
        // A large font in a narrow column: the figure and its trend shrink
        // together rather than run past the card's edges or touch the
        // neighbouring column (a few pixels kept free on either side).
        readonly property real room: Math.max(0, metric.width - 8)
        scale: implicitWidth > room && room > 0 ? room / implicitWidth : 1

        Text {
            id: valueText

            objectName: "valueText"
            Layout.alignment: Qt.AlignBaseline
            textFormat: Text.PlainText
            text: metric.hasValue ? metric.percentText(metric.value) : "\u2014"
            font.pixelSize: metric.compact ? AppScale.fs(20) : AppScale.fs(26)
            font.weight: Font.Bold
            color: metric.ink

            Behavior on text {
                SequentialAnimation {
                    id: pulse

                    PropertyAction {}
                    NumberAnimation {
                        target: valueText
                        property: "scale"
                        from: 1.0
                        to: 1.12
                        duration: 120
                        easing.type: Easing.OutQuad
                    }
                    NumberAnimation {
                        target: valueText
                        property: "scale"
                        to: 1.0
                        duration: 180
                        easing.type: Easing.OutBack
                    }
                }
            }
        }

        Text {
            id: trendText

            readonly property bool improved: metric.lowerIsBetter ? metric.delta < 0 : metric.delta > 0

            objectName: "trendText"
            Layout.alignment: Qt.AlignBaseline
            visible: metric.hasValue && metric.hasPrevious
            textFormat: Text.PlainText
            text: metric.delta > 0 ? "(\u25B2 +" + metric.delta + "%)"
                : metric.delta < 0 ? "(\u25BC " + metric.delta + "%)" : "(\u25CF 0%)"
            color: metric.delta === 0 ? metric.ink
                : improved ? Theme.scoreColor(100, metric.Material.theme) : Theme.scoreColor(1, metric.Material.theme)
            font.pixelSize: metric.compact ? AppScale.fs(11) : AppScale.fs(13)
            font.weight: Font.DemiBold
        }
    }

    Row {
        objectName: "historyRow"
        anchors.horizontalCenter: metric.horizontalCenter
        topPadding: 2
        spacing: metric.compact ? 6 : 10
        visible: metric.historyLength > 0

        Repeater {
            model: metric.history

            Text {
                required property var modelData
                required property int index

                textFormat: Text.PlainText
                text: metric.present(modelData) ? metric.percentText(modelData) : "\u2014"
                font.pixelSize: metric.compact ? AppScale.fs(Math.max(10, 13 - index))
                                               : AppScale.fs(Math.max(11, 15 - index))
                font.weight: index === 0 ? Font.DemiBold : Font.Medium
                opacity: Math.max(0.3, 0.7 - 0.1 * index)
                color: metric.ink
            }
        }
    }
}
