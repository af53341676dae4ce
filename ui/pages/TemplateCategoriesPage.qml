pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.file
import tarvik

// The library: the lesson categories (the folders of "data/patterns") with
// their progress, narrowed by a search. A category opens its lessons as a
// page of its own or, from 900 design pixels, in a pane beside the list
// that stays alive and follows the selection.
AppPage {
    id: categoriesPage

    property string path: "data/patterns"
    property var allFolders: []
    property string selectedCategory: ""
    readonly property bool twoPane: AppScale.useTwoPane
    readonly property var shownFolders: {
        const text = searchField.text
        if (text === "")
            return allFolders
        const needle = text.toLowerCase()
        return allFolders.filter(name => name.toLowerCase().indexOf(needle) >= 0)
    }
    readonly property var folderIcons: [Icons.faMusic, Icons.faMicrophoneLines, Icons.faGuitar]

    title: qsTr("Lesson library")
    navId: "library"
    padding: 0

    function openCategory(name: string) {
        if (twoPane) {
            selectedCategory = name
            return
        }
        const stack = categoriesPage.StackView.view
        if (stack)
            stack.push(Qt.resolvedUrl("TemplateFilesPage.qml"), { categoryPath: name, categoryName: name })
    }

    Component.onCompleted: {
        allFolders = fileApi.getFolders(path)
        if (allFolders.length > 0)
            selectedCategory = allFolders[0]
    }
    onVisibleChanged: {
        if (visible)
            listView.forceLayout()
    }

    FileApi {
        id: fileApi
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            objectName: "categoryColumn"
            Layout.fillHeight: true
            Layout.fillWidth: !categoriesPage.twoPane
            Layout.maximumWidth: categoriesPage.twoPane ? 420 : 760
            Layout.preferredWidth: categoriesPage.twoPane ? Math.min(420, 0.4 * categoriesPage.width) : -1
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: AppScale.pagePadding
            Layout.rightMargin: AppScale.pagePadding
            Layout.topMargin: AppScale.pagePadding
            spacing: AppScale.isCompact ? 12 : 16

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                Label {
                    objectName: "headline"
                    Layout.fillWidth: true
                    text: qsTr("What will you sing today?")
                    wrapMode: Text.WordWrap
                    font.pixelSize: AppScale.fs(AppScale.isCompact ? 22 : 26)
                    font.weight: Font.Bold
                    color: Theme.onSurface(categoriesPage.Material.theme)
                }

                Label {
                    Layout.fillWidth: true
                    text: qsTr("Choose a vocal exercise or a song to begin.")
                    wrapMode: Text.WordWrap
                    font.pixelSize: AppScale.fs(14)
                    color: Theme.onSurfaceVariant(categoriesPage.Material.theme)
                }
            }

            SearchBar {
                id: searchField

                objectName: "searchField"
                placeholderText: qsTr("Search categories")
            }

            // The list, and over it the message that stands in for an empty one.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ListView {
                    id: listView

                    objectName: "listView"
                    anchors.fill: parent
                    clip: true
                    spacing: AppScale.listSpacing
                    bottomMargin: AppScale.pagePadding
                    model: categoriesPage.shownFolders
                    ScrollBar.vertical: PageScrollBar {
                        id: vbar
                    }

                    delegate: ListItem {
                        required property string modelData
                        required property int index

                        width: listView.width - vbar.inset
                        itemData: modelData
                        itemIndex: index
                        icon: categoriesPage.folderIcons[index % 3]
                        filePath: fileApi.getApplicationDirPath() + "/" + categoriesPage.path + "/" + modelData
                        isFolder: true
                        selected: categoriesPage.twoPane && categoriesPage.selectedCategory === modelData
                        onClicked: categoriesPage.openCategory(modelData)
                    }
                }

                EmptyState {
                    objectName: "emptyState"
                    anchors.fill: parent
                    showEmpty: categoriesPage.shownFolders.length === 0
                    icon: Icons.faMusic
                    emptyMessage: categoriesPage.allFolders.length === 0 ? qsTr("No categories found")
                                                                         : qsTr("No categories match your search")
                }
            }
        }

        Rectangle {
            objectName: "sidePane"
            visible: categoriesPage.twoPane
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: AppScale.pagePadding
            Layout.rightMargin: AppScale.pagePadding
            Layout.bottomMargin: AppScale.pagePadding
            radius: 28
            color: Theme.surfaceContainerLowest(categoriesPage.Material.theme)
            border.width: 1
            border.color: Qt.alpha(Theme.outlineVariant(categoriesPage.Material.theme), 0.6)
            clip: true

            Loader {
                id: filesLoader

                objectName: "filesLoader"
                anchors.fill: parent
                active: categoriesPage.twoPane && categoriesPage.selectedCategory !== ""
                source: "TemplateFilesPage.qml"
                onLoaded: {
                    const files = item as TemplateFilesPage
                    files.embedded = true
                    files.categoryName = Qt.binding(() => categoriesPage.selectedCategory)
                    files.categoryPath = Qt.binding(() => categoriesPage.selectedCategory)
                    files.stackView = Qt.binding(() => categoriesPage.StackView.view)
                }
            }

            EmptyState {
                objectName: "paneEmptyState"
                anchors.fill: parent
                showEmpty: !filesLoader.active
                icon: Icons.faMusic
                emptyMessage: qsTr("Choose a category to see its lessons")
            }
        }
    }
}
