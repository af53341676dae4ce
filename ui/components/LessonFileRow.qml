import QtQuick
import tarvik

// One row of a category's lesson list: a group's header or a lesson. Kept in
// a file of its own that is not bound: Qt 6.4 refuses to make a bound
// component that a delegate's Loader instantiates ("outside its creation
// context"), and the page is bound, so that the lint sees everything else in
// it. The row components reach the row by id.
// qmllint disable unqualified
Loader {
    id: entry

    // The roles of the category's lesson model.
    required property bool isGroup
    required property string group
    required property bool open
    required property string progressText
    required property string title
    required property string fullPath
    required property int lessonIndex

    // The group's header was toggled / the lesson was chosen.
    signal groupToggled(string group)
    signal lessonChosen(string path)

    sourceComponent: isGroup ? headerComponent : lessonComponent

    Component {
        id: headerComponent

        LessonGroupHeader {
            groupName: entry.group
            open: entry.open
            progressText: entry.progressText
            onToggled: entry.groupToggled(entry.group)
        }
    }

    Component {
        id: lessonComponent

        Item {
            readonly property alias row: row

            height: row.height + 2

            ListItem {
                id: row

                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: AppScale.isCompact ? 0 : 8
                itemData: entry.title
                itemIndex: entry.lessonIndex
                icon: Icons.faFileAudio
                filePath: entry.fullPath
                isFolder: false
                onClicked: entry.lessonChosen(entry.fullPath)
            }
        }
    }
}
