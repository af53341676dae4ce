import QtQuick
import QtQuick.Controls
import QtTest
import tarvik

// Opening the practice page and the confirmation dialogs prints nothing: any
// QML warning (a binding loop of a layout, a failed binding) fails it, at
// the compact, the tall narrow and the wide window, in each practice mode.
TestCase {
    id: root

    name: "OpeningWarnings"
    when: windowShown

    readonly property string lessonPath: "data/patterns/songs/(Rising line) 4 - Do, Re, Mi, Fa.wav"
    readonly property var sizes: [
        { tag: "400 x 800", width: 400, height: 800 },
        { tag: "640 x 950", width: 640, height: 950 },
        { tag: "1280 x 900", width: 1280, height: 900 },
    ]

    Component {
        id: windowComponent

        AppWindow {
            property alias stack: stackView

            visible: true
            pageArea: stackView

            StackView {
                id: stackView

                anchors.fill: parent
            }
        }
    }

    Component {
        id: pageComponent

        TrainingPage {}
    }

    Component {
        id: settingsComponent

        SettingsPage {}
    }

    Component {
        id: dialogComponent

        ConfirmDialog {
            titleText: "Delete All Records"
            messageText: "Are you sure you want to delete all records?"
            isDestructive: true
        }
    }

    function init() {
        // What the QML engine reports about a file (a binding loop, a failed
        // binding, a type error) comes with the file's address or "QML".
        failOnWarning(/^(qrc:|file:|QML )/)
        testData.removeAll("settings.ini")
        verify(testData.writeLesson(lessonPath))
    }

    function makeWindow(data) {
        const window = createTemporaryObject(windowComponent, root, { "width": data.width, "height": data.height })
        verify(window)
        window.settingsApi.language = "en"
        window.settingsApi.autoCalibrate = false
        return window
    }

    function test_practicePage_data() {
        const rows = []
        for (const size of sizes) {
            for (const mode of ["guided", "automatic", "manual"])
                rows.push({ tag: size.tag + ", " + mode, width: size.width, height: size.height, mode: mode })
        }
        return rows
    }

    function test_practicePage(data) {
        const window = makeWindow(data)
        window.settingsApi.guidedModeEnabled = data.mode === "guided"
        window.settingsApi.autoStopRecording = data.mode !== "manual"
        window.settingsApi.playSignalBeforeRecording = false
        const page = window.stack.push(pageComponent, { "referenceFilePath": testData.path(lessonPath) })
        verify(page)
        tryCompare(window.stack, "busy", false, 3000)
        waitForRendering(page)
        wait(100)
        window.stack.pop(StackView.Immediate)
        wait(0)
    }

    function test_confirmationDialog_data() {
        return sizes
    }

    // The settings page's question before it deletes the user's data.
    function test_deleteDataQuestion_data() {
        return sizes
    }

    function test_deleteDataQuestion(data) {
        const window = makeWindow(data)
        const page = window.stack.push(settingsComponent, {}, StackView.Immediate)
        verify(page)
        waitForRendering(page)
        const dialog = page.confirmationDialog
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        waitForRendering(window.contentItem)
        dialog.close()
        tryCompare(dialog, "visible", false, 3000)
    }

    function test_confirmationDialog(data) {
        const window = makeWindow(data)
        const dialog = createTemporaryObject(dialogComponent, window.contentItem)
        verify(dialog)
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        waitForRendering(window.contentItem)
        dialog.close()
        tryCompare(dialog, "visible", false, 3000)
    }
}
