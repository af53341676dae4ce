pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// A small clickable card: an icon glyph just left of a centred title on a
// rounded, bordered surface. Hovering lifts it: a lighter fill, a faint
// overlay, the icon in the secondary colour and a soft shadow beneath.
Rectangle {
    id: card

    // The user sets the texts (and the icon's font family) through these.
    readonly property alias title: cardText
    readonly property alias icon: cardIcon
    readonly property bool hovered: mouseArea.containsMouse

    signal clicked

    width: 150
    height: 100
    radius: Theme.shapeMedium
    color: hovered ? Theme.surfaceContainerLow(Material.theme) : Theme.surface(Material.theme)
    border.width: 1
    border.color: Theme.outline(Material.theme)

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: cardText.text
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            card.clicked()
        }
    }

    Behavior on color {
        ColorAnimation {
            duration: 150
        }
    }

    // The shadow of a raised card, 4 pixels down, at 15 % black, drawn
    // rather than rendered by a shader effect, so that it shows with every
    // scene graph backend (the software one has no shader effects). It lies
    // under the card's fill; only its blurred rim shows.
    Canvas {
        id: shadow

        readonly property int blur: 12

        objectName: "shadow"
        x: -blur
        y: -blur
        width: card.width + 2 * blur
        height: card.height + 2 * blur
        z: -1
        visible: card.hovered

        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.shadowColor = Qt.alpha(Theme.shadow(card.Material.theme), 0.15)
            ctx.shadowBlur = blur
            ctx.shadowOffsetX = 0
            ctx.shadowOffsetY = 4
            ctx.fillStyle = Theme.shadow(card.Material.theme)
            ctx.beginPath()
            // One pixel inside the card, so that no black shows through
            // its antialiased edge.
            ctx.roundedRect(blur + 1, blur + 1, card.width - 2, card.height - 2, card.radius - 1, card.radius - 1)
            ctx.fill()
        }

        Connections {
            target: card
            function onRadiusChanged() {
                shadow.requestPaint()
            }
        }
    }

    StateLayer {
        anchors.fill: parent
        radius: card.radius
        color: Theme.onSurface(card.Material.theme)
        opacity: card.hovered ? 0.08 : 0
    }

    Text {
        id: cardIcon

        anchors.right: cardText.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: AppScale.fs(16)
        color: card.hovered ? Theme.secondary(card.Material.theme) : Theme.onSurface(card.Material.theme)
    }

    Text {
        id: cardText

        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.pixelSize: AppScale.fs(16)
        color: Theme.onSurface(card.Material.theme)
    }

    // Only Tab gives a card focus, so any focus came from the keyboard.
    FocusRing {
        shown: card.activeFocus
        shapeRadius: card.radius
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        onClicked: card.clicked()
    }
}
