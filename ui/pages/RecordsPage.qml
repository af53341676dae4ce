pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.file
import by.tarvik.statistics 1.0
import tarvik

// The user's takes: every WAV file below "data/records", with the lesson
// and score of the ones scored on the practice page. Searched by file and
// lesson name, played, opened in the analysis view, deleted one by one or
// all at once after a question.
AppPage {
    id: page

    property string path: "data/records"
    property var allFiles: []
    property var modelWrapper: ({ items: [] })
    readonly property alias searchText: searchBar.searchText
    // Why the last deletion left a take in place; empty when it did not.
    property string deleteMessage: ""

    title: qsTr("My recordings")
    navId: "records"
    Material.theme: appWindow ? appWindow.theme : Material.Light

    // The lesson as the rows name it: its path below the library, no extension.
    function patternDisplayName(patternPath: string): string {
        return patternPath.replace("data/patterns/", "").replace(".wav", "")
    }

    function loadRecords() {
        const files = fileApi.getFilesList(path, ["*.wav"])
        const byTake = {}
        for (const entry of statisticsApi.getAllHistory())
            byTake[entry.userRecordPath] = entry
        const entries = []
        for (const file of files) {
            const fullFilePath = path + "/" + file.filePath
            const history = byTake[fullFilePath]
            const entry = {
                fileName: file.fileName,
                filePath: file.filePath,
                fullFilePath: fullFilePath,
                directory: file.directory,
                isHistory: history !== undefined,
                refFilePath: history !== undefined ? history.patternPath : ""
            }
            if (history !== undefined) {
                entry.patternName = patternDisplayName(history.patternPath)
                entry.result = history.result
                entry.date = history.date
            }
            entries.push(entry)
        }
        allFiles = entries
        modelWrapper = { items: getFilteredItems() }
        listView.forceLayout()
    }

    function getFilteredItems(): var {
        if (searchText === "")
            return allFiles
        const needle = searchText.toLowerCase()
        return allFiles.filter(entry => entry.fileName.toLowerCase().indexOf(needle) >= 0
                               || (entry.patternName !== undefined && entry.patternName !== ""
                                   && entry.patternName.toLowerCase().indexOf(needle) >= 0))
    }

    function absolute(relative: string): string {
        return fileApi.getApplicationDirPath() + "/" + relative
    }

    function openTake(entry: var) {
        const stack = page.StackView.view
        if (!stack)
            return
        stack.push(Qt.resolvedUrl("TemplatePage.qml"), {
            userFilePath: absolute(path + "/" + entry.filePath),
            referenceFilePath: entry.refFilePath !== "" ? absolute(entry.refFilePath) : ""
        })
    }

    // The button reports every click, whatever became of the file: a take
    // that is no longer there loses its row and its history (also one whose
    // file had vanished before), one still there keeps both and says so.
    // The list is rebuilt once the row's own signal has returned, never
    // from inside it.
    function takeDeleted(entry: var) {
        const relative = path + "/" + entry.filePath
        if (fileApi.fileExists(absolute(relative))) {
            deleteMessage = qsTr("The recording %1 could not be deleted. Check that the recordings folder can be written to, then try again.")
                .arg(entry.fileName)
        } else {
            deleteMessage = ""
            if (entry.isHistory)
                statisticsApi.removeHistoryEntry(relative)
        }
        Qt.callLater(loadRecords)
    }

    // Every take of the last load, also those the search hides: the files
    // first, then the history of every take no longer there, in one write
    // of the statistics file. A take that stays keeps its score.
    function deleteAll() {
        const files = allFiles.map(entry => absolute(path + "/" + entry.filePath))
        const gone = new Set(fileApi.deleteFiles(files))
        const history = []
        for (let i = 0; i < allFiles.length; ++i) {
            if (gone.has(files[i]) && allFiles[i].isHistory)
                history.push(path + "/" + allFiles[i].filePath)
        }
        if (history.length > 0)
            statisticsApi.removeHistoryEntries(history)
        deleteMessage = gone.size === files.length
            ? "" : qsTr("%1 of %2 recordings could not be deleted. Check that the recordings folder can be written to, then try again.")
                   .arg(files.length - gone.size).arg(files.length)
        loadRecords()
    }

    Component.onCompleted: loadRecords()
    onVisibleChanged: {
        if (visible)
            loadRecords()
    }

    FileApi {
        id: fileApi
    }

    StatisticsApi {
        id: statisticsApi
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppScale.pagePadding
        spacing: AppScale.pageSpacing

        SearchActionBar {
            id: searchBar

            objectName: "searchBar"
            Layout.fillWidth: true
            actionButtonText: qsTr("Delete All")
            actionButtonVisible: page.modelWrapper.items.length > 0
            onSearchChanged: page.modelWrapper = { items: page.getFilteredItems() }
            onActionButtonClicked: confirmDialog.open()
        }

        Rectangle {
            objectName: "deleteMessage"
            visible: page.deleteMessage !== ""
            Layout.fillWidth: true
            Layout.preferredHeight: messageRow.implicitHeight + 16
            radius: Theme.shapeMedium
            color: Theme.errorContainer(page.Material.theme)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: page.deleteMessage

            RowLayout {
                id: messageRow

                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 4
                spacing: 12

                Text {
                    text: Icons.faTriangleExclamation
                    font.family: Icons.familySolid
                    font.weight: Font.Black
                    font.pixelSize: AppScale.fs(16)
                    color: Theme.onErrorContainer(page.Material.theme)
                    Accessible.ignored: true
                }

                Label {
                    objectName: "deleteMessageText"
                    Layout.fillWidth: true
                    text: page.deleteMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: AppScale.fs(14)
                    color: Theme.onErrorContainer(page.Material.theme)
                }

                IconButton {
                    objectName: "dismissMessage"
                    iconText: Icons.faXmark
                    toolTipText: qsTr("Dismiss")
                    iconColor: Theme.onErrorContainer(page.Material.theme)
                    onClicked: page.deleteMessage = ""
                }
            }
        }

        ListView {
            id: listView

            objectName: "listView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: AppScale.listSpacing
            model: page.modelWrapper.items
            ScrollBar.vertical: PageScrollBar {
                id: vbar
            }

            section.property: "directory"
            section.criteria: ViewSection.FullString
            section.delegate: sections.header

            ListSectionDelegate {
                id: sections
            }

            delegate: RecordItem {
                required property var modelData
                required property int index

                // Clear of the scroll bar.
                width: listView.width - vbar.inset
                recordName: modelData.fileName
                itemIndex: index
                filePath: page.absolute(page.path + "/" + modelData.filePath)
                isHistory: modelData.isHistory === true
                patternName: modelData.patternName !== undefined ? modelData.patternName : ""
                result: modelData.result !== undefined ? modelData.result : 0
                date: modelData.date !== undefined ? modelData.date : ""
                onClicked: page.openTake(modelData)
                onDeleted: page.takeDeleted(modelData)
            }
        }
    }

    EmptyState {
        objectName: "emptyState"
        anchors.fill: parent
        showEmpty: page.modelWrapper.items.length === 0 && page.searchText === ""
        emptyMessage: qsTr("No records found")
    }

    ConfirmDialog {
        id: confirmDialog

        objectName: "confirmDialog"
        titleText: qsTr("Delete All Records")
        messageText: qsTr("Are you sure you want to delete all records?")
        confirmText: qsTr("Yes")
        cancelText: qsTr("No")
        isDestructive: true
        onAccepted: page.deleteAll()
    }
}
