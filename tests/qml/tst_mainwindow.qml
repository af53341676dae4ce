import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import by.tarvik.desktop
import tarvik

// The application window: size, start-up log, theme resolution, the
// singletons it feeds, navigation over the page stack, the bars and the
// drawer. Runs on listed offscreen screens (see CMakeLists.txt).
TestCase {
    id: root

    name: "MainWindow"
    when: windowShown

    property var window: null

    LibraryFixture {
        id: libraryFixture
    }

    function createWindow(settings) {
        const component = Qt.createComponent("qrc:/qt/qml/tarvik/ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        const created = component.createObject(null)
        verify(created !== null)
        window = created
        // Texts are compared in English; the stored default is Russian.
        window.settingsApi.language = "en"
        if (settings) {
            for (const key in settings)
                window.settingsApi[key] = settings[key]
        }
        waitForRendering(window.contentItem)
        return created
    }

    function stackView() { return named("stackView") }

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

    // The platform applies a new size on a later turn of the event loop.
    function resize(width) {
        window.width = width
        tryCompare(window.contentItem, "width", width, 3000)
    }

    function settle() {
        tryCompare(stackView(), "busy", false, 3000)
    }

    function init() {
        DesktopScheme.overrideScheme = DesktopScheme.Light
    }

    function cleanup() {
        if (window) {
            window.settingsApi.theme = "system"
            window.settingsApi.autoCalibrate = true
            window.settingsApi.showNavigationMenu = false
            window.settingsApi.fontSizeMultiplier = 1.0
            window.settingsApi.primaryColor = "blue"
            window.settingsApi.guidedModeEnabled = true
            window.destroy()
            window = null
        }
        DesktopScheme.overrideScheme = DesktopScheme.Unknown
        AppContext.missingMicrophoneReported = false
        wait(0)
    }

    function test_sizeAndStartUpLines_data() {
        return [
            { tag: "1920x1040", width: 1920, height: 1040, windowWidth: 633, windowHeight: 940, factor: "0.989" },
            { tag: "2560x1400", width: 2560, height: 1400, windowWidth: 640, windowHeight: 950, factor: "1.000" }
        ]
    }

    function test_sizeAndStartUpLines(data) {
        const screen = Qt.application.screens[0]
        if (screen.desktopAvailableWidth !== data.width || screen.desktopAvailableHeight !== data.height)
            skip("runs on the " + data.tag + " screen only")
        const before = testLog.lines().length
        createWindow()
        compare(window.width, data.windowWidth)
        compare(window.height, data.windowHeight)
        const lines = testLog.lines().slice(before)
        const expected = [
            "Main window initialized",
            "Initial theme: 0",
            "Screen: " + data.width + "x" + data.height + "  scaleFactor: " + data.factor,
            "SafeArea: top=0 bottom=0 left=0 right=0"
        ]
        let from = 0
        for (const text of expected) {
            const at = lines.findIndex((line, index) => index >= from && line.indexOf(text) >= 0)
            verify(at >= 0, "missing or out of order: " + text + "\n" + lines.join("\n"))
            from = at + 1
        }
    }

    function test_theme_data() {
        return [
            { tag: "dark", stored: "dark", desktop: DesktopScheme.Light, dark: true },
            { tag: "light, dark desktop", stored: "light", desktop: DesktopScheme.Dark, dark: false },
            { tag: "system, dark desktop", stored: "system", desktop: DesktopScheme.Dark, dark: true },
            { tag: "system, light desktop", stored: "system", desktop: DesktopScheme.Light, dark: false },
            { tag: "Dark follows the desktop", stored: "Dark", desktop: DesktopScheme.Light, dark: false },
            { tag: "empty follows the desktop", stored: "", desktop: DesktopScheme.Dark, dark: true }
        ]
    }

    function test_theme(data) {
        DesktopScheme.overrideScheme = data.desktop
        createWindow({ theme: data.stored })
        const mode = data.dark ? Material.Dark : Material.Light
        compare(window.theme, mode)
        compare(window.Material.theme, mode)
        compare(named("titleLabel").Material.theme, mode)
        verify(Qt.colorEqual(window.Material.background, Theme.background(mode)))
    }

    function test_systemThemeFollowsTheDesktopLive() {
        DesktopScheme.overrideScheme = DesktopScheme.Dark
        createWindow({ theme: "system" })
        compare(window.theme, Material.Dark)
        DesktopScheme.overrideScheme = DesktopScheme.Light
        compare(window.theme, Material.Light)
    }

    function test_settingsReachTheSingletons() {
        createWindow()
        const title = named("titleLabel")
        window.settingsApi.fontSizeMultiplier = 1.5
        compare(AppScale.fontScale, 1.5)
        compare(title.font.pixelSize, AppScale.fs(window.width / AppScale.factor < 400 ? 18 : 20))
        window.settingsApi.primaryColor = "green"
        compare(Theme.primaryColorName, "green")
        verify(Qt.colorEqual(window.Material.primary, Theme.primary(window.theme)))
        verify(Qt.colorEqual(window.Material.primary, Theme.palettes["green"]["light"]["primary"]))
        compare(AppScale.windowWidth, window.width / AppScale.factor)
        compare(AppScale.viewWidth, stackView().width)
        compare(AppScale.viewHeight, stackView().height)
    }

    function test_navigationWithoutCalibration() {
        createWindow({ autoCalibrate: false })
        const view = stackView()
        compare(view.depth, 1)
        compare(window.currentSection, "home")
        window.navigateTo("home")
        compare(view.depth, 1)
        window.navigateTo("library")
        settle()
        compare(view.depth, 2)
        compare(window.currentSection, "library")
        compare(view.currentItem.title, "Lesson library")
        // Deeper in the library: the practice page.
        view.push(Qt.createComponent("qrc:/qt/qml/tarvik/ui/pages/TrainingPage.qml"),
                  { referenceFilePath: "/data/patterns/x/01 (Scale up).wav" })
        settle()
        compare(view.depth, 3)
        compare(window.currentSection, "library")
        verify(window.trainingPageActive)
        compare(view.currentItem.title, "Scale up")
        window.navigateTo("library")
        settle()
        compare(view.depth, 2, "the tab returns to its first page")
        compare(window.currentSection, "library")
        window.navigateTo("settings")
        settle()
        compare(view.depth, 2)
        compare(window.currentSection, "settings")
        named("backButton").clicked()
        settle()
        compare(view.depth, 1)
        compare(window.currentSection, "home")
        window.navigateTo("nowhere")
        compare(view.depth, 1)
    }

    function test_informationPages() {
        createWindow({ autoCalibrate: false })
        const view = stackView()
        window.openPage("pages/UserGuidePage")
        settle()
        compare(view.depth, 2)
        compare(window.currentSection, "")
        verify(named("drawerUserGuide").highlighted)
        verify(!named("drawer_home").highlighted)
        window.navigateTo("records")
        settle()
        window.openPage("pages/UserGuidePage")
        settle()
        compare(view.depth, 3)
        compare(window.currentSection, "records")
        verify(named("drawer_records").highlighted)
        verify(named("drawerUserGuide").highlighted)
        window.openPage("pages/UserGuidePage")
        settle()
        compare(view.depth, 4, "the same page again is another copy")
        window.navigateTo("records")
        settle()
        compare(view.depth, 2)
        compare(view.currentItem.title, "My recordings")
    }

    function test_calibrationBeforeTheLibrary() {
        createWindow({ autoCalibrate: true })
        const view = stackView()
        window.navigateTo("library")
        compare(view.depth, 1, "the library waits for the calibration")
        compare(window.pendingDestination, "library")
        window.navigateTo("library")
        window.navigateTo("library")
        compare(window.pendingDestination, "library")
        tryCompare(window, "pendingDestination", "", 5000)
        settle()
        compare(view.depth, 2)
        compare(window.currentSection, "library")
        // Already in the library: no calibration.
        window.navigateTo("library")
        compare(window.pendingDestination, "")
        compare(view.depth, 2)
    }

    // Without a microphone the first entry into the library tells so and
    // goes on when the message has shown its 2.5 s (or at once on OK);
    // later entries do not wait. Judged by what closes the message, not by
    // the clock alone: a loaded machine stretches every wait.
    function test_libraryWithoutMicrophone_data() {
        return [ { tag: "closes by itself", ok: false }, { tag: "OK", ok: true } ]
    }

    function test_libraryWithoutMicrophone(data) {
        createWindow({ autoCalibrate: true })
        for (const audio of fakes.audio)
            audio.fakeMicrophoneMissing = true
        const view = stackView()
        const dialog = findChild(window, "vadCalibrationDialog")
        compare(dialog.failureDisplayMs, 2500)
        // With OK to press, only OK may end the message.
        if (data.ok)
            dialog.failureDisplayMs = 600000
        const started = Date.now()
        window.navigateTo("library")
        compare(view.depth, 1, "the library waits for the message")
        if (data.ok) {
            const ok = findChild(dialog.contentItem, "okButton")
            tryVerify(() => ok.activeFocus, 10000)
            keyClick(Qt.Key_Return)
        }
        tryCompare(window, "pendingDestination", "", 20000)
        if (!data.ok)
            verify(Date.now() - started >= 0.9 * dialog.failureDisplayMs, "shown for its time, not cut short")
        settle()
        compare(window.currentSection, "library")

        window.navigateTo("home")
        settle()
        tryCompare(dialog, "visible", false, 10000)
        // A second message would now hold the library far longer than this wait.
        dialog.failureDisplayMs = 600000
        window.navigateTo("library")
        tryCompare(window, "pendingDestination", "", 20000)
        settle()
        compare(window.currentSection, "library")
    }

    // Only a page of the contract counts as the practice page, and only
    // when it says so; the commands reach its overrides.
    function test_trainingPageIsRecognised_data() {
        return [
            { tag: "practice page", source: "import tarvik; AppPage { isTrainingPage: true }", active: true },
            { tag: "other page", source: "import tarvik; AppPage { }", active: false },
            { tag: "outside the contract", source: "import QtQuick.Controls; Page { property bool isTrainingPage: true }",
              active: false }
        ]
    }

    function test_trainingPageIsRecognised(data) {
        createWindow({ autoCalibrate: false })
        const view = stackView()
        const page = Qt.createQmlObject(data.source, root)
        view.push(page)
        settle()
        compare(window.trainingPageActive, data.active)
        compare(named("advancedButton").visible, data.active)
        view.pop()
        settle()
        page.destroy()
    }

    function test_commandsReachThePracticePage() {
        createWindow({ autoCalibrate: false })
        const view = stackView()
        const page = Qt.createQmlObject("import tarvik; AppPage { isTrainingPage: true; property var calls: []; "
                                        + "function openTestFile() { calls = calls.concat(['open']) } "
                                        + "function openAdvancedTemplatePage() { calls = calls.concat(['advanced']) } }", root)
        view.push(page)
        settle()
        window.openTestFile()
        window.openAdvanced()
        compare(page.calls, ["open", "advanced"])
        view.pop()
        settle()
        page.destroy()
    }

    function test_railAndBottomBar() {
        createWindow()
        const rail = named("navigationRail")
        resize(Math.ceil(720 * AppScale.factor))
        verify(AppScale.windowWidth >= 720)
        verify(rail.visible)
        compare(rail.width, 88)
        verify(!window.showBottomBar)
        window.settingsApi.showNavigationMenu = true
        verify(!window.showBottomBar, "never with the rail")
        resize(Math.ceil(720 * AppScale.factor) - 1)
        verify(AppScale.windowWidth < 720)
        verify(!rail.visible)
        compare(rail.width, 0)
        verify(window.showBottomBar)
        verify(named("bar_home").visible)
        window.settingsApi.showNavigationMenu = false
        verify(!window.showBottomBar)
        verify(!named("bar_home").visible)
    }

    // A new language used to rebuild the navigation items under the layouts,
    // and the next resize read the destroyed ones and crashed.
    function test_newLanguageThenResize() {
        createWindow({ "showNavigationMenu": true })
        resize(Math.ceil(720 * AppScale.factor))
        const railItem = named("rail_library")
        const drawerItem = named("drawer_library")
        compare(railItem.text, "Library")
        window.settingsApi.language = "ru"
        compare(named("rail_library"), railItem, "the same item, retranslated in place")
        compare(named("drawer_library"), drawerItem)
        verify(railItem.text !== "Library")
        resize(Math.ceil(720 * AppScale.factor) - 1)
        verify(named("bar_library").visible)
        window.settingsApi.language = "en"
        resize(Math.ceil(720 * AppScale.factor))
        compare(named("rail_library").text, "Library")
        compare(named("bar_library").text, "Library")
    }

    function test_leadingButton_data() {
        return [
            { tag: "depth 1, no rail", depth: 1, rail: false, back: false, menu: true },
            { tag: "depth 1, rail", depth: 1, rail: true, back: false, menu: false },
            { tag: "depth 2, no rail", depth: 2, rail: false, back: true, menu: false },
            { tag: "depth 2, rail", depth: 2, rail: true, back: true, menu: false }
        ]
    }

    function test_leadingButton(data) {
        createWindow({ autoCalibrate: false })
        resize(data.rail ? Math.ceil(760 * AppScale.factor) : Math.floor(600 * AppScale.factor))
        if (data.depth > 1) {
            window.navigateTo("settings")
            settle()
        }
        compare(named("backButton").visible, data.back)
        compare(named("menuButton").visible, data.menu)
        compare(AppScale.useNavigationRail, data.rail)
    }

    function test_titleFallback() {
        createWindow()
        const view = stackView()
        const title = named("titleLabel")
        compare(title.text, "Practice studio")
        const page = Qt.createQmlObject("import QtQuick.Controls; Page { }", root)
        view.push(page)
        settle()
        compare(title.text, "Solvane")
        page.title = "Later"
        compare(title.text, "Later")
        view.pop()
        settle()
        page.destroy()
    }

    function test_drawerWidth_data() {
        return [
            { tag: "1000 wide", width: 1000, factor: 1, drawer: 320 },
            { tag: "300 wide", width: 300, factor: 1, drawer: 255 }
        ]
    }

    function test_drawerWidth(data) {
        createWindow()
        if (Math.abs(AppScale.factor - data.factor) > 1e-9)
            skip("needs the factor " + data.factor)
        resize(data.width)
        compare(named("drawerScroll").width, data.drawer)
    }

    function test_drawerContents() {
        DesktopScheme.overrideScheme = DesktopScheme.Dark
        createWindow({ theme: "system", autoCalibrate: false })
        compare(named("versionLabel").text, "Version 0.1.0")
        verify(named("drawer_home").highlighted)
        verify(!named("drawer_library").highlighted)
        verify(!named("drawerAdvanced").visible)
        drawer().open()
        tryCompare(drawer(), "position", 1.0, 3000)
        const dark = named("darkModeSwitch")
        verify(dark.checked)
        mouseClick(dark)
        compare(window.settingsApi.theme, "light")
        compare(window.theme, Material.Light)
        verify(!dark.checked)
        DesktopScheme.overrideScheme = DesktopScheme.Dark
        compare(window.theme, Material.Light, "no longer follows the desktop")
        mouseClick(dark)
        compare(window.settingsApi.theme, "dark")
        verify(dark.checked)
    }

    property FontMetrics wordMetrics: FontMetrics {}

    // A plain text that wraps, one of whose words is wider than the text's
    // own width: drawn broken inside ("Конфиденциально|сть"). A text that
    // fits its size to its box is judged at the size it is drawn.
    function brokenWord(item) {
        if (typeof item.text !== "string" || item.text === "" || item.wrapMode === undefined
                || item.wrapMode === Text.NoWrap || item.textFormat === Text.MarkdownText
                || item.textFormat === Text.RichText || item.width <= 0)
            return ""
        if (item.fontSizeMode !== undefined && item.fontSizeMode !== Text.FixedSize)
            return ""
        wordMetrics.font = item.font
        const room = item.width - (item.leftPadding || 0) - (item.rightPadding || 0) + 0.5
        for (const word of item.text.split(/\s+/)) {
            if (wordMetrics.advanceWidth(word) > room)
                return word
        }
        return ""
    }

    // Texts cut short (elided) or with a word broken inside, below an item,
    // as paths for the message.
    function cutTexts(item, path, found) {
        if (!item || !item.visible)
            return found
        const name = (item.objectName ? item.objectName + " " : "") + JSON.stringify(item.text)
        if (item.truncated === true)
            found.push(path + ": " + name)
        const broken = brokenWord(item)
        if (broken !== "")
            found.push(path + ": " + name + " breaks " + JSON.stringify(broken))
        for (let i = 0; i < item.children.length; ++i)
            cutTexts(item.children[i], path, found)
        return found
    }

    // At the largest font, and at 1.3 in a 400 x 800 window, no label is
    // cut and no word broken inside, narrow or wide, in either language: the
    // chrome, the drawer, home, settings (basic and advanced), the library
    // down to a lesson practised with a take, and the recordings.
    function test_largeFontCutsNoLabel_data() {
        const rows = []
        for (const language of ["en", "ru"]) {
            rows.push({ tag: "compact, bottom bar, " + language, width: 360, height: 640, bar: true, language: language },
                      { tag: "400 x 800, 1.3, " + language, width: 400, height: 800, bar: true, language: language,
                        scale: 1.3 },
                      { tag: "400 x 800, " + language, width: 400, height: 800, bar: true, language: language },
                      { tag: "normal, " + language, width: 640, bar: false, language: language },
                      { tag: "wide, rail, " + language, width: 1280, bar: false, language: language })
        }
        return rows
    }

    // Every cut text of the walk is listed at its end, not just the first.
    property var cutOnWalk: []

    function collectCuts(item, where) {
        waitForRendering(window.contentItem)
        cutOnWalk = cutOnWalk.concat(cutTexts(item, where, []))
    }

    function pushPage(url, properties) {
        const page = stackView().push(url, properties || {})
        verify(page, url)
        settle()
        return page
    }

    function test_largeFontCutsNoLabel(data) {
        const lesson = "data/patterns/Intervals and scales/(Rising line) 4 - Do, Re, Mi, Fa.wav"
        const take = "data/records/2026-01-02_18-04-11.wav"
        libraryFixture.reset()
        libraryFixture.lay(["data/patterns/Warm-ups for the morning/Humming 1.wav"])
        verify(testData.writeLesson(lesson))
        verify(testData.writeTake(take, 30, 1.05))
        libraryFixture.store.registerResult(testData.path(lesson), 71.3, 11.6)

        cutOnWalk = []
        createWindow({ fontSizeMultiplier: data.scale || 1.6, autoCalibrate: false, showNavigationMenu: data.bar })
        window.settingsApi.language = data.language
        // Sizes in design pixels, as the pictures have them.
        if (data.height)
            window.height = Math.round(data.height * AppScale.factor)
        resize(Math.round(data.width * AppScale.factor))
        for (const destination of ["home", "settings"]) {
            window.navigateTo(destination)
            settle()
            collectCuts(window.contentItem, destination)
            if (destination === "home")
                compare(findChild(findChild(stackView().currentItem, "startButton"), "caption").lineCount, 1,
                        "the call to action on one line")
        }
        findChild(stackView().currentItem, "advancedSwitch").checked = true
        findChild(stackView().currentItem, "advancedSwitch").userToggled()
        collectCuts(window.contentItem, "advanced settings")
        drawer().open()
        tryCompare(drawer(), "position", 1.0, 3000)
        collectCuts(drawer().contentItem, "drawer")
        // The dark-mode label keeps clear of its switch.
        const darkLabel = named("darkModeLabel")
        const darkSwitch = named("darkModeSwitch")
        verify(darkLabel.contentWidth <= darkLabel.width + 0.5, `${darkLabel.contentWidth} > ${darkLabel.width}`)
        verify(darkLabel.mapToItem(null, darkLabel.width, 0).x <= darkSwitch.mapToItem(null, 0, 0).x + 0.5,
               "the label ends before the switch")
        drawer().close()
        tryCompare(drawer(), "visible", false, 3000)

        window.navigateTo("library")
        settle()
        collectCuts(window.contentItem, "library")
        const categories = stackView().currentItem
        if (!categories.twoPane) {
            categories.openCategory("Intervals and scales")
            settle()
            collectCuts(window.contentItem, "lessons")
        }
        const practice = pushPage("qrc:/qt/qml/tarvik/ui/pages/TrainingPage.qml",
                                  { referenceFilePath: testData.path(lesson) })
        tryVerify(() => practice.referencePitchData.length > 0, 5000)
        collectCuts(window.contentItem, "practice")
        practice.updateUserUMP(testData.path(take), false)
        tryVerify(() => practice.userFilePath.length > 0, 5000)
        collectCuts(window.contentItem, "practice with a take")
        compare(findChild(practice, "pageScroll").ScrollBar.vertical.policy, ScrollBar.AlwaysOff,
                "no scroll bar over a page that fits")
        // The footer on the first screen, with a take and paused after it.
        const pause = findChild(practice, "pauseVadButton")
        for (const paused of [false, true]) {
            if (paused) {
                // The pause button belongs to the automatic mode.
                window.settingsApi.guidedModeEnabled = false
                tryVerify(() => pause.visible)
                // Clicked where it is once the page is laid out again.
                waitForRendering(window.contentItem)
                mouseClick(pause)
                verify(practice._isVadPaused)
                collectCuts(window.contentItem, "practice paused")
            }
            for (const name of ["playReferenceBtn", "playUserBtn", "pauseVadButton"]) {
                const button = findChild(practice, name)
                if (button.visible) {
                    const bottom = button.mapToItem(stackView(), 0, button.height).y
                    verify(bottom <= stackView().height,
                           `${name} ends at ${bottom} below ${stackView().height}${paused ? ", paused" : ""}`)
                }
            }
        }
        pushPage("qrc:/qt/qml/tarvik/ui/pages/TemplatesPage.qml")
        collectCuts(window.contentItem, "reference samples")

        window.navigateTo("records")
        settle()
        collectCuts(window.contentItem, "recordings")
        pushPage("qrc:/qt/qml/tarvik/ui/pages/RecordingPage.qml")
        collectCuts(window.contentItem, "free recording")
        libraryFixture.reset()
        compare(cutOnWalk, [])
    }

    // A control's tool tip (one shared popup) follows a live change of the
    // font size like every other text.
    function test_toolTipFollowsTheFontScale() {
        createWindow({ autoCalibrate: false })
        const button = named("menuButton")
        verify(button.visible)
        mouseMove(button, button.width / 2, button.height / 2)
        const tip = button.ToolTip.toolTip
        tryCompare(tip, "visible", true, 3000)
        compare(tip.text, "Menu")
        compare(tip.contentItem.font.pixelSize, 14)
        const height = tip.implicitHeight
        window.settingsApi.fontSizeMultiplier = 1.6
        compare(tip.contentItem.font.pixelSize, 22)
        verify(tip.implicitHeight > height)
        mouseMove(window.contentItem, 1, window.height - 1)
        tryCompare(tip, "visible", false, 3000)
    }

    // Behind the drawer the window darkens to black at 32-50 % in both
    // modes (the style's own dim brightens a dark window).
    function test_drawerScrimDarkens_data() {
        return [
            { tag: "light", theme: "light" },
            { tag: "dark", theme: "dark" }
        ]
    }

    function test_drawerScrimDarkens(data) {
        createWindow({ theme: data.theme, autoCalibrate: false })
        const x = window.width - 4
        const y = window.height - 4
        const before = grabImage(window.contentItem)
        drawer().open()
        tryCompare(drawer(), "position", 1.0, 3000)
        waitForRendering(window.contentItem)
        const after = grabImage(window.contentItem)
        for (const channel of ["red", "green", "blue"]) {
            const was = before[channel](x, y)
            const now = after[channel](x, y)
            verify(now <= was * 0.68 + 1 && now >= was * 0.5 - 1, channel + " " + was + " -> " + now)
        }
    }

    // Keys only, never a forced focus: an entry that Tab cannot reach fails.
    function tabTo(objectName) {
        for (let i = 0; i < 300; ++i) {
            const item = window.activeFocusItem
            if (item && item.objectName === objectName)
                return item
            keyClick(Qt.Key_Tab)
        }
        fail(objectName + " is not reached by Tab")
        return null
    }

    // From anywhere: Back to the home page, Tab to the menu button, Space.
    function openDrawerByKeys(rail) {
        if (stackView().depth > 1) {
            tabTo("backButton")
            keyClick(Qt.Key_Return)
            settle()
        }
        tabTo(rail ? "railMenuButton" : "menuButton")
        keyClick(Qt.Key_Space)
        tryCompare(drawer(), "opened", true, 3000)
        const first = window.activeFocusItem
        compare(first ? first.objectName : "", "drawer_home", "the drawer starts on its first entry")
        verify(first.visualFocus)
    }

    function test_keyboardWalk_data() {
        return [
            { tag: "compact", width: 360, rail: false },
            { tag: "normal", width: 640, rail: false },
            { tag: "wide", width: 900, rail: true }
        ]
    }

    // Every destination and information page with the keyboard alone, at
    // each width; with the navigation menu off (the default) the drawer is
    // the only road below the rail's width.
    function test_keyboardWalk(data) {
        createWindow({ autoCalibrate: false })
        resize(data.rail ? Math.ceil(data.width * AppScale.factor) : Math.floor(data.width * AppScale.factor))
        compare(AppScale.useNavigationRail, data.rail)
        verify(!window.showBottomBar)
        const walk = [
            { entry: "drawer_library", section: "library", title: "Lesson library" },
            { entry: "drawer_records", section: "records", title: "My recordings" },
            { entry: "drawer_settings", section: "settings", title: "Settings" },
            { entry: "drawerUserGuide", section: "", title: "User Guide" },
            { entry: "drawerPrivacyPolicy", section: "", title: "Privacy Policy" },
            { entry: "drawerLicenses", section: "", title: "Open-source licences" },
            { entry: "drawer_home", section: "home", title: "Practice studio" }
        ]
        for (const step of walk) {
            openDrawerByKeys(data.rail)
            tabTo(step.entry)
            keyClick(Qt.Key_Return)
            settle()
            tryCompare(drawer(), "visible", false, 3000)
            compare(window.currentSection, step.section, step.entry)
            compare(named("titleLabel").text, step.title)
            // The focus is back on the menu button, or on Back where
            // navigation has hidden it: shown, ready for the next step.
            const focus = window.activeFocusItem
            verify(focus && focus.visualFocus, step.entry + ": focus is lost after the drawer")
            compare(focus.objectName, data.rail ? "railMenuButton" : (stackView().depth > 1 ? "backButton" : "menuButton"))
        }

        // Escape closes the drawer and gives the focus back to its button.
        openDrawerByKeys(data.rail)
        keyClick(Qt.Key_Escape)
        tryCompare(drawer(), "visible", false, 3000)
        compare(window.activeFocusItem.objectName, data.rail ? "railMenuButton" : "menuButton")
        verify(window.activeFocusItem.visualFocus)

        if (data.rail) {
            for (const id of ["library", "records", "settings", "home"]) {
                tabTo("rail_" + id)
                keyClick(Qt.Key_Space)
                settle()
                compare(window.currentSection, id)
            }
        }
    }

    // A drawer opened by the mouse takes no focus of its own making.
    function test_drawerOpenedByMouse() {
        createWindow({ autoCalibrate: false })
        resize(Math.floor(640 * AppScale.factor))
        mouseClick(named("menuButton"))
        tryCompare(drawer(), "opened", true, 3000)
        const focus = window.activeFocusItem
        verify(!focus || !focus.visualFocus, "no ring after a click")
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem.objectName, "drawer_home", "Tab starts at the first entry")
        keyClick(Qt.Key_Escape)
        tryCompare(drawer(), "visible", false, 3000)
        compare(window.activeFocusItem.objectName, "menuButton", "keys were used: the focus comes back")
    }

    // The rail's items and buttons are Tab stops, worked by Return and Space.
    function test_keyboardReachesTheNavigation() {
        createWindow({ autoCalibrate: false })
        resize(Math.ceil(760 * AppScale.factor))
        tabTo("railMenuButton")
        const reached = []
        for (let i = 0; i < 20; ++i) {
            reached.push(window.activeFocusItem ? window.activeFocusItem.objectName : "")
            keyClick(Qt.Key_Tab)
        }
        for (const name of ["railMenuButton", "rail_home", "rail_library", "rail_records", "rail_settings", "themeToggle"])
            verify(reached.indexOf(name) >= 0, name + " not reached: " + reached.join(","))
        tabTo("rail_settings")
        keyClick(Qt.Key_Return)
        settle()
        compare(window.currentSection, "settings")
        tabTo("rail_records")
        keyClick(Qt.Key_Space)
        settle()
        compare(window.currentSection, "records")
        tabTo("backButton")
        keyClick(Qt.Key_Return)
        settle()
        compare(window.currentSection, "home")
    }

    // The drawer's switch answers Return as well as Space, and the drawer stays.
    function test_drawerSwitchByKeys() {
        createWindow({ autoCalibrate: false, theme: "light" })
        openDrawerByKeys(false)
        tabTo("darkModeSwitch")
        keyClick(Qt.Key_Return)
        compare(window.settingsApi.theme, "dark")
        verify(named("darkModeSwitch").checked)
        keyClick(Qt.Key_Space)
        compare(window.settingsApi.theme, "light")
        verify(!named("darkModeSwitch").checked)
        verify(drawer().opened)
    }
}
