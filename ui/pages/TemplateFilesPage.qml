pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.library
import tarvik

// The lessons of one category, grouped by the sub-folder they lie in, each
// with its best score; narrowed by a progress filter and a search, one group
// open at a time. A lesson opens on the practice page. Pushed on its own, or
// embedded beside the categories of the library page. The listing, filter
// and search live in the native model: a closed group has no rows, so a
// category of thousands of lessons makes only the rows in sight.
AppPage {
    id: page

    property string categoryPath: ""
    property string categoryName: ""
    property bool embedded: false
    property alias currentFilter: lessons.filter
    property alias unfoldedCategory: lessons.openGroup
    readonly property bool searching: searchField.text !== ""
    readonly property LessonListModel lessons: lessons
    // The stack the practice page goes on; an embedded page has no stack of
    // its own and is given its host's.
    property var stackView: StackView.view
    property bool completed: false

    // A side where chips lie beyond the edge fades out, so a narrow
    // window shows that the strip scrolls rather than seem to end.
    component EdgeFade: Rectangle {
        id: fade

        required property bool atEnd
        required property color fadeColor

        width: 32
        height: fade.parent ? fade.parent.height : 0
        x: fade.atEnd && fade.parent ? fade.parent.width - fade.width : 0
        rotation: fade.atEnd ? 0 : 180
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Qt.alpha(fade.fadeColor, 0)
            }
            GradientStop {
                position: 1
                color: fade.fadeColor
            }
        }
    }

    readonly property var filters: [
        { id: "all", text: qsTr("All lessons"), icon: Icons.faList },
        { id: "noScore", text: qsTr("New"), icon: Icons.faClock },
        { id: "below90", text: qsTr("Improve"), icon: Icons.faArrowTrendUp },
        { id: "above90", text: qsTr("Mastered"), icon: Icons.faTrophy }
    ]

    title: categoryName
    padding: 0
    background: Rectangle {
        color: page.embedded ? "transparent" : Theme.background(page.Material.theme)
    }

    function loadFiles() {
        lessons.load(categoryPath, qsTr("Root"))
    }

    function groupStats(directory: string): var {
        return lessons.groupStats(directory)
    }

    function toggleGroup(directory: string) {
        if (searching)
            return
        unfoldedCategory = unfoldedCategory === directory ? "" : directory
        // Closing a long group above this one may have moved its header away.
        const row = lessons.headerRow(directory)
        if (row >= 0)
            listView.positionViewAtIndex(row, ListView.Contain)
    }

    function openLesson(fullPath: string) {
        if (stackView)
            stackView.push(Qt.resolvedUrl("TrainingPage.qml"), { referenceFilePath: fullPath })
    }

    Component.onCompleted: {
        completed = true
        loadFiles()
    }
    onCategoryPathChanged: {
        if (categoryPath === "" || !completed)
            return
        unfoldedCategory = ""
        loadFiles()
    }
    onVisibleChanged: {
        if (!visible || !completed)
            return
        loadFiles()
        listView.forceLayout()
    }

    // Tab may land on a row beyond the view: bring it in.
    function revealFocusedRow() {
        const focused = Window.activeFocusItem
        let item = focused
        while (item && item !== listView.contentItem)
            item = item.parent
        if (!item)
            return
        const at = focused.mapToItem(listView.contentItem, 0, focused.height / 2)
        const row = listView.indexAt(at.x, at.y)
        if (row >= 0)
            listView.positionViewAtIndex(row, ListView.Contain)
    }

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            page.revealFocusedRow()
        }
    }

    LessonListModel {
        id: lessons

        searchText: searchField.text
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: AppScale.pagePadding
        anchors.rightMargin: AppScale.pagePadding
        anchors.topMargin: AppScale.pagePadding
        spacing: AppScale.isCompact ? 10 : 14

        RowLayout {
            visible: page.embedded
            Layout.fillWidth: true
            spacing: 12

            Label {
                objectName: "paneHeading"
                Layout.fillWidth: true
                text: page.categoryName
                textFormat: Text.PlainText
                font.pixelSize: AppScale.fs(22)
                font.bold: true
                color: Theme.onSurface(page.Material.theme)
                elide: Text.ElideRight
            }

            Label {
                objectName: "lessonCount"
                text: qsTr("%n lesson(s)", "", lessons.lessonCount)
                font.pixelSize: AppScale.fs(13)
                color: Theme.onSurfaceVariant(page.Material.theme)
            }
        }

        SearchBar {
            id: searchField

            objectName: "searchField"
            placeholderText: qsTr("Search lessons")
        }

        Flickable {
            id: filterStrip

            // A chip that Tab reaches beyond the strip's edge scrolls into
            // sight, with room for its focus ring.
            function reveal(chip: Item) {
                const margin = 4
                const maxX = Math.max(0, contentWidth - width)
                if (chip.x - margin < contentX)
                    contentX = Math.max(0, chip.x - margin)
                else if (chip.x + chip.width + margin > contentX + width)
                    contentX = Math.min(maxX, chip.x + chip.width + margin - width)
            }

            objectName: "filterStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: chipRow.implicitHeight
            contentWidth: chipRow.implicitWidth
            contentHeight: chipRow.implicitHeight
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chipRow

                spacing: 8

                Repeater {
                    model: page.filters

                    Chip {
                        required property var modelData

                        objectName: "chip_" + modelData.id
                        text: modelData.text
                        icon: modelData.icon
                        selected: page.currentFilter === modelData.id
                        onClicked: page.currentFilter = modelData.id
                        onActiveFocusChanged: {
                            if (activeFocus)
                                filterStrip.reveal(this)
                        }
                    }
                }
            }

            EdgeFade {
                parent: filterStrip
                objectName: "moreChipsBefore"
                fadeColor: Theme.background(page.Material.theme)
                atEnd: false
                visible: filterStrip.contentX > 1
            }

            EdgeFade {
                parent: filterStrip
                objectName: "moreChipsAfter"
                fadeColor: Theme.background(page.Material.theme)
                atEnd: true
                visible: filterStrip.contentX + filterStrip.width < filterStrip.contentWidth - 1
            }
        }

        // The list, and over it the message that stands in for an empty one.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: listView

                objectName: "listView"
                readonly property int rowWidth: width - vbar.inset

                anchors.fill: parent
                clip: true
                spacing: 0
                bottomMargin: AppScale.pagePadding
                model: lessons
                activeFocusOnTab: false
                ScrollBar.vertical: PageScrollBar {
                    id: vbar
                }

                // The rows of a group that opens fade in while those below
                // make room; the rows of a closing group go at once, and so
                // do the rows below close up: sliding them would move the
                // header of a group opening below the closing one across
                // its own new rows.
                add: Transition {
                    NumberAnimation {
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 200
                        easing.type: Easing.InOutQuad
                    }
                }
                addDisplaced: Transition {
                    NumberAnimation {
                        property: "y"
                        duration: 200
                        easing.type: Easing.InOutQuad
                    }
                }

                delegate: LessonFileRow {
                    objectName: isGroup ? "groupRow" : "lessonRow"
                    width: listView.rowWidth
                    onGroupToggled: (group) => page.toggleGroup(group)
                    onLessonChosen: (path) => page.openLesson(path)
                }
            }

            EmptyState {
                objectName: "emptyState"
                anchors.fill: parent
                showEmpty: lessons.shownCount === 0
                icon: Icons.faMagnifyingGlass
                emptyMessage: lessons.lessonCount === 0 ? qsTr("No files found")
                                                         : (page.searching ? qsTr("No files match your search")
                                                                           : qsTr("No files match the current filter"))
            }
        }
    }
}
