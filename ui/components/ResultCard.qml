pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The practice page's two scores side by side on the hero's gradient:
// "Melodic Similarity" and "Tonal Error", each with its recent attempts.
Rectangle {
    id: card

    property real shapeSimilarity: 0
    property bool hasSimilarityScore: false
    property var previousShapeSimilarities: []
    property real tonalErrorPercent: 0
    property bool hasTonalError: false
    property var previousTonalErrors: []

    objectName: "resultCard"
    implicitHeight: resultRow.implicitHeight + (AppScale.isCompact ? 8 : 12)
    radius: AppScale.isCompact ? 20 : 28
    clip: true
    gradient: Gradient {
        orientation: Gradient.Horizontal

        GradientStop {
            position: 0
            color: Theme.primaryContainer(card.Material.theme)
        }
        // Dark, the hero's deep end: the dark tertiary container
        // is olive in some palettes.
        GradientStop {
            position: 1
            color: Theme.isDark(card.Material.theme) ? Theme.heroEnd(card.Material.theme)
                                                     : Theme.tertiaryContainer(card.Material.theme)
        }
    }

    RowLayout {
        id: resultRow

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: AppScale.isCompact ? 6 : 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        ResultMetric {
            id: similarityMetric

            objectName: "similarityMetric"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            captionHeight: Math.max(captionImplicitHeight, tonalErrorMetric.captionImplicitHeight)
            label: qsTr("Melodic Similarity")
            value: card.shapeSimilarity
            hasValue: card.hasSimilarityScore
            history: card.previousShapeSimilarities
        }

        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            color: Theme.onPrimaryContainer(card.Material.theme)
            opacity: 0.15
        }

        ResultMetric {
            id: tonalErrorMetric

            objectName: "tonalErrorMetric"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            captionHeight: similarityMetric.captionHeight
            label: qsTr("Tonal Error")
            value: card.tonalErrorPercent
            hasValue: card.hasTonalError
            history: card.previousTonalErrors
            lowerIsBetter: true
        }
    }
}
