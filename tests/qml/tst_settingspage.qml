pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import by.tarvik.settings 1.0
import tarvik

// The settings screen over a real settings object whose file lies in the
// runner's temporary data directory; every test starts from the defaults.
TestCase {
    id: root

    name: "SettingsPage"
    when: windowShown

    property var window: null

    Component {
        id: windowComponent

        AppWindow {
            property alias page: page

            width: 640
            height: 950
            visible: true
            pageArea: page

            // Something else to give the focus to, as leaving a field does.
            Button {
                objectName: "elsewhere"
                anchors.bottom: parent.bottom
                focusPolicy: Qt.StrongFocus
                activeFocusOnTab: false
            }

            SettingsPage {
                id: page

                anchors.fill: parent
            }
        }
    }

    Component {
        id: bareComponent

        // A plain window: no application window, so no settings object.
        Window {
            property alias page: barePage
            width: 640
            height: 950
            visible: true

            SettingsPage {
                id: barePage

                anchors.fill: parent
                showAdvanced: true
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function init() {
        testData.removeAll("settings.ini")
        testData.removeAll("statistics.json")
        testData.removeAll("data/records")
        window = windowComponent.createObject(null)
        verify(window !== null)
        window.settingsApi.language = "en"
        waitForRendering(window.contentItem)
    }

    function cleanup() {
        if (window) {
            window.destroy()
            window = null
        }
        wait(0)
    }

    function settings() { return window.settingsApi }
    function page() { return window.page }
    function named(name) {
        const found = findChild(window.contentItem, name)
        verify(found !== null, "no item " + name)
        return found
    }
    function rowOf(control) {
        for (let item = control; item; item = item.parent) {
            if (item.labelNaturalWidth !== undefined)
                return item
        }
        return null
    }
    function leave() {
        named("elsewhere").forceActiveFocus()
    }
    // Types into the field and leaves it, as a user does.
    function typeAndLeave(field, text) {
        field.forceActiveFocus(Qt.TabFocusReason)
        field.selectAll()
        field.text = text
        leave()
    }
    function typeAndReturn(field, text) {
        field.forceActiveFocus(Qt.TabFocusReason)
        field.text = text
        keyClick(Qt.Key_Return)
    }
    function keyedControls(item, result) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.key !== undefined && child.objectName === child.key && child.key.length > 0)
                result.push(child)
            keyedControls(child, result)
        }
        return result
    }

    Component {
        id: cardComponent

        SettingsCard {
            title: "Automatisierte Aufnahmesteuerung (VAD)"
        }
    }

    // A card's title keeps its size while every word fits, wrapping between
    // words; a word wider than the card shrinks it just enough, down to its
    // least size; it never breaks inside a word.
    function test_cardTitleFit_data() {
        return [
            { tag: "one line", width: 900, size: 20 },
            { tag: "wraps, every word fits", width: 420, size: 20 },
            { tag: "its longest word too wide", width: 250, smaller: true },
            { tag: "far too narrow", width: 120, size: 14 },
        ]
    }

    function test_cardTitleFit(data) {
        const card = createTemporaryObject(cardComponent, root, { width: data.width })
        waitForRendering(card)
        const title = findChild(card, "cardTitle")
        if (data.size) {
            compare(title.font.pixelSize, data.size)
        } else {
            verify(title.font.pixelSize > 14 && title.font.pixelSize < 20, String(title.font.pixelSize))
            verify(title.contentWidth <= title.width, `${title.contentWidth} in ${title.width}`)
        }
        if (data.width === 900)
            compare(title.lineCount, 1)
        verify(title.lineCount <= title.text.split(" ").length, "no word broken inside")
    }

    function test_pageContract() {
        compare(page().title, "Settings")
        compare(page().navId, "settings")
        verify(!page().showAdvanced)
        compare(named("frameShift") !== null, true)
        compare(rowOf(named("frameShift")).text, "Frame Shift (samples)")
        // Every control is named after its row for assistive technologies.
        compare(named("frameShift").accessibleLabel, "Frame Shift (samples)")
        compare(named("theme").accessibleLabel, "Theme")
        compare(named("showNavigationMenu").accessibleLabel, "Show Navigation Menu")
        compare(named("dpPitchCoef").accessibleLabel, "Use Pitch")
    }

    function test_parseDoubleValue_data() {
        return [
            { tag: "decimal comma", text: "0,35", value: 0.35 },
            { tag: "point", text: "0.35", value: 0.35 },
            { tag: "first comma only", text: "1,5,0", value: 1.5 },
            { tag: "blanks, sign, exponent, trailing text", text: " -2.5e3x", value: -2500 },
            { tag: "leading point", text: ".5", value: 0.5 },
            { tag: "exponent without digits", text: "2e", value: 2 },
            { tag: "letters", text: "abc", value: NaN },
            { tag: "Infinity", text: "Infinity", value: NaN },
            { tag: "inf", text: "inf", value: NaN },
            { tag: "signed Infinity", text: "-Infinity", value: NaN },
            { tag: "overflow", text: "1e999", value: NaN },
            { tag: "empty", text: "", value: NaN },
            { tag: "sign alone", text: "-", value: NaN }
        ]
    }

    function test_parseDoubleValue(data) {
        const value = page().parseDoubleValue(data.text)
        if (isNaN(data.value))
            verify(isNaN(value), "got " + value)
        else
            fuzzyCompare(value, data.value, 1e-12)
    }

    // Integer fields read the leading whole number; text without one, or
    // one outside the setting's range (1 to 100 here), stores nothing and
    // shows the stored value again.
    function test_integerField_data() {
        return [
            { tag: "12.7", text: "12.7", stored: 12 },
            { tag: "15 ms", text: "15 ms", stored: 15 },
            { tag: "25.9", text: "25.9", stored: 25 },
            { tag: "abc", text: "abc", stored: 30 },
            { tag: "3e10", text: "3e10", stored: 3 },
            { tag: "beyond int", text: "99999999999", stored: 30 },
            { tag: "below int", text: "-2147483649", stored: 30 },
            { tag: "int minimum", text: "-2147483648", stored: 30 },
            { tag: "above the range", text: "101", stored: 30 },
            { tag: "highest", text: "100", stored: 100 },
            { tag: "empty", text: "", stored: 30 }
        ]
    }

    function test_integerField(data) {
        page().showAdvanced = true
        settings().cepstrNumOrder = 30
        const field = named("cepstrNumOrder")
        compare(field.text, "30")
        typeAndLeave(field, data.text)
        compare(settings().cepstrNumOrder, data.stored)
        compare(field.text, String(data.stored))
    }

    function test_integerFieldRestoresAtOnce() {
        page().showAdvanced = true
        const field = named("cepstrNumOrder")
        typeAndReturn(field, "abc")
        verify(field.activeFocus)
        compare(field.text, "25", "text without a number shows the stored value again")
        compare(settings().cepstrNumOrder, 25)
    }

    function test_tonalErrorPower_data() {
        return [
            { tag: "2,5", text: "2,5", stored: 2.5, shown: "2.5" },
            { tag: "0", text: "0", stored: 3, shown: "3" },
            { tag: "-1", text: "-1", stored: 3, shown: "3" },
            { tag: "abc", text: "abc", stored: 3, shown: "3" },
            { tag: "3.00001", text: "3.00001", stored: 3, shown: "3" },
            { tag: "Infinity", text: "Infinity", stored: 3, shown: "3" }
        ]
    }

    function test_tonalErrorPower(data) {
        const field = named("tonalErrorPower")
        compare(field.text, "3")
        compare(field.inputMethodHints, Qt.ImhFormattedNumbersOnly)
        typeAndLeave(field, data.text)
        compare(settings().tonalErrorPower, data.stored)
        compare(field.text, data.shown)
    }

    function test_tonalErrorPowerNonPositiveRestoresWhileFocused() {
        const field = named("tonalErrorPower")
        typeAndReturn(field, "-1")
        verify(field.activeFocus)
        compare(field.text, "3")
        // A change from elsewhere leaves the text being edited alone...
        field.text = "4"
        settings().tonalErrorPower = 5
        compare(field.text, "4")
        // ...and shows once the field is left.
        field.text = "5"
        leave()
        compare(field.text, "5")
        settings().tonalErrorPower = 6
        compare(field.text, "6")
    }

    // The field's rounded display is never written back by a mere visit.
    function test_untouchedDecimalKeepsItsValue_data() {
        return [
            { tag: "leaving", viaReturn: false },
            { tag: "Return", viaReturn: true }
        ]
    }

    function test_untouchedDecimalKeepsItsValue(data) {
        page().showAdvanced = true
        settings().vadMethod = 1
        settings().autoCorrThreshold = 0.3456
        const field = named("autoCorrThreshold")
        compare(field.text, "0.35")
        field.forceActiveFocus(Qt.TabFocusReason)
        if (data.viaReturn)
            keyClick(Qt.Key_Return)
        leave()
        compare(settings().autoCorrThreshold, 0.3456)
        compare(field.text, "0.35")
        // An edit is committed, even to the shown text's value.
        typeAndLeave(field, "0.36")
        compare(settings().autoCorrThreshold, 0.36)
    }

    function test_thresholdFieldRefresh() {
        page().showAdvanced = true
        const field = named("vadThreshold")
        compare(field.text, "20.0")
        settings().vadThreshold = 1234.56
        compare(field.text, "1234.6", "one decimal")
        field.forceActiveFocus(Qt.TabFocusReason)
        field.text = "99"
        settings().vadThreshold = 2000
        compare(field.text, "99", "the text being edited stays")
        keyClick(Qt.Key_Escape)
    }

    function test_minimumRecordLength_data() {
        return [
            { tag: "50", text: "50", stored: 0.5, shown: "50" },
            { tag: "12,5", text: "12,5", stored: 0.125, shown: "13" },
            { tag: "100", text: "100", stored: 1.0, shown: "100" },
            { tag: "150 is outside the range", text: "150", stored: 0.75, shown: "75" },
            { tag: "-10 is outside the range", text: "-10", stored: 0.75, shown: "75" }
        ]
    }

    function test_minimumRecordLength(data) {
        page().showAdvanced = true
        settings().minimumRecordLengthPercent = 0.75
        const field = named("minimumRecordLengthPercent")
        compare(field.text, "75")
        typeAndLeave(field, data.text)
        fuzzyCompare(settings().minimumRecordLengthPercent, data.stored, 1e-12)
        compare(field.text, data.shown)
    }

    // A field with a range names it in its hint, in the field's own units,
    // and takes nothing outside it.
    function test_rangeHintAndRefusal_data() {
        return [
            { tag: "frame shift below", key: "frameShift", text: "1", stored: 32, hint: "From 8 to 1024" },
            { tag: "frame shift lowest", key: "frameShift", text: "8", stored: 8, hint: "From 8 to 1024" },
            { tag: "weight 0", key: "dpPitchCoef", text: "0", stored: 1, hint: "From 0.001 to 1000" },
            { tag: "weight 1e308", key: "dpPitchCoef", text: "1e308", stored: 1, hint: "From 0.001 to 1000" },
            { tag: "calibration 600000", key: "vadCalibrationDurationMs", text: "600000", stored: 2000,
              hint: "From 500 to 10000" },
            { tag: "silence 0", key: "autoStopSilenceDuration", text: "0", stored: 2000, hint: "From 300 to 60000" },
            { tag: "tonal error power 1e6", key: "tonalErrorPower", text: "1e6", stored: 3, hint: "From 1 to 10" },
            { tag: "percent scale", key: "minimumRecordLengthPercent", text: "40", stored: 0.4, hint: "From 0 to 100" }
        ]
    }

    function test_rangeHintAndRefusal(data) {
        page().showAdvanced = true
        const field = named(data.key)
        compare(field.rangeHint, data.hint)
        field.forceActiveFocus(Qt.TabFocusReason)
        verify(field.hintShown, "the hint shows while the field has focus")
        field.selectAll()
        field.text = data.text
        leave()
        fuzzyCompare(settings()[data.key], data.stored, 1e-12)
        verify(!field.hintShown)
        compare(named("languageTitle").rangeHint, "", "text fields have no range")
    }

    function test_comboIndex_data() {
        return [
            { tag: "unknown language", key: "language", value: "de", index: 0, text: "English" },
            { tag: "ru", key: "language", value: "ru", index: 1, text: "Русский" },
            { tag: "unknown theme", key: "theme", value: "sepia", index: 0, text: "Light" },
            { tag: "dark theme", key: "theme", value: "dark", index: 1, text: "Dark" },
            { tag: "unknown colour", key: "primaryColor", value: "teal", index: 0, text: "Blue" },
            { tag: "steel", key: "primaryColor", value: "stainless_steel", index: 5, text: "Stainless Steel" },
            { tag: "font 1.25", key: "fontSizeMultiplier", value: 1.25, index: 1, text: "Normal" },
            { tag: "font 2.0", key: "fontSizeMultiplier", value: 2.0, index: 0, text: "Small" },
            { tag: "font 1.6", key: "fontSizeMultiplier", value: 1.6, index: 2, text: "Big" },
            { tag: "SWIPE", key: "algorithm", value: "SWIPE", index: -1, text: "" },
            { tag: "FFT 512", key: "specFftLength", value: 512, index: -1, text: "" },
            { tag: "FFT 4096", key: "specFftLength", value: 4096, index: 2, text: "4096" },
            { tag: "normalisation mean_deviation", key: "pitchNormalization", value: "mean_deviation", index: -1, text: "" },
            { tag: "VAD method 7", key: "vadMethod", value: 7, index: -1, text: "" },
            { tag: "VAD method 3", key: "vadMethod", value: 3, index: 3, text: "Hybrid OR" },
            { tag: "Spline smoothing", key: "pitchSmoothing", value: 4, index: 4, text: "Spline" }
        ]
    }

    function test_comboIndex(data) {
        page().showAdvanced = true
        settings()[data.key] = data.value
        const combo = named(data.key)
        compare(combo.currentIndex, data.index)
        compare(combo.displayText, data.text)
        compare(settings()[data.key], data.value, "showing a fallback entry stores nothing")
    }

    function test_comboChoiceStores_data() {
        return [
            { tag: "language", key: "language", before: "de", index: 0, stored: "en" },
            { tag: "theme", key: "theme", before: "sepia", index: 2, stored: "system" },
            { tag: "font size", key: "fontSizeMultiplier", before: 1.0, index: 2, stored: 1.6 },
            { tag: "algorithm", key: "algorithm", before: "SWIPE", index: 0, stored: "RAPT" },
            { tag: "FFT length", key: "specFftLength", before: 512, index: 1, stored: 2048 },
            { tag: "VAD method", key: "vadMethod", before: 0, index: 2, stored: 2 },
            { tag: "colour scheme", key: "specColorScheme", before: 0, index: 3, stored: 3 }
        ]
    }

    function test_comboChoiceStores(data) {
        page().showAdvanced = true
        settings()[data.key] = data.before
        const combo = named(data.key)
        combo.activated(data.index)
        compare(settings()[data.key], data.stored)
        compare(typeof settings()[data.key], typeof data.stored)
        compare(combo.currentIndex, data.index)
    }

    function test_deleteUserData_data() {
        return [
            { tag: "Yes", button: "yesButton", deleted: true },
            { tag: "No", button: "noButton", deleted: false }
        ]
    }

    function test_deleteUserData(data) {
        settings().save()
        verify(testData.writeFile("statistics.json", "{\"items\": [], \"history\": []}"))
        verify(testData.writeFile("data/records/2026-01-01_10-00-00.wav", "RIFF"))
        verify(testData.writeFile("data/records/old/take.wav", "RIFF"))
        verify(testData.writeFile("data/patterns/Scales/lesson.wav", "RIFF"))
        const dialog = page().confirmationDialog
        const button = named("deleteUserDataButton")
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "opened", true, 3000)
        compare(findChild(dialog.contentItem, "confirmationTitle").text, "Delete user data")
        const answer = findChild(dialog.footer, data.button)
        mouseClick(answer)
        tryCompare(dialog, "visible", false, 3000)
        compare(testData.exists("statistics.json"), !data.deleted)
        compare(testData.exists("data/records/2026-01-01_10-00-00.wav"), !data.deleted)
        compare(testData.exists("data/records/old"), !data.deleted)
        verify(testData.exists("data/records"))
        verify(testData.exists("data/patterns/Scales/lesson.wav"), "lessons stay")
        verify(testData.exists("settings.ini"), "settings stay")
        testData.removeAll("data/patterns")
    }

    function test_confirmationDialogKeyboard() {
        const dialog = page().confirmationDialog
        verify(testData.writeFile("data/records/take.wav", "RIFF"))
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        verify(findChild(dialog.footer, "noButton").activeFocus, "the safe answer has the focus")
        keyClick(Qt.Key_Space)
        tryCompare(dialog, "visible", false, 3000)
        verify(testData.exists("data/records/take.wav"))
    }

    // Shown rows of the page, in order.
    function shownRows(item, found) {
        if (!item.visible)
            return found
        if (item.labelNaturalWidth !== undefined) {
            found.push(item)
            return found
        }
        for (let i = 0; i < item.children.length; ++i)
            shownRows(item.children[i], found)
        return found
    }

    function resizeTo(width) {
        window.width = width
        tryCompare(window.contentItem, "width", width, 3000)
        waitForRendering(window.contentItem)
    }

    // Every control of the page starts at one x, whatever its card, and
    // the rows with one control give it one width; the content keeps to the
    // home screen's width, centred.
    function test_oneControlColumn_data() {
        return [
            { tag: "basic, 640", advanced: false, width: 640 },
            { tag: "advanced, 640", advanced: true, width: 640 },
            { tag: "advanced, 1600", advanced: true, width: 1600 }
        ]
    }

    function test_oneControlColumn(data) {
        page().showAdvanced = data.advanced
        resizeTo(data.width)
        const rows = shownRows(page(), [])
        verify(rows.length > (data.advanced ? 40 : 8), rows.length + " rows")
        const x = rows[0].controls[0].mapToItem(page(), 0, 0).x
        const single = rows.find(row => row.controls.length === 1 && !row.switchOnly)
        for (const row of rows) {
            const control = row.controls[0]
            compare(control.mapToItem(page(), 0, 0).x, x, (row.text || control.objectName) + " starts at the column")
            if (row.controls.length === 1 && !row.switchOnly)
                compare(control.width, single.controls[0].width, (row.text || control.objectName) + " width")
        }
        const card = named("generalCard")
        verify(card.width <= AppScale.maxContentWidth + 0.5, "card " + card.width)
        const left = card.mapToItem(page(), 0, 0).x
        const right = page().width - (left + card.width)
        verify(Math.abs(left - right) <= 20, "centred: " + left + " / " + right)
    }

    // On a phone a label stands above its control, but a lone switch stays
    // on its label's line.
    function test_compactSwitchStaysBeside() {
        page().showAdvanced = true
        resizeTo(360)
        const rows = shownRows(page(), [])
        let switches = 0
        for (const row of rows) {
            verify(row.stacked, (row.text || "a row") + " stacked")
            const control = row.controls[0]
            const top = control.mapToItem(row, 0, 0).y
            if (row.switchOnly) {
                ++switches
                verify(top < row.label.y + row.label.height && row.label.y < top + control.height,
                       row.text + ": switch beside its label")
                verify(control.mapToItem(row, 0, 0).x + control.width <= row.width + 0.5, row.text + " inside")
            } else if (row.text.length > 0) {
                verify(top >= row.label.y + row.label.height, row.text + ": control below its label")
            }
        }
        verify(switches > 10, switches + " switch rows")
    }

    // The language box names the languages and stores their codes.
    function test_languageNames() {
        const box = named("language")
        compare(box.count, 2)
        compare(box.textAt(0), "English")
        compare(box.textAt(1), "Русский")
        box.activated(1)
        compare(settings().language, "ru")
        compare(box.displayText, "Русский")
        box.activated(0)
        compare(settings().language, "en")
    }

    // Behind a dialog the page darkens to black at 32-50 % in both modes
    // (the style's own dim brightens a dark page).
    function test_dialogScrimDarkens_data() {
        return [
            { tag: "light", theme: "light" },
            { tag: "dark", theme: "dark" }
        ]
    }

    // A corner well outside the dialog, as drawn now.
    function cornerColour(): var {
        waitForRendering(window.contentItem)
        const image = grabImage(window.contentItem)
        return ["red", "green", "blue"].map(channel => image[channel](4, 4))
    }

    function test_dialogScrimDarkens(data) {
        settings().theme = data.theme
        // The cards fade to the new theme's colours: on a busy machine the
        // first frames can still show the old theme, unchanged from one grab
        // to the next, so the corner must also be as dark as the theme, and
        // two grabs count as settled only when they lie further apart than
        // the cards' 150 ms fade (two quick grabs mid-fade can agree, and
        // the scrim then measured against a lighter corner).
        const darkTheme = data.theme === "dark"
        let before = cornerColour()
        tryVerify(() => {
            wait(200)
            const now = cornerColour()
            const unchanged = now.every((value, i) => value === before[i])
            before = now
            return unchanged && (now[0] + now[1] + now[2] < 3 * 128) === darkTheme
        }, 3000, "the theme's colours settle")
        const dialog = page().confirmationDialog
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        let after = []
        const dimmed = () => after.every((now, i) => now <= before[i] * 0.68 + 1 && now >= before[i] * 0.5 - 1)
        tryVerify(() => {
            after = cornerColour()
            return dimmed()
        }, 3000, "dimmed")
        dialog.close()
        verify(dimmed(), before + " -> " + after)
    }

    // Rows 1 and 4: guided practice needs the automatic stop.
    function test_guidedAutoStopCoupling_data() {
        return [
            { tag: "auto stop off turns guided off", guided: true, autoStop: true, toggle: "autoStopRecording",
              guidedAfter: false, autoStopAfter: false },
            { tag: "guided on turns auto stop on", guided: false, autoStop: false, toggle: "guidedModeEnabled",
              guidedAfter: true, autoStopAfter: true },
            { tag: "guided off keeps auto stop", guided: true, autoStop: true, toggle: "guidedModeEnabled",
              guidedAfter: false, autoStopAfter: true },
            { tag: "auto stop on keeps guided off", guided: false, autoStop: false, toggle: "autoStopRecording",
              guidedAfter: false, autoStopAfter: true }
        ]
    }

    function test_guidedAutoStopCoupling(data) {
        settings().autoStopRecording = data.autoStop
        settings().guidedModeEnabled = data.guided
        const control = named(data.toggle)
        control.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(settings().guidedModeEnabled, data.guidedAfter)
        compare(settings().autoStopRecording, data.autoStopAfter)
        compare(named("guidedModeEnabled").checked, data.guidedAfter)
        compare(named("autoStopRecording").checked, data.autoStopAfter)
    }

    function test_switchWithReturn() {
        const control = named("showNavigationMenu")
        control.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        verify(settings().showNavigationMenu)
        keyClick(Qt.Key_Enter)
        verify(!settings().showNavigationMenu)
    }

    function test_comboOpensWithReturn() {
        const combo = named("theme")
        combo.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(combo.popup, "opened", true, 3000)
        keyClick(Qt.Key_Escape)
        tryCompare(combo.popup, "visible", false, 3000)
    }

    function test_methodVisibility_data() {
        return [
            { tag: "0 energy", method: 0, energy: true, autocorrelation: false, second: false, text: "Energy" },
            { tag: "1 autocorrelation", method: 1, energy: false, autocorrelation: true, second: true, text: "Autocorrelation" },
            { tag: "2 hybrid and", method: 2, energy: true, autocorrelation: true, second: false, text: "Hybrid AND" },
            { tag: "3 hybrid or", method: 3, energy: true, autocorrelation: true, second: false, text: "Hybrid OR" },
            { tag: "7 unknown", method: 7, energy: false, autocorrelation: false, second: false, text: "" }
        ]
    }

    function test_methodVisibility(data) {
        page().showAdvanced = true
        settings().vadMethod = data.method
        compare(named("vadMethod").displayText, data.text)
        compare(named("vadThreshold").visible, data.energy)
        compare(named("calibrateBtn").visible, data.energy)
        for (const key of ["autoCorrThreshold", "autoCorrThresholdK", "autoCorrMinF0", "autoCorrMaxF0"])
            compare(named(key).visible, data.autocorrelation, key)
        compare(named("calibrateAutoCorrBtn").visible, data.second)
        // Never more than one "Calibrate" button.
        verify(!(named("calibrateBtn").visible && named("calibrateAutoCorrBtn").visible))
    }

    function test_autoStopOffGreys() {
        page().showAdvanced = true
        settings().vadMethod = 2
        const autoStop = named("autoStopRecording")
        autoStop.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        verify(!settings().autoStopRecording)
        verify(!settings().guidedModeEnabled)
        const greyed = ["guidedListenTimeoutMs", "guidedPrePlayListenDelayMs", "autoCalibrate", "vadMethod",
                        "minimumRecordLengthPercent", "vadThreshold", "autoCorrThreshold", "autoCorrMinF0", "autoCorrMaxF0"]
        for (const key of greyed) {
            const control = named(key)
            verify(!control.enabled, key + " greyed")
            verify(!rowOf(control).label.enabled, key + " label greyed")
        }
        for (const key of ["vadCalibrationDurationMs", "autoStopSilenceDuration"]) {
            verify(!named(key).enabled, key + " field greyed")
            verify(rowOf(named(key)).label.enabled, key + " label stays")
        }
        verify(named("autoCorrThresholdK").enabled)
        verify(rowOf(named("autoCorrThresholdK")).label.enabled)
        verify(!named("calibrateBtn").enabled)
        verify(!named("calibrateAutoCorrBtn").enabled)
        for (const key of ["guidedModeEnabled", "autoStopRecording", "showVadA", "playSignalBeforeRecording", "beepBeforeFreq",
                           "beepAfterDoubleAmplitude"])
            verify(named(key).enabled, key + " stays enabled")
        // Turning guided mode on brings the automatic stop back.
        named("guidedModeEnabled").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        verify(settings().autoStopRecording)
        verify(named("vadThreshold").enabled)
        verify(named("guidedListenTimeoutMs").enabled)
    }

    function test_basicView() {
        const shown = keyedControls(page(), []).filter(control => control.visible).map(control => control.key)
        compare(shown, ["language", "theme", "primaryColor", "showNavigationMenu", "fontSizeMultiplier", "tonalErrorPower",
                        "guidedModeEnabled", "autoStopRecording", "autoCalibrate", "playSignalBeforeRecording",
                        "playSignalAfterRecording"])
        verify(!named("calibrateBtn").visible)
        for (const card of ["pitchCard", "pitchLogCard", "umpCard", "amplitudeCard", "spectrumCard", "dpCard"])
            verify(!named(card).visible, card)
        verify(named("advancedToggle").visible)
        named("advancedSwitch").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        verify(page().showAdvanced)
        verify(named("languageTitle").visible)
        for (const card of ["pitchCard", "pitchLogCard", "umpCard", "amplitudeCard", "spectrumCard", "dpCard"])
            verify(named(card).visible, card)
    }

    function test_hiddenToggleTakesNoSpace() {
        const before = named("generalCard").y
        page().hideAdvancedToggle = true
        waitForRendering(window.contentItem)
        verify(!named("advancedToggle").visible)
        verify(named("generalCard").y < before)
    }

    function test_smoothingRows_data() {
        const rows = []
        const pitch = [[true, false, false], [true, false, false], [true, false, false], [true, true, false], [false, false, true]]
        const ump = [[false, false, false], [true, false, false], [true, false, false], [true, true, false], [false, false, true]]
        const amplitude = [[false, false], [true, false], [true, false], [true, true]]
        for (let method = 0; method < 5; ++method) {
            rows.push({ tag: "pitch " + method, key: "pitchSmoothing", method: method, expected: pitch[method],
                        rows: ["pitchSmoothingWindowSize", "pitchGaussianSmoothingSigma", "pitchSplineSmoothingPenalty"] })
            rows.push({ tag: "ump " + method, key: "umpSmoothing", method: method, expected: ump[method],
                        rows: ["umpSmoothingWindowSize", "umpGaussianSmoothingSigma", "umpSplineSmoothingPenalty"] })
        }
        for (let method = 0; method < 4; ++method)
            rows.push({ tag: "amplitude " + method, key: "amplitudeSmoothing", method: method, expected: amplitude[method],
                        rows: ["amplitudeSmoothingWindowSize", "amplitudeGaussianSmoothingSigma"] })
        return rows
    }

    function test_smoothingRows(data) {
        page().showAdvanced = true
        named(data.key).activated(data.method)
        compare(settings()[data.key], data.method)
        for (let i = 0; i < data.rows.length; ++i)
            compare(named(data.rows[i]).visible, data.expected[i], data.rows[i])
    }

    function test_binaryThresholdGreyedButShown() {
        page().showAdvanced = true
        settings().transformPitchLogThreshold = 0.25
        const field = named("transformPitchLogThreshold")
        verify(!field.enabled)
        compare(field.text, "0.25")
        named("transformPitchLogToBinary").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        verify(field.enabled)
    }

    function test_streamSwitchGreysCoefficient_data() {
        return [
            { tag: "pitch", use: "dpUsePitch", coef: "dpPitchCoef" },
            { tag: "pitch derivative", use: "dpUsePitchDerivative", coef: "dpPitchDerivativeCoef" },
            { tag: "pitch log", use: "dpUsePitchLog", coef: "dpPitchLogCoef" },
            { tag: "amplitude", use: "dpUseAmplitude", coef: "dpAmplitudeCoef" },
            { tag: "amplitude derivative", use: "dpUseAmplitudeDerivative", coef: "dpAmplitudeDerivativeCoef" },
            { tag: "spectrum", use: "dpUseSpectrum", coef: "dpSpectrumCoef" },
            { tag: "cepstrum", use: "dpUseCepstrum", coef: "dpCepstrumCoef" }
        ]
    }

    function test_streamSwitchGreysCoefficient(data) {
        page().showAdvanced = true
        // Some streams and the mask are off by default.
        settings()[data.use] = true
        settings().dpUsePitchLogAsMask = true
        settings()[data.coef] = 2.5
        const use = named(data.use)
        const coef = named(data.coef)
        const row = rowOf(coef)
        const coeffLabel = coef.parent.children[1]
        compare(coeffLabel.text, "Coeff.")
        verify(coef.enabled && coeffLabel.enabled)
        use.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        verify(!settings()[data.use])
        verify(!coef.enabled, "field greyed")
        verify(!coeffLabel.enabled, "Coeff. greyed")
        verify(use.enabled && row.label.enabled, "the stream's own label and switch stay")
        compare(coef.text, "2.5")
        compare(settings()[data.coef], 2.5, "the weight stays")
        const mask = named("dpUsePitchLogAsMask")
        compare(mask.enabled, data.use !== "dpUsePitchLog")
        compare(rowOf(mask).label.enabled, data.use !== "dpUsePitchLog")
        verify(mask.checked, "the mask keeps its state")
        for (const key of ["dpMatchCoef", "dpInsertionCoef", "dpDeletionCoef"])
            verify(named(key).enabled, key)
    }

    function test_dpFields_data() {
        return [
            { tag: "limit 0 switches the check off", key: "dtwDistanceLimit", text: "0", stored: 0 },
            { tag: "negative limit is below the range", key: "dtwDistanceLimit", text: "-1", stored: 10 },
            { tag: "limit 50,5", key: "dtwDistanceLimit", text: "50,5", stored: 50.5 },
            { tag: "weight within tolerance", key: "dpPitchCoef", text: "1.00005", stored: 1 },
            { tag: "negative weight is below the range", key: "dpMatchCoef", text: "-2", stored: 1 },
            { tag: "min F0 80,5", key: "minF0", text: "80,5", stored: 80.5 }
        ]
    }

    // The pitch range a fresh install searches: down to 60 Hz, so that a
    // bass's C2 is tracked, and up to 1000 Hz, so that sopranos' and
    // children's notes are not read an octave low.
    function test_pitchRangeDefaults() {
        page().showAdvanced = true
        compare(named("minF0").text, "60")
        compare(settings().minF0, 60)
        compare(named("maxF0").text, "1000")
        compare(settings().maxF0, 1000)
    }

    function test_dpFields(data) {
        page().showAdvanced = true
        typeAndLeave(named(data.key), data.text)
        compare(settings()[data.key], data.stored)
        compare(named(data.key).text, String(data.stored))
    }

    // A visit by keyboard to every control of the advanced view writes nothing.
    function test_tabbingLeavesTheFileUntouched() {
        page().showAdvanced = true
        settings().vadMethod = 2
        settings().autoCorrThreshold = 0.3456
        settings().vadThreshold = 12345.678
        settings().minimumRecordLengthPercent = 0.333
        settings().beepBeforeAmplitude = 0.4444
        settings().tonalErrorPower = 2.00004
        // Every stream on, so that every weight field can be reached.
        for (const key of ["dpUsePitchDerivative", "dpUseAmplitude", "dpUseAmplitudeDerivative", "dpUseSpectrum"])
            settings()[key] = true
        waitForRendering(window.contentItem)
        const before = testData.readFile("settings.ini")
        verify(before.length > 0)
        const fields = keyedControls(page(), []).filter(control => control.visible && control.enabled
                                                         && control.shownText !== undefined)
        verify(fields.length > 40, "fields: " + fields.length)
        const reached = {}
        named("advancedSwitch").forceActiveFocus(Qt.TabFocusReason)
        for (let i = 0; i < 200; ++i) {
            keyClick(Qt.Key_Tab)
            const focused = window.activeFocusItem
            if (focused && focused.key !== undefined)
                reached[focused.key] = true
        }
        for (const field of fields)
            verify(reached[field.key], field.key + " reached")
        leave()
        compare(testData.readFile("settings.ini"), before)
        compare(settings().autoCorrThreshold, 0.3456)
        compare(settings().minimumRecordLengthPercent, 0.333)
    }

    function test_focusScrollsIntoView() {
        page().showAdvanced = true
        waitForRendering(window.contentItem)
        const field = named("dpDeletionCoef")
        field.forceActiveFocus(Qt.TabFocusReason)
        const top = field.mapToItem(window.contentItem, 0, 0).y
        verify(top >= 0 && top + field.height <= window.contentItem.height, "shown at " + top)
    }

    function test_scrollBarFollowsNavigationMenu() {
        const view = named("settingsScrollView")
        compare(view.ScrollBar.vertical.policy, ScrollBar.AlwaysOn)
        settings().showNavigationMenu = true
        compare(view.ScrollBar.vertical.policy, ScrollBar.AsNeeded)
    }

    // Without a window the page still builds, shows the fallbacks and changes nothing.
    function test_withoutSettingsObject() {
        const holder = createTemporaryObject(bareComponent, root)
        const bare = holder.page
        compare(bare.settingsApi, null)
        const find = name => findChild(holder.contentItem, name)
        compare(find("tonalErrorPower").text, "3")
        compare(find("dtwDistanceLimit").text, "10")
        compare(find("vadThreshold").text, "20.0")
        compare(find("autoCorrThresholdK").text, "1.00")
        compare(find("dpPitchCoef").text, "")
        verify(find("showDtwAlignment").checked)
        verify(!find("dpUsePitch").checked)
        verify(!find("dpPitchCoef").enabled)
        verify(find("dpMatchCoef").enabled)
        verify(!find("dpUsePitchLogAsMask").enabled)
        verify(find("guidedModeEnabled").checked)
        verify(!find("autoCalibrate").enabled, "rows enabled by auto stop are greyed")
        verify(find("autoCorrThresholdK").enabled)
        verify(find("calibrateBtn").visible, "first Calibrate")
        verify(find("calibrateAutoCorrBtn").visible, "second Calibrate")
        verify(find("vadThreshold").visible && find("autoCorrThreshold").visible)
        verify(!find("pitchSmoothingWindowSize").visible, "rows with a method condition hide")
        compare(find("language").currentIndex, 0)
        compare(find("theme").displayText, find("theme").model[0].name)
        const field = find("tonalErrorPower")
        field.forceActiveFocus()
        field.text = "7"
        field.editingFinished()
        find("showDtwAlignment").toggle()
        find("showDtwAlignment").toggled()
        verify(find("showDtwAlignment").checked, "nothing stored to change")
    }

    // The style would write every button's text in capitals.
    function test_buttonsKeepMixedCase() {
        page().showAdvanced = true
        const dialog = page().confirmationDialog
        const buttons = [named("deleteUserDataButton"), named("calibrateBtn"),
                         findChild(dialog.footer, "yesButton"), findChild(dialog.footer, "noButton")]
        for (const button of buttons)
            compare(button.font.capitalization, Font.MixedCase, button.objectName)
        compare(named("deleteUserDataButton").text, "Delete user data")
    }

    // A stream's switch and its weight field are two controls with two names.
    function test_streamControlsHaveDistinctNames_data() {
        return [
            { tag: "pitch", use: "dpUsePitch", weight: "dpPitchCoef", useName: "Use Pitch", weightName: "Pitch weight" },
            { tag: "amplitude derivative", use: "dpUseAmplitudeDerivative", weight: "dpAmplitudeDerivativeCoef",
              useName: "Use Amp Derivative", weightName: "Amp Derivative weight" },
            { tag: "cepstrum", use: "dpUseCepstrum", weight: "dpCepstrumCoef", useName: "Use Cepstrum", weightName: "Cepstrum weight" }
        ]
    }

    function test_streamControlsHaveDistinctNames(data) {
        page().showAdvanced = true
        compare(named(data.use).Accessible.name, data.useName)
        compare(named(data.weight).Accessible.name, data.weightName)
        // The weight counts only while the stream is used.
        settings()[data.use] = false
        verify(!named(data.weight).enabled)
        settings()[data.use] = true
        verify(named(data.weight).enabled)
    }
}
