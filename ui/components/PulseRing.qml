pragma ComponentBehavior: Bound

import QtQuick

// A disc that, while running, keeps growing to 1.6 times its size and
// fading out, once every 1.2 s. Stopped, it is invisible at its own size at
// once, wherever the pulse was. Placed under a round button.
Rectangle {
    id: ring

    property bool running: false

    radius: width / 2
    opacity: 0
    scale: 1.0

    SequentialAnimation {
        running: ring.running
        loops: Animation.Infinite

        onRunningChanged: {
            if (!running) {
                ring.scale = 1.0
                ring.opacity = 0
            }
        }

        ParallelAnimation {
            NumberAnimation {
                target: ring
                property: "scale"
                from: 1.0
                to: 1.6
                duration: 1200
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: ring
                property: "opacity"
                from: 0.6
                to: 0
                duration: 1200
                easing.type: Easing.OutCubic
            }
        }
        PropertyAction {
            target: ring
            property: "scale"
            value: 1.0
        }
        PropertyAction {
            target: ring
            property: "opacity"
            value: 0
        }
    }
}
