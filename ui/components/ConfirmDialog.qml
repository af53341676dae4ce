pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// A yes-or-no question over the item that declares it: a title, a message
// and two buttons, or three with an alternative answer between them. The
// holder acts on the dialog's accepted, rejected and alternativeChosen.
// The dialog is never wider than the window: a long message wraps.
Dialog {
    id: dialog

    property string titleText: ""
    property string messageText: ""
    property string confirmText: qsTr("Yes")
    property string cancelText: qsTr("No")
    property bool isDestructive: false
    // A third answer, shown between the two when not empty.
    property string alternativeText: ""
    // Room left between the dialog and the window's edges.
    readonly property int windowMargin: 16
    readonly property real roomWidth: (Overlay.overlay ? Overlay.overlay.width : 400) - 2 * windowMargin

    // The width the texts want on one line each, measured apart from the
    // laid-out labels, whose wrapped width would feed back into it.
    readonly property real naturalWidth: Math.max(titleMetrics.advanceWidth, messageMetrics.advanceWidth) + 48
                                         + leftPadding + rightPadding

    signal alternativeChosen

    modal: true
    anchors.centerIn: parent
    // The title and the message carry their own 24-pixel margins.
    padding: 0
    width: Math.min(Math.max(naturalWidth, footer ? footer.implicitWidth : 0), roomWidth)

    TextMetrics {
        id: titleMetrics

        text: dialog.titleText
        font.pixelSize: AppScale.fs(20)
        font.bold: true
    }

    TextMetrics {
        id: messageMetrics

        // The longest line; a line break starts a new one.
        text: dialog.messageText.split("\n").reduce((a, b) => (b.length > a.length ? b : a), "")
        font.pixelSize: AppScale.fs(16)
    }

    Overlay.modal: Scrim {}

    header: Label {
        objectName: "dialogTitle"
        text: dialog.titleText
        textFormat: Text.PlainText
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font.pixelSize: AppScale.fs(20)
        font.bold: true
        color: Theme.onSurface(dialog.Material.theme)
    }

    contentItem: Label {
        objectName: "dialogMessage"
        text: dialog.messageText
        textFormat: Text.PlainText
        padding: 24
        wrapMode: Text.Wrap
        font.pixelSize: AppScale.fs(16)
        color: Theme.onSurfaceVariant(dialog.Material.theme)
    }

    // Dismissive before confirming, as Material dialogs place them: on one
    // line at the right when they fit, else wrapped onto more lines (long
    // answers at a large text size in a narrow window).
    footer: Item {
        readonly property int padding: 8
        readonly property real rowWidth: {
            let sum = 0
            let shown = 0
            for (const button of [cancelButton, alternativeButton, confirmButton]) {
                if (button.visible) {
                    sum += button.implicitWidth
                    ++shown
                }
            }
            return sum + Math.max(0, shown - 1) * answers.spacing
        }

        implicitWidth: rowWidth + 2 * padding
        implicitHeight: answers.implicitHeight + 2 * padding

        Flow {
            id: answers

            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: parent.padding
            width: Math.min(parent.rowWidth, parent.width - 2 * parent.padding)
            spacing: 8

            Button {
                id: cancelButton

                objectName: "cancelButton"
                // The style's 14 px, following the user's text size.
                font.pixelSize: AppScale.fs(14)
                text: dialog.cancelText
                flat: true
                Material.foreground: Theme.primary(dialog.Material.theme)
                onClicked: dialog.reject()
                // The toolkit answers Space; Enter and Return work like it.
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }

            Button {
                id: alternativeButton

                objectName: "alternativeButton"
                font.pixelSize: AppScale.fs(14)
                visible: dialog.alternativeText.length > 0
                text: dialog.alternativeText
                flat: true
                Material.foreground: Theme.primary(dialog.Material.theme)
                onClicked: {
                    dialog.close()
                    dialog.alternativeChosen()
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }

            Button {
                id: confirmButton

                objectName: "confirmButton"
                font.pixelSize: AppScale.fs(14)
                text: dialog.confirmText
                flat: true
                Material.foreground: dialog.isDestructive ? Theme.error(dialog.Material.theme) : Theme.primary(dialog.Material.theme)
                onClicked: dialog.accept()
                // The toolkit answers Space; Enter and Return work like it.
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
}
