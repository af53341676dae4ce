import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "ConfirmDialog"
    when: windowShown

    Component {
        id: windowComponent

        ApplicationWindow {
            property alias dialog: dialog
            property alias behind: behind
            width: 640
            height: 480
            visible: true
            Material.theme: Material.Light

            Button {
                id: behind
                x: 0
                y: 0
                text: "Behind"
            }

            ConfirmDialog {
                id: dialog
                titleText: "Delete All Records"
                messageText: "Are you sure?"
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
    }

    function openDialog(properties) {
        const win = createTemporaryObject(windowComponent, root)
        for (const key in properties)
            win.dialog[key] = properties[key]
        waitForRendering(win.contentItem)
        win.dialog.open()
        tryCompare(win.dialog, "opened", true)
        return win
    }

    function cleanup() {
        AppScale.fontScale = 1.0
    }

    function test_captionsAndColours_data() {
        return [
            { tag: "plain", destructive: false },
            { tag: "destructive", destructive: true }
        ]
    }

    function test_captionsAndColours(data) {
        const win = openDialog({ isDestructive: data.destructive })
        const confirm = findChild(win.dialog.footer, "confirmButton")
        const cancel = findChild(win.dialog.footer, "cancelButton")
        compare(confirm.text, "Yes")
        compare(cancel.text, "No")
        verify(Qt.colorEqual(confirm.Material.foreground, data.destructive ? Theme.error(Material.Light) : Theme.primary(Material.Light)))
        verify(Qt.colorEqual(cancel.Material.foreground, Theme.primary(Material.Light)))
        compare(win.dialog.header.text, "Delete All Records")
        compare(win.dialog.header.topPadding, 24)
        compare(win.dialog.header.bottomPadding, 0)
        verify(win.dialog.modal)
    }

    function test_buttons_data() {
        return [
            { tag: "confirm", button: "confirmButton", accepted: 1, rejected: 0 },
            { tag: "cancel", button: "cancelButton", accepted: 0, rejected: 1 }
        ]
    }

    function test_buttons(data) {
        const win = openDialog({})
        const accepted = spy(win.dialog, "accepted")
        const rejected = spy(win.dialog, "rejected")
        mouseClick(findChild(win.dialog.footer, data.button))
        tryCompare(win.dialog, "visible", false)
        compare(accepted.count, data.accepted)
        compare(rejected.count, data.rejected)
    }

    function test_clickBehindOnlyCloses() {
        const win = openDialog({})
        const pressed = spy(win.behind, "clicked")
        const accepted = spy(win.dialog, "accepted")
        mouseClick(win.contentItem, 5, 5)
        tryCompare(win.dialog, "visible", false)
        compare(pressed.count, 0)
        compare(accepted.count, 0)
    }

    function test_lineBreakAndEmptyTitle() {
        const win = openDialog({ titleText: "", messageText: "First line\nSecond line" })
        compare(win.dialog.contentItem.lineCount, 2)
        compare(win.dialog.header.topPadding, 24)
        verify(win.dialog.header.height >= 24)
    }

    // A long Russian question at twice the text size in a phone-sized window.
    function test_longMessageWrapsInsideTheWindow() {
        AppScale.fontScale = 2.0
        const message = "Вы уверены, что хотите удалить все записи? Записи и история их оценок будут удалены без возможности восстановления."
        const win = openDialog({ titleText: "Удаление всех записей", messageText: message })
        win.width = 360
        win.height = 640
        waitForRendering(win.contentItem)
        const body = win.dialog.contentItem
        verify(win.dialog.x >= 0, "x " + win.dialog.x)
        verify(win.dialog.x + win.dialog.width <= 360, "right edge " + (win.dialog.x + win.dialog.width))
        verify(body.lineCount > 2, "the message wraps")
        verify(body.contentWidth <= body.width - body.leftPadding - body.rightPadding + 1, "no line runs past the body")
        verify(!body.truncated)
        verify(win.dialog.height <= 640, "and fits the window's height")
        verify(win.dialog.header.contentWidth <= win.dialog.width)
    }

    // Three long Russian answers at a large text size in a phone-sized
    // window: they follow the text size and wrap inside the dialog.
    function test_answersFollowTheTextSizeAndStayInside() {
        AppScale.fontScale = 1.6
        const win = openDialog({ titleText: "Запись не сохранена", messageText: "Сохранить её ещё раз?",
                                 cancelText: "Остаться", alternativeText: "Удалить", confirmText: "Сохранить снова" })
        win.width = 400
        win.height = 800
        waitForRendering(win.contentItem)
        for (const name of ["cancelButton", "alternativeButton", "confirmButton"]) {
            const button = findChild(win.dialog.footer, name)
            compare(button.font.pixelSize, AppScale.fs(14), name)
            const left = button.mapToItem(win.dialog.contentItem, 0, 0).x
            verify(left >= 0 && left + button.width <= win.dialog.width, name + " inside the dialog, at " + left)
        }
        verify(win.dialog.y + win.dialog.height <= 800)
    }

    function test_keyboardAnswers() {
        const win = openDialog({})
        const accepted = spy(win.dialog, "accepted")
        const confirm = findChild(win.dialog.footer, "confirmButton")
        for (let i = 0; i < 4 && !confirm.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(confirm.activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(win.dialog, "visible", false)
        compare(accepted.count, 1)
    }
}
