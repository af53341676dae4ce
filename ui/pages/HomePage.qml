pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.statistics 1.0
import tarvik

// The home screen: a hero that leads into the library, and the user's
// overall progress in three tiles and a ring. The figures are read when the
// page is made and again whenever it is shown, never pushed to it; the first
// time, the statistics file is read in the background so that the window
// shows at once, with a dash in place of each figure until then.
AppPage {
    id: page

    readonly property bool compactHome: AppScale.isCompact
    readonly property bool wideHome: AppScale.viewWidth >= 860
    // The ring above the card's texts: beside the hero, and where large text
    // would leave the texts beside it a sliver.
    readonly property bool ringAbove: wideHome || (AppScale.isNarrow && AppScale.fontScale > 1.3)

    property real avgResult: 0
    property int masteredCount: 0
    property int processedFiles: 0
    property int totalFiles: 0
    property real completeness: 0
    property bool figuresKnown: false

    title: qsTr("Practice studio")
    padding: 0

    function updateStatistics() {
        const stats = statisticsApi.getOverallStatistics()
        // The map's keys are known only at run time.
        const figure = key => Number(stats[key]) || 0
        avgResult = figure("avgResult")
        masteredCount = Math.round(figure("wellTrainedFiles"))
        processedFiles = Math.round(figure("processedFiles"))
        totalFiles = Math.round(figure("totalFiles"))
        completeness = figure("completeness")
        figuresKnown = true
    }

    // Reads the figures when the store holds them, or has it read them.
    function refreshStatistics() {
        if (statisticsApi.loaded)
            updateStatistics()
        else
            statisticsApi.loadInBackground()
    }

    function percentText(value) {
        return figuresKnown && isFinite(value) ? Math.round(value) + "%" : "–"
    }

    function startSinging() {
        if (appWindow)
            appWindow.navigateTo("library")
    }

    Component.onCompleted: refreshStatistics()
    // Shown again after the pages above it were popped: a take may have
    // been registered meanwhile.
    onVisibleChanged: {
        if (visible)
            refreshStatistics()
    }

    StatisticsApi {
        id: statisticsApi

        onLoadedChanged: {
            if (statisticsApi.loaded)
                page.updateStatistics()
        }
    }

    ScrollView {
        id: scrollView

        objectName: "scrollView"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: contentColumn.y + contentColumn.implicitHeight
        // The bar is drawn over the content: keep the content clear of it,
        // shown or not, or showing it would re-wrap the page and hide it again.
        rightPadding: ScrollBar.vertical.width
        clip: true
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        // A bar over content that cannot scroll would promise more than there is.
        ScrollBar.vertical.policy: contentHeight <= availableHeight ? ScrollBar.AlwaysOff
                                   : (page.settingsApi && !page.settingsApi.showNavigationMenu ? ScrollBar.AlwaysOn
                                                                                              : ScrollBar.AsNeeded)

        ColumnLayout {
            id: contentColumn

            objectName: "contentColumn"
            width: Math.min(AppScale.maxContentWidth, scrollView.availableWidth - 2 * AppScale.pagePadding)
            x: (scrollView.availableWidth - width) / 2
            y: page.compactHome ? 4 : 8
            spacing: AppScale.pageSpacing

            // Results that cannot reach the disk would be lost at exit; the
            // user must learn that now, not after a session of practice.
            Rectangle {
                id: unsavedWarning

                objectName: "unsavedWarning"
                visible: statisticsApi.progressUnsaved
                Layout.fillWidth: true
                Layout.preferredHeight: warningRow.implicitHeight + 24
                radius: Theme.shapeMedium
                color: Theme.errorContainer(page.Material.theme)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: warningText.text

                RowLayout {
                    id: warningRow

                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 12

                    Text {
                        Layout.alignment: Qt.AlignVCenter
                        text: Icons.faTriangleExclamation
                        font.family: Icons.familySolid
                        font.weight: Font.Black
                        font.pixelSize: AppScale.fs(16)
                        color: Theme.onErrorContainer(page.Material.theme)
                        Accessible.ignored: true
                    }

                    Label {
                        id: warningText

                        objectName: "unsavedWarningText"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        text: qsTr("Progress is not being saved: the statistics file cannot be read or written. New results will be lost when the app closes.")
                        wrapMode: Text.WordWrap
                        font.pixelSize: AppScale.fs(14)
                        font.weight: Font.DemiBold
                        color: Theme.onErrorContainer(page.Material.theme)
                    }
                }
            }

            GridLayout {
                id: pageGrid

                objectName: "pageGrid"
                Layout.fillWidth: true
                // A nested layout fills by default; nothing here may grow
                // beyond what its rows ask for.
                Layout.fillHeight: false
                columns: page.wideHome ? 2 : 1
                rowSpacing: AppScale.pageSpacing
                columnSpacing: AppScale.pageSpacing

                Rectangle {
                    id: hero

                    objectName: "hero"
                    Layout.row: 0
                    Layout.column: 0
                    Layout.fillWidth: true
                    Layout.fillHeight: page.wideHome
                    Layout.preferredWidth: page.wideHome ? 3 : 1
                    Layout.preferredHeight: heroLayout.implicitHeight + (page.compactHome ? 40 : 56)
                    radius: 28
                    clip: true
                    gradient: Gradient {
                        orientation: Gradient.Horizontal

                        GradientStop {
                            position: 0.0
                            color: Theme.heroStart(page.Material.theme)
                        }

                        GradientStop {
                            position: 1.0
                            color: Theme.heroEnd(page.Material.theme)
                        }
                    }

                    MusicStaff {
                        objectName: "heroStaff"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: page.compactHome ? 12 : 20
                        width: 0.42 * hero.width
                        height: page.compactHome ? 72 : 96
                        notes: [1, 3, 2, 4, 3]
                        ink: Theme.onHero(page.Material.theme)
                        lineOpacity: 0.16
                        noteOpacity: 0.24
                    }

                    ColumnLayout {
                        id: heroLayout

                        objectName: "heroLayout"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: page.compactHome ? 16 : 28
                        anchors.rightMargin: page.compactHome ? 16 : 28
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Rectangle {
                            id: languageChip

                            objectName: "languageChip"
                            visible: page.settingsApi !== null && page.settingsApi.languageTitle !== ""
                            Layout.preferredHeight: 28
                            Layout.preferredWidth: Math.min(languageRow.implicitWidth + 24, heroLayout.width)
                            radius: 14
                            color: Qt.alpha(Theme.onHero(page.Material.theme), 0.16)

                            Row {
                                id: languageRow

                                anchors.centerIn: parent
                                spacing: 6

                                Text {
                                    id: languageGlyph

                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Icons.faMusic
                                    font.family: Icons.familySolid
                                    font.weight: Font.Black
                                    font.pixelSize: AppScale.fs(11)
                                    color: Theme.onHero(page.Material.theme)
                                    Accessible.ignored: true
                                }

                                Text {
                                    objectName: "languageTitle"
                                    anchors.verticalCenter: parent.verticalCenter
                                    // A free text of the user's: shown as it is, cut when too long.
                                    width: Math.min(implicitWidth, heroLayout.width - 24 - languageGlyph.width
                                                    - languageRow.spacing)
                                    text: page.settingsApi ? page.settingsApi.languageTitle : ""
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: AppScale.fs(12)
                                    font.weight: Font.DemiBold
                                    color: Theme.onHero(page.Material.theme)
                                }
                            }
                        }

                        Label {
                            objectName: "headline"
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            text: qsTr("Find your voice")
                            wrapMode: Text.Wrap
                            font.weight: Font.Bold
                            font.pixelSize: page.compactHome ? AppScale.fs(28) : AppScale.fs(36)
                            color: Theme.onHero(page.Material.theme)
                        }

                        Label {
                            objectName: "subHeadline"
                            Layout.fillWidth: true
                            Layout.maximumWidth: 420
                            text: qsTr("Listen closely. Sing freely. Grow with every take.")
                            wrapMode: Text.Wrap
                            font.pixelSize: page.compactHome ? AppScale.fs(15) : AppScale.fs(17)
                            color: Theme.onHero(page.Material.theme)
                            opacity: 0.9
                        }

                        StartTrainingButton {
                            objectName: "startButton"
                            compact: page.compactHome
                            Layout.topMargin: page.compactHome ? 12 : 20
                            // Wider than 280 where a large font needs it.
                            Layout.preferredWidth: Math.min(heroLayout.width, Math.max(280, implicitWidth))
                            text: qsTr("Start singing")
                            onClicked: page.startSinging()
                        }
                    }
                }

                Label {
                    objectName: "sectionLabel"
                    Layout.row: 1
                    Layout.column: 0
                    Layout.columnSpan: page.wideHome ? 2 : 1
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: qsTr("Your practice")
                    font.pixelSize: AppScale.fs(18)
                    font.weight: Font.Bold
                    color: Theme.onSurface(page.Material.theme)
                }

                GridLayout {
                    id: tileGrid

                    objectName: "tileGrid"
                    Layout.row: 2
                    Layout.column: 0
                    Layout.columnSpan: page.wideHome ? 2 : 1
                    Layout.fillWidth: true
                    Layout.fillHeight: false
                    Layout.bottomMargin: page.wideHome ? AppScale.pagePadding : 0
                    columns: AppScale.isNarrow && AppScale.fontScale > 1.3 ? 1 : 3
                    // Tiles side by side reserve one caption height, so their
                    // numbers share a baseline, and shrink their numbers together.
                    readonly property bool oneRow: columns > 1
                    readonly property real captionHeight: oneRow ? Math.max(similarityTile.captionNaturalHeight,
                                                                            masteredTile.captionNaturalHeight,
                                                                            exploredTile.captionNaturalHeight) : 0
                    readonly property real valueSize: oneRow ? Math.min(similarityTile.fittingValueSize,
                                                                        masteredTile.fittingValueSize,
                                                                        exploredTile.fittingValueSize) : -1
                    rowSpacing: page.compactHome ? 8 : 12
                    columnSpacing: rowSpacing

                    StatBox {
                        id: similarityTile

                        objectName: "similarityTile"
                        captionHeight: tileGrid.captionHeight
                        valuePixelSize: tileGrid.valueSize
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        Layout.minimumWidth: 0
                        icon: Icons.faChartLine
                        title: qsTr("Melodic similarity")
                        value: page.percentText(page.avgResult)
                    }

                    StatBox {
                        id: masteredTile

                        objectName: "masteredTile"
                        captionHeight: tileGrid.captionHeight
                        valuePixelSize: tileGrid.valueSize
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        Layout.minimumWidth: 0
                        icon: Icons.faTrophy
                        title: qsTr("Lessons mastered")
                        value: page.figuresKnown ? String(page.masteredCount) : "–"
                        tileColor: Theme.tertiaryContainer(page.Material.theme)
                        tileInk: Theme.onTertiaryContainer(page.Material.theme)
                    }

                    StatBox {
                        id: exploredTile

                        objectName: "exploredTile"
                        captionHeight: tileGrid.captionHeight
                        valuePixelSize: tileGrid.valueSize
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        Layout.minimumWidth: 0
                        icon: Icons.faMusic
                        title: qsTr("Lessons explored")
                        value: page.figuresKnown ? page.processedFiles + " / " + page.totalFiles : "–"
                        tileColor: Theme.secondaryContainer(page.Material.theme)
                        tileInk: Theme.onSecondaryContainer(page.Material.theme)
                    }
                }

                SurfaceCard {
                    id: progressCard

                    objectName: "progressCard"
                    Layout.row: page.wideHome ? 0 : 3
                    Layout.column: page.wideHome ? 1 : 0
                    Layout.fillWidth: true
                    Layout.fillHeight: page.wideHome
                    Layout.preferredWidth: page.wideHome ? 2 : 1
                    // Beside the hero the card ends where the hero ends; the
                    // page's bottom padding then follows the tiles instead.
                    Layout.bottomMargin: page.wideHome ? 0 : AppScale.pagePadding
                    implicitHeight: progressLayout.implicitHeight + 40
                    interactive: true
                    Accessible.name: openLibraryLabel.text
                    onClicked: page.startSinging()

                    GridLayout {
                        id: progressLayout

                        objectName: "progressLayout"
                        // Centred when the card is stretched beside the hero.
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.margins: 20
                        columns: page.ringAbove ? 1 : 2
                        columnSpacing: 20
                        rowSpacing: 16

                        // The ring over what it counts.
                        ColumnLayout {
                            objectName: "ringColumn"
                            Layout.alignment: page.ringAbove ? Qt.AlignHCenter : Qt.AlignVCenter
                            Layout.fillWidth: false
                            spacing: 6

                            CircularProgress {
                                id: overallProgressCircle

                                readonly property real ringSize: (page.compactHome ? 84 : (page.wideHome ? 132 : 100))
                                                                 * Math.min(AppScale.fontScale, 1.3)

                                objectName: "overallProgressCircle"
                                Layout.preferredWidth: ringSize
                                Layout.preferredHeight: ringSize
                                Layout.alignment: Qt.AlignHCenter
                                lineWidth: Math.max(8, Math.round(ringSize * 0.09))
                                progress: page.completeness / 100
                                color: Theme.primary(page.Material.theme)
                                backgroundColor: Theme.surfaceContainerHighest(page.Material.theme)

                                Column {
                                    anchors.centerIn: parent
                                    // Inside the track, with a little air on each side.
                                    width: Math.max(0, overallProgressCircle.width - 2 * overallProgressCircle.lineWidth - 8)

                                    Text {
                                        objectName: "ringText"
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        text: page.percentText(page.completeness)
                                        // The ring's size follows the font scale already.
                                        font.pixelSize: Math.round(overallProgressCircle.ringSize * 0.22)
                                        font.bold: true
                                        // Large text in a ring held small shrinks rather
                                        // than running over the track.
                                        fontSizeMode: Text.HorizontalFit
                                        minimumPixelSize: 8
                                        color: Theme.onSurface(page.Material.theme)
                                    }
                                }
                            }

                            Label {
                                objectName: "ringCaption"
                                Layout.alignment: Qt.AlignHCenter
                                Layout.maximumWidth: overallProgressCircle.ringSize + 24
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTr("lessons practised")
                                font.pixelSize: AppScale.fs(12)
                                wrapMode: Text.Wrap
                                color: Theme.onSurfaceVariant(page.Material.theme)
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6

                            WordFitLabel {
                                objectName: "progressTitle"
                                Layout.fillWidth: true
                                horizontalAlignment: page.ringAbove ? Text.AlignHCenter : Text.AlignLeft
                                text: qsTr("Build your repertoire")
                                fullPixelSize: AppScale.fs(17)
                                font.weight: Font.DemiBold
                                color: Theme.onSurface(page.Material.theme)
                            }

                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: page.ringAbove ? Text.AlignHCenter : Text.AlignLeft
                                text: qsTr("Explore vocal exercises and songs, one lesson at a time.")
                                font.pixelSize: AppScale.fs(13)
                                wrapMode: Text.WordWrap
                                color: Theme.onSurfaceVariant(page.Material.theme)
                            }

                            Label {
                                id: openLibraryLabel

                                objectName: "openLibraryLabel"
                                Layout.fillWidth: true
                                Layout.topMargin: 4
                                horizontalAlignment: page.ringAbove ? Text.AlignHCenter : Text.AlignLeft
                                // No-break spaces keep the arrow with its word.
                                text: qsTr("Open library") + "\u00a0\u00a0\u2192"
                                font.pixelSize: AppScale.fs(14)
                                font.weight: Font.DemiBold
                                // One line wherever it fits; a narrow card with
                                // large text breaks it rather than cut it off.
                                wrapMode: Text.WordWrap
                                color: Theme.primary(page.Material.theme)
                            }
                        }
                    }
                }
            }
        }
    }
}
