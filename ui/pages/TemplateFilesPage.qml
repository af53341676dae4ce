import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.file
import by.tarvik.statistics 1.0
import tarvik

// Not a bound component: Qt 6.4 first refuses to make a section delegate of
// a bound one ("Component is not ready"). Its delegates reach the page by id.
// qmllint disable unqualified

// The lessons of one category, grouped by the sub-folder they lie in, each
// with its best score; narrowed by a progress filter and a search, one group
// open at a time. A lesson opens on the practice page. Pushed on its own, or
// embedded beside the categories of the library page.
AppPage {
    id: page

    property string categoryPath: ""
    property string categoryName: ""
    property bool embedded: false
    property var allFiles: []
    property string currentFilter: "all"
    property string unfoldedCategory: ""
    readonly property bool searching: searchField.text !== ""
    readonly property var visibleFiles: searchFiles(applyFilter(allFiles), searchField.text)
    // The stack the practice page goes on; an embedded page has no stack of
    // its own and is given its host's.
    property var stackView: StackView.view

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

    // A lesson is any file whose extension reads "wav" in any letter case.
    function isLessonName(name: string): bool {
        return /\.wav$/i.test(name)
    }

    function lessonEntry(listed: var, dataDir: string, root: string): var {
        const filePath = "data/patterns/" + categoryPath + "/" + listed.filePath
        const score = statisticsApi.getBestResultForFile(filePath)
        const slash = listed.filePath.lastIndexOf("/")
        return {
            fileName: listed.fileName,
            filePath: filePath,
            fullPath: dataDir + "/" + filePath,
            score: score,
            hasScore: score > 0,
            directory: slash >= 0 ? listed.filePath.substring(0, slash) : root
        }
    }

    function loadFiles() {
        if (categoryPath === "")
            return
        const dataDir = fileApi.getApplicationDirPath()
        const root = qsTr("Root")
        const entries = fileApi.getFilesList("data/patterns/" + categoryPath, [])
            .filter(listed => isLessonName(listed.fileName))
            .map(listed => lessonEntry(listed, dataDir, root))
        allFiles = NaturalOrder.sortedBy(entries, "directory", "fileName")
        if (unfoldedCategory === "" && allFiles.length > 0)
            unfoldedCategory = allFiles[0].directory
    }

    function passes(entry: var): bool {
        switch (currentFilter) {
        case "noScore":
            return !entry.hasScore
        case "below90":
            return entry.hasScore && entry.score < 90
        case "above90":
            return entry.hasScore && entry.score >= 90
        default:
            return true
        }
    }

    function applyFilter(files: var): var {
        return files.filter(entry => passes(entry))
    }

    function searchFiles(files: var, text: string): var {
        if (text === "")
            return files
        const needle = text.toLowerCase()
        return files.filter(entry => entry.fileName.toLowerCase().indexOf(needle) >= 0)
    }

    function groupStats(directory: string): var {
        let total = 0
        let done = 0
        for (const entry of allFiles) {
            if (entry.directory !== directory)
                continue
            ++total
            if (entry.hasScore)
                ++done
        }
        return { total: total, done: done }
    }

    function toggleGroup(directory: string) {
        if (searching)
            return
        unfoldedCategory = unfoldedCategory === directory ? "" : directory
    }

    function openLesson(fullPath: string) {
        if (stackView)
            stackView.push(Qt.resolvedUrl("TrainingPage.qml"), { referenceFilePath: fullPath })
    }

    // The title of a lesson: its name without one final ".wav", any case.
    function lessonTitle(fileName: string): string {
        return fileName.replace(/\.wav$/i, "")
    }

    Component.onCompleted: loadFiles()
    onCategoryPathChanged: {
        if (categoryPath === "")
            return
        unfoldedCategory = ""
        loadFiles()
    }
    onVisibleChanged: {
        if (!visible)
            return
        loadFiles()
        listView.forceLayout()
    }

    FileApi {
        id: fileApi
    }

    StatisticsApi {
        id: statisticsApi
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
                text: qsTr("%n lesson(s)", "", page.allFiles.length)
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
                    }
                }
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
                cacheBuffer: 20000
                bottomMargin: AppScale.pagePadding
                model: page.visibleFiles
                activeFocusOnTab: false
                ScrollBar.vertical: PageScrollBar {
                    id: vbar
                }

                section.property: "directory"
                section.criteria: ViewSection.FullString
                section.delegate: sectionHeader

                Component {
                    id: sectionHeader

                    LessonGroupHeader {
                        required property string section

                        width: listView.rowWidth
                        groupName: section
                        open: page.searching || page.unfoldedCategory === section
                        progressText: {
                            const stats = page.groupStats(section)
                            return stats.done + " / " + stats.total
                        }
                        onToggled: page.toggleGroup(section)
                    }
                }

                // A closed group's rows are not made: a category of thousands
                // of lessons makes only the rows that open. A row once made
                // stays, so that closing its group can animate.
                delegate: Item {
                    id: holder

                    required property var modelData
                    required property int index
                    readonly property bool shown: page.searching || modelData.directory === page.unfoldedCategory
                    property bool made: shown

                    objectName: "lessonHolder"
                    width: listView.rowWidth
                    height: shown && rowLoader.status === Loader.Ready ? rowLoader.height + 2 : 0
                    visible: height > 0
                    clip: true
                    onShownChanged: {
                        if (shown)
                            made = true
                    }

                    Behavior on height {
                        NumberAnimation {
                            duration: 200
                            easing.type: Easing.InOutQuad
                        }
                    }

                    Loader {
                        id: rowLoader

                        anchors.top: parent.top
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: AppScale.isCompact ? 0 : 8
                        active: holder.made

                        sourceComponent: ListItem {
                            itemData: page.lessonTitle(holder.modelData.fileName)
                            itemIndex: holder.index
                            icon: Icons.faFileAudio
                            filePath: holder.modelData.fullPath
                            isFolder: false
                            onClicked: page.openLesson(holder.modelData.fullPath)
                        }
                    }
                }
            }

            EmptyState {
                objectName: "emptyState"
                anchors.fill: parent
                showEmpty: page.visibleFiles.length === 0
                icon: Icons.faMagnifyingGlass
                emptyMessage: page.allFiles.length === 0 ? qsTr("No files found")
                                                         : (page.searching ? qsTr("No files match your search")
                                                                           : qsTr("No files match the current filter"))
            }
        }
    }
}
