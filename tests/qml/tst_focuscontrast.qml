import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import by.tarvik.desktop
import tarvik

// Keyboard focus has to be seen: for every kind of focusable control, in
// its real place in the application's window and in both modes, the pixels
// that change when the control gains focus from the keyboard must differ
// from what was there before by at least 3:1 in contrast, over a line at
// least as long as the control's outline. Focus moves by keys alone, and
// the pictures are grabbed from the rendered window.
TestCase {
    id: root

    name: "FocusContrast"
    when: windowShown

    property var window: null
    readonly property real required: 3.0

    function createWindow(theme) {
        const component = Qt.createComponent("qrc:/qt/qml/tarvik/ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window !== null)
        window.settingsApi.language = "en"
        window.settingsApi.autoCalibrate = false
        window.settingsApi.theme = theme
        waitForRendering(window.contentItem)
    }

    function cleanup() {
        if (window) {
            window.settingsApi.theme = "system"
            window.settingsApi.autoCalibrate = true
            window.destroy()
            window = null
        }
        testData.removeAll("settings.ini")
        wait(0)
    }

    function drawer() {
        for (const list of [window.data, window.contentItem.data, window.contentItem.resources]) {
            for (let i = 0; i < list.length; ++i) {
                if (list[i].objectName === "drawer")
                    return list[i]
            }
        }
        return null
    }

    function named(objectName) {
        const found = findChild(window.contentItem, objectName)
        return found ? found : findChild(drawer().contentItem, objectName)
    }

    function resize(width) {
        window.width = width
        tryCompare(window.contentItem, "width", width, 3000)
    }

    function settle() {
        tryCompare(named("stackView"), "busy", false, 3000)
    }

    function focused() {
        return window.activeFocusItem
    }

    function tabTo(item) {
        for (let i = 0; i < 400; ++i) {
            if (focused() === item)
                return
            keyClick(Qt.Key_Tab)
        }
        fail((item ? item.objectName : "nothing") + " is not reached by Tab")
    }

    // Relative luminance of an sRGB colour, and the contrast of two.
    function luminance(c) {
        const channel = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
    }

    function contrast(a, b) {
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    function sceneRect(item) {
        return item.mapToItem(window.contentItem, 0, 0, item.width, item.height)
    }

    // The contrast that the focus change reaches over a line as long as the
    // control's outline (π/4 of its box's perimeter: a circle's, the
    // shortest outline a control of that box can have): the changed pixels
    // are ranked by contrast, and the one at that length is the figure.
    function focusChange(before, after, rect) {
        const margin = 8
        const left = Math.max(0, Math.floor(rect.x - margin))
        const top = Math.max(0, Math.floor(rect.y - margin))
        const right = Math.min(after.width, Math.ceil(rect.x + rect.width + margin))
        const bottom = Math.min(after.height, Math.ceil(rect.y + rect.height + margin))
        const ratios = []
        for (let y = top; y < bottom; ++y) {
            for (let x = left; x < right; ++x) {
                const a = before.pixel(x, y)
                const b = after.pixel(x, y)
                if (!Qt.colorEqual(a, b))
                    ratios.push(contrast(a, b))
            }
        }
        ratios.sort((p, q) => q - p)
        const outline = Math.round(Math.PI / 4 * 2 * (rect.width + rect.height))
        return outline <= ratios.length ? ratios[outline - 1] : 1
    }

    // Focus on `item` from the keyboard, against the same place with the
    // focus one Tab further on (or back, where the step forward scrolls).
    function measure(item, label) {
        tabTo(item)
        wait(400) // state animations end
        const rect = sceneRect(item)
        const after = grabImage(window.contentItem)
        for (const key of [Qt.Key_Tab, Qt.Key_Backtab]) {
            keyClick(key)
            wait(400)
            const moved = sceneRect(item)
            if (moved.x === rect.x && moved.y === rect.y) {
                verify(focused() !== item)
                const figure = focusChange(grabImage(window.contentItem), after, rect)
                console.log("focus contrast " + label + ": " + figure.toFixed(2))
                verify(figure >= required, label + ": " + figure.toFixed(2) + " < " + required)
                return
            }
            tabTo(item)
            wait(400)
        }
        fail(label + " moves whenever the focus leaves it")
    }

    function openPractice(settings) {
        testData.writeLesson("data/patterns/songs/(Rising line) 4 - Do, Re, Mi, Fa.wav")
        for (const key in settings)
            window.settingsApi[key] = settings[key]
        const stack = named("stackView")
        const page = stack.push(Qt.createComponent("qrc:/qt/qml/tarvik/ui/pages/TrainingPage.qml"),
                                { "referenceFilePath": testData.path(
                                      "data/patterns/songs/(Rising line) 4 - Do, Re, Mi, Fa.wav") })
        verify(page)
        settle()
        return page
    }

    // The round start button of guided mode and the record button of manual
    // mode: reached by Tab, seen when focused, worked by Space and Enter.
    function test_practiceRoundButtons(data) {
        createWindow(data.theme)
        resize(Math.ceil(900 * AppScale.factor))
        let page = openPractice({ "guidedModeEnabled": true, "autoStopRecording": true,
                                  "playSignalBeforeRecording": false, "guidedListenTimeoutMs": 300 })
        const start = findChild(page, "guidedPlayBtn")
        verify(start.visible)
        measure(start, data.tag + " guided start button")
        tabTo(start)
        keyClick(Qt.Key_Space)
        tryCompare(page, "guidedState", page.gsPlaying)
        verify(!start.visible)
        // The lesson ends and the listen window closes without singing: the
        // button shows again with the focus it had.
        findChild(page, "playReferenceBtn").trigger()
        tryVerify(() => page.guidedTimedOut, 5000)
        verify(start.visible)
        compare(focused(), start)
        keyClick(Qt.Key_Return)
        tryCompare(page, "guidedState", page.gsPlaying)
        named("stackView").pop(StackView.Immediate)

        page = openPractice({ "guidedModeEnabled": false, "autoStopRecording": false })
        const record = findChild(findChild(page, "manualRecordBtn"), "buttonArea")
        verify(record.visible)
        measure(record, data.tag + " record button")
        tabTo(record)
        keyClick(Qt.Key_Space)
        verify(findChild(page, "manualRecordBtn").isRecording)
        keyClick(Qt.Key_Enter)
        verify(!findChild(page, "manualRecordBtn").isRecording)
        keyClick(Qt.Key_Return)
        verify(findChild(page, "manualRecordBtn").isRecording)
        keyClick(Qt.Key_Space)
        verify(!findChild(page, "manualRecordBtn").isRecording)
        named("stackView").pop(StackView.Immediate)
    }

    function test_practiceRoundButtons_data() {
        return [ { tag: "light", theme: "light" }, { tag: "dark", theme: "dark" } ]
    }

    function test_focusShows_data() {
        return [ { tag: "light", theme: "light" }, { tag: "dark", theme: "dark" } ]
    }

    function test_focusShows(data) {
        createWindow(data.theme)
        const mode = data.tag

        // The rail's icon buttons and destinations, one of them selected.
        resize(Math.ceil(900 * AppScale.factor))
        measure(named("railMenuButton"), mode + " rail menu button")
        measure(named("rail_home"), mode + " selected rail item")
        measure(named("rail_library"), mode + " rail item")
        measure(named("themeToggle"), mode + " theme toggle")

        // The home page: the start button on the hero, the progress card.
        measure(findChild(window.contentItem, "startButton"), mode + " start button")
        measure(findChild(window.contentItem, "progressCard"), mode + " progress card")

        // The drawer's entries and its switch, from the top bar's menu button.
        resize(Math.floor(640 * AppScale.factor))
        measure(named("menuButton"), mode + " menu button")
        tabTo(named("menuButton"))
        keyClick(Qt.Key_Space)
        tryCompare(drawer(), "opened", true, 3000)
        measure(named("drawer_home"), mode + " highlighted drawer entry")
        measure(named("drawer_settings"), mode + " drawer entry")
        measure(named("darkModeSwitch"), mode + " drawer switch")
        tabTo(named("drawer_settings"))
        keyClick(Qt.Key_Return)
        settle()
        tryCompare(drawer(), "visible", false, 3000)

        // The settings page: switch, combo box, field, buttons, dialog.
        const page = named("stackView").currentItem
        measure(findChild(page, "showNavigationMenu"), mode + " switch")
        measure(findChild(page, "theme"), mode + " combo box")
        measure(findChild(page, "tonalErrorPower"), mode + " text field")
        const remove = findChild(page, "deleteUserDataButton")
        measure(remove, mode + " delete button")
        tabTo(remove)
        keyClick(Qt.Key_Return)
        const dialog = page.confirmationDialog
        tryCompare(dialog, "opened", true, 3000)
        measure(findChild(dialog.contentItem.parent, "yesButton"), mode + " dialog button")
        keyClick(Qt.Key_Escape)
        tryCompare(dialog, "visible", false, 3000)
    }
}
