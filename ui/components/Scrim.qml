import QtQuick
import QtQuick.Controls.Material
import tarvik

// The dim behind a modal drawer or dialog (`Overlay.modal: Scrim {}`): the
// style's own is light in the dark mode and would wash a dark window grey.
// A dark window needs the deeper dim to read as dimmed at all.
Rectangle {
    color: Qt.alpha(Theme.scrim(Material.theme), Theme.isDark(Material.theme) ? 0.5 : 0.32)
}
