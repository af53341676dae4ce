pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.file
import by.tarvik.library
import tarvik

// Every lesson of the library in one flat list, in sections by folder,
// with a search; a lesson opens on the practice page. The files are read
// once; rows refresh their own scores when they show again.
AppPage {
    id: page

    property string path: "data/patterns"
    property var allFiles: []
    readonly property var shownFiles: {
        const text = searchField.text
        if (text === "")
            return allFiles
        const needle = text.toLowerCase()
        return allFiles.filter(entry => entry.fileName.toLowerCase().indexOf(needle) >= 0)
    }

    title: qsTr("Reference samples")

    function openLesson(entry: var) {
        console.debug("Clicked template: " + entry.filePath)
        const stack = page.StackView.view
        if (stack)
            stack.push(Qt.resolvedUrl("TrainingPage.qml"),
                       { referenceFilePath: fileApi.getApplicationDirPath() + "/" + path + "/" + entry.filePath })
    }

    // Lessons are WAV files whose extension is in any letter case, in the
    // order people read names in.
    Component.onCompleted: {
        const lessons = fileApi.getFilesList(path, []).filter(entry => /\.wav$/i.test(entry.fileName))
        allFiles = NaturalOrder.sortedBy(lessons, "directory", "fileName")
    }
    onVisibleChanged: {
        if (visible)
            listView.forceLayout()
    }

    FileApi {
        id: fileApi
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppScale.pagePadding
        spacing: AppScale.pageSpacing

        SearchBar {
            id: searchField

            objectName: "searchField"
        }

        ListView {
            id: listView

            objectName: "listView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: AppScale.listSpacing
            model: page.shownFiles
            ScrollBar.vertical: PageScrollBar {
                id: vbar
            }

            section.property: "directory"
            section.criteria: ViewSection.FullString
            section.delegate: sections.header

            ListSectionDelegate {
                id: sections
            }

            delegate: ListItem {
                required property var modelData
                required property int index

                // Clear of the scroll bar.
                width: listView.width - vbar.inset
                itemData: modelData.fileName
                itemIndex: index
                icon: Icons.faFileAudio
                filePath: fileApi.getApplicationDirPath() + "/" + page.path + "/" + modelData.filePath
                isFolder: false
                onClicked: page.openLesson(modelData)
            }
        }
    }

    EmptyState {
        objectName: "emptyState"
        anchors.fill: parent
        showEmpty: page.allFiles.length === 0 && searchField.text === ""
        emptyMessage: qsTr("No templates found")
    }
}
