pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.statistics 1.0
import tarvik

// One row of the library: a tinted tile with a glyph, the title with a
// status line (and a progress bar for a category), and the score ring. The
// row fetches its own figures when it is made and whenever it shows again,
// so a list under a page that was just popped shows the new results.
Item {
    id: root

    property string itemData: ""
    property int itemIndex: 0
    property string icon: Icons.faBook
    property string filePath: ""
    property bool isFolder: false
    property bool selected: false

    property real avgScore: 0
    property string statusText: ""
    property real completeness: 0

    readonly property var tileColors: [
        [Theme.primaryContainer(Material.theme), Theme.onPrimaryContainer(Material.theme)],
        [Theme.tertiaryContainer(Material.theme), Theme.onTertiaryContainer(Material.theme)],
        [Theme.secondaryContainer(Material.theme), Theme.onSecondaryContainer(Material.theme)]
    ]
    readonly property var tile: tileColors[((itemIndex % 3) + 3) % 3]
    readonly property bool compact: AppScale.isCompact
    readonly property alias card: card

    signal clicked

    width: ListView.view ? ListView.view.width : 0
    height: Math.max(AppScale.listItemHeight, contentRow.implicitHeight + 30)

    // The word of a lesson's best score; a score not above 0 was never sung.
    function bandText(score: real): string {
        return score > 0 ? Theme.scoreWord(score) : qsTr("Not practiced yet")
    }

    function updateStatistics() {
        if (isFolder) {
            const stats = statisticsApi.getAvgResultForFolder(filePath)
            const processed = Number(stats.processedFiles) || 0
            const total = Number(stats.totalFiles) || 0
            avgScore = Number(stats.avgBestResult) || 0
            completeness = total > 0 ? processed / total : 0
            statusText = qsTr("%1 of %2 lessons practiced").arg(Math.round(processed)).arg(Math.round(total))
        } else {
            avgScore = statisticsApi.getBestResultForFile(filePath)
            statusText = bandText(avgScore)
        }
    }

    Component.onCompleted: updateStatistics()
    onVisibleChanged: {
        if (visible)
            updateStatistics()
    }

    StatisticsApi {
        id: statisticsApi
    }

    SurfaceCard {
        id: card

        objectName: "card"
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        interactive: true
        selected: root.selected
        baseColor: Theme.surfaceContainerLow(root.Material.theme)
        Accessible.role: Accessible.Button
        Accessible.name: root.itemData
        onClicked: root.clicked()

        RowLayout {
            id: contentRow

            objectName: "contentRow"

            anchors.fill: parent
            anchors.leftMargin: root.compact ? 12 : 16
            anchors.rightMargin: root.compact ? 12 : 16
            spacing: root.compact ? 12 : 16

            Rectangle {
                objectName: "tile"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: root.compact ? 44 : 52
                Layout.preferredHeight: Layout.preferredWidth
                radius: Theme.shapeMedium + 2
                color: root.tile[0]

                Text {
                    objectName: "tileGlyph"
                    anchors.centerIn: parent
                    text: root.icon
                    font.family: Icons.familySolid
                    font.weight: Font.Black
                    font.pixelSize: AppScale.fs(root.compact ? 17 : 20)
                    color: root.tile[1]
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 4

                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: root.itemData
                    // Titles are file and folder names: never read as markup.
                    textFormat: Text.PlainText
                    font.pixelSize: AppScale.fs(root.compact ? 15 : 16)
                    font.weight: Font.DemiBold
                    color: root.selected ? Theme.onSecondaryContainer(root.Material.theme) : Theme.onSurface(root.Material.theme)
                    wrapMode: Text.Wrap
                    // A long lesson name at a large font takes a third line.
                    maximumLineCount: AppScale.fontScale > 1.2 ? 3 : 2
                    elide: Text.ElideRight
                }

                Text {
                    objectName: "status"
                    readonly property bool scoredLesson: !root.isFolder && root.avgScore > 0
                    Layout.fillWidth: true
                    text: root.statusText
                    textFormat: Text.PlainText
                    font.pixelSize: AppScale.fs(13)
                    font.weight: scoredLesson ? Font.DemiBold : Font.Normal
                    color: scoredLesson ? Theme.scoreColor(root.avgScore, root.Material.theme) : Theme.onSurfaceVariant(root.Material.theme)
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }

                Rectangle {
                    objectName: "progressTrack"
                    visible: root.isFolder
                    Layout.fillWidth: true
                    Layout.maximumWidth: 240
                    Layout.topMargin: 2
                    Layout.preferredHeight: 4
                    radius: 2
                    color: Theme.surfaceContainerHighest(root.Material.theme)

                    Rectangle {
                        objectName: "progressFill"
                        height: parent.height
                        radius: 2
                        width: parent.width * Math.min(1, root.completeness)
                        color: Theme.primary(root.Material.theme)

                        Behavior on width {
                            NumberAnimation {
                                duration: 400
                                easing.type: Easing.OutCubic
                            }
                        }
                    }
                }
            }

            ScoreRing {
                objectName: "scoreRing"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: root.compact ? 46 : 54
                Layout.preferredHeight: Layout.preferredWidth
                score: root.avgScore
            }
        }
    }
}
