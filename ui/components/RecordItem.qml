pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// One take of the recordings list: its file name and, when it was scored,
// the lesson (its name, then its folder beneath), the grade word and a ring
// with the score; play and delete buttons at the right. A click elsewhere on
// the card asks the page to open the take.
Item {
    id: root

    property string recordName: ""
    property string filePath: ""
    property int itemIndex: 0
    property bool isHistory: false
    property string patternName: ""
    property string refFilePath: ""
    property real result: 0
    property string date: ""

    // Stacked (the name across the card above the rest) also where the row
    // itself is too narrow for the name beside the icon, the ring and the
    // buttons: at 400 pixels that column was 72 pixels wide.
    readonly property bool compact: AppScale.isCompact || (width > 0 && width < 484)
    readonly property bool hovered: clickArea.containsMouse
    // A scored take of 0 % failed like any other low score; only a result
    // that is no score (negative or not a number, as a damaged statistics
    // file may hold) has no band and no figure. Above 100 reads as 100.
    readonly property bool graded: isHistory && result >= 0
    readonly property real shownResult: graded ? Math.min(result, 100) : 0
    readonly property string gradeText: graded ? Theme.scoreWord(shownResult) : ""
    readonly property color gradeColor: graded ? Theme.gradeColor(shownResult, Material.theme) : "transparent"
    // "Category/Group/Lesson" reads as the lesson's name with its folder
    // beneath: a long path elided as one line hid the name.
    readonly property int lessonSlash: patternName.lastIndexOf("/")
    readonly property string lessonTitle: patternName.substring(lessonSlash + 1)
    readonly property string lessonFolder: lessonSlash > 0 ? patternName.substring(0, lessonSlash) : ""
    // Space above and below the content inside the card.
    readonly property int verticalPadding: 10

    signal clicked
    signal deleted(string filePath)

    // The file name stays on one line and shrinks (to 70 %) before its end
    // is cut: a date-and-time name wrapped at its hyphens ("2026- / 12-17 /
    // _20...") could not be read, and it is all that tells takes apart.
    component NameText: Text {
        textFormat: Text.PlainText
        font.pixelSize: AppScale.fs(16)
        font.weight: 600
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.max(8, Math.round(AppScale.fs(16) * 0.7))
        elide: Text.ElideRight
    }

    width: ListView.view ? ListView.view.width : 0
    // Grows when a large font or a two-line lesson needs more than the usual height.
    height: Math.max(compact ? 96 : 110, 8 + 2 * verticalPadding
                     + (compact ? topName.implicitHeight + 4 + Math.max(ringBox.height, textColumn.implicitHeight)
                                : Math.max(ringBox.height, textColumn.implicitHeight)))

    SoftShadow {
        anchors.fill: card
        radius: card.radius
        strength: 0.12
        offsetY: 2
    }

    Rectangle {
        id: card

        objectName: "card"
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 12
        color: root.hovered ? Theme.surfaceContainerLow(root.Material.theme) : Theme.surface(root.Material.theme)
        border.width: 1
        border.color: Theme.outline(root.Material.theme)
        // Tab reaches the card; Space, Enter and Return open the take.
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: root.recordName
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                root.clicked()
            }
        }

        StateLayer {
            objectName: "hoverLayer"
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface(root.Material.theme)
            opacity: root.hovered ? 0.08 : 0
        }

        FocusRing {
            shown: card.activeFocus
            shapeRadius: card.radius
        }

        // Beneath everything else on the card, so the buttons take their own clicks.
        MouseArea {
            id: clickArea

            objectName: "clickArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.clicked()
        }

        Rectangle {
            id: iconCircle

            objectName: "iconCircle"
            // A narrow card gives its room to the name instead.
            visible: !root.compact
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 24
            color: [Theme.primaryContainer, Theme.secondaryContainer, Theme.tertiaryContainer][((root.itemIndex % 3) + 3) % 3](root.Material.theme)

            Text {
                objectName: "iconGlyph"
                anchors.centerIn: parent
                text: Icons.faMicrophoneLines
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.bold: true
                font.pixelSize: AppScale.fs(20)
                color: Theme.onPrimaryContainer(root.Material.theme)
            }
        }

        // In compact width the name runs across the whole card, above the
        // lesson, the ring and the buttons.
        NameText {
            id: topName

            objectName: root.compact ? "name" : ""
            visible: root.compact
            text: root.recordName
            color: Theme.onSurface(root.Material.theme)
            anchors.top: parent.top
            anchors.topMargin: root.verticalPadding
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
        }

        Item {
            id: lowerBand

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: root.compact ? topName.bottom : parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: root.compact ? 4 : 0
            anchors.bottomMargin: root.compact ? root.verticalPadding : 0
        }

        ColumnLayout {
            id: textColumn

            objectName: "textColumn"
            anchors.left: root.compact ? parent.left : iconCircle.right
            anchors.leftMargin: root.compact ? 12 : 16
            anchors.right: ringBox.left
            anchors.rightMargin: 16
            anchors.verticalCenter: lowerBand.verticalCenter
            spacing: 4

            NameText {
                objectName: root.compact ? "" : "name"
                visible: !root.compact
                text: root.recordName
                color: Theme.onSurface(root.Material.theme)
                Layout.fillWidth: true
            }

            GridLayout {
                objectName: "lessonLine"
                visible: root.isHistory && root.patternName !== ""
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 4
                rowSpacing: 0

                Text {
                    Layout.alignment: Qt.AlignTop
                    text: Icons.faMusic
                    font.family: Icons.familySolid
                    font.weight: Font.Black
                    font.pixelSize: AppScale.fs(12)
                    color: Theme.onSurfaceVariant(root.Material.theme)
                }

                Text {
                    objectName: "lessonName"
                    Layout.fillWidth: true
                    text: root.lessonTitle
                    textFormat: Text.PlainText
                    font.pixelSize: AppScale.fs(12)
                    color: Theme.onSurfaceVariant(root.Material.theme)
                    opacity: 0.85
                    // Three lines before the end is cut: a narrow card or a
                    // large font leaves a word or two per line.
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }

                // Beneath the name, under the name rather than the glyph.
                Text {
                    objectName: "lessonFolder"
                    visible: root.lessonFolder !== ""
                    Layout.column: 1
                    Layout.row: 1
                    Layout.fillWidth: true
                    text: root.lessonFolder
                    textFormat: Text.PlainText
                    font.pixelSize: AppScale.fs(11)
                    color: Theme.onSurfaceVariant(root.Material.theme)
                    opacity: 0.7
                    elide: Text.ElideRight
                }
            }

            Text {
                objectName: "grade"
                visible: root.isHistory
                Layout.fillWidth: true
                text: root.gradeText
                font.pixelSize: AppScale.fs(12)
                color: root.graded ? root.gradeColor : Theme.onSurfaceVariant(root.Material.theme)
            }
        }

        // Hidden, it keeps its place: names end at the same point in every row.
        Item {
            id: ringBox

            objectName: "ringBox"
            anchors.right: buttons.left
            anchors.rightMargin: 8
            anchors.verticalCenter: lowerBand.verticalCenter
            width: root.compact ? 48 : 64
            height: width

            CircularProgress {
                id: ring

                objectName: "ring"
                anchors.fill: parent
                visible: root.isHistory
                lineWidth: 5
                progress: root.shownResult / 100
                color: root.graded ? root.gradeColor : Theme.primary(root.Material.theme)
                backgroundColor: Theme.surfaceContainerHighest(root.Material.theme)

                Text {
                    objectName: "percent"
                    anchors.centerIn: parent
                    // Inside the track, whatever the font size: a large
                    // font shrinks the figure rather than let it touch.
                    width: parent.width - 2 * ring.lineWidth - 6
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    text: root.graded ? AppScale.roundHalfUp(root.shownResult) + "%" : "\u2013"
                    font.pixelSize: AppScale.fs(14)
                    font.bold: true
                    color: Theme.onSurfaceVariant(root.Material.theme)
                }
            }
        }

        Row {
            id: buttons

            anchors.right: parent.right
            anchors.rightMargin: root.compact ? 8 : 16
            anchors.verticalCenter: lowerBand.verticalCenter
            spacing: 8

            PlayButton {
                objectName: "playButton"
                width: 40
                file: root.filePath
            }

            DeleteButton {
                objectName: "deleteButton"
                width: 40
                file: root.filePath
                onFileDeleted: filePath => root.deleted(filePath)
            }
        }
    }
}
