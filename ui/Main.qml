import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: root

    width: 1024
    height: 720
    visible: true
    title: "Solvane"
}
