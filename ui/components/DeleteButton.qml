import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.file
import tarvik

// A round trash-can button that deletes its file at once, without asking,
// and announces the path once the file is gone. Hidden while it has no path.
RoundButton {
    id: root

    property string file: ""

    // Only after a deletion that removed the file: the recordings list drops
    // the take's history on it, which must not happen for a file still there.
    signal fileDeleted(string filePath)

    width: 50
    height: width
    radius: width / 2
    // The background fills the whole button; the style would inset it.
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    visible: file !== ""

    Accessible.name: qsTr("Delete")
    // The toolkit answers Space; Enter and Return work like it.
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    onClicked: {
        const path = root.file
        if (fileApi.deleteFile(path))
            root.fileDeleted(path)
        else
            Logger.warning("File not deleted, its entry stays: " + path)
    }

    FileApi {
        id: fileApi
    }

    background: Rectangle {
        radius: root.radius
        color: root.hovered ? Theme.surfaceContainerLow(root.Material.theme) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.primary(root.Material.theme)

        Label {
            objectName: "glyph"
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignHCenter
            text: Icons.faTrash
            color: Theme.onSurface(root.Material.theme)
            font.family: Icons.familySolid
            font.weight: Font.Black
            font.bold: true
            // The button's width, which fills the background, known from the
            // start: the background's own is set later and would animate. Never
            // 0, which a font refuses.
            font.pixelSize: Math.max(1, Math.floor(root.width / 2 + (root.hovered ? 4 : 0)))

            Behavior on font.pixelSize {
                NumberAnimation {
                    duration: 100
                }
            }
        }
    }
}
