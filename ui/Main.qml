pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The application's window: the contract of AppWindow (settings, mode,
// singletons), the scaled chrome around one page stack, and the navigation
// that AppWindow leaves to it.
AppWindow {
    id: window

    readonly property var destinations: [
        { id: "home", text: qsTr("Home"), icon: Icons.faHouse, page: "" },
        { id: "library", text: qsTr("Library"), icon: Icons.faMusic, page: "pages/TemplateCategoriesPage" },
        { id: "records", text: qsTr("Recordings"), icon: Icons.faMicrophoneLines, page: "pages/RecordsPage" },
        { id: "settings", text: qsTr("Settings"), icon: Icons.faGear, page: "pages/SettingsPage" }
    ]
    readonly property string currentSection: sectionOf(stackView.depth, stackView.currentItem)
    property string pendingDestination: ""
    readonly property bool trainingPageActive: {
        const page = stackView.currentItem as AppPage
        return page ? page.isTrainingPage : false
    }
    readonly property bool showBottomBar: !AppScale.useNavigationRail && window.settingsApi.showNavigationMenu

    width: Math.trunc(AppScale.designWidth * AppScale.factor)
    height: Math.trunc(AppScale.designHeight * AppScale.factor)
    visible: true
    title: qsTr("Solvane")
    pageArea: stackView
    scaleFactor: AppScale.factor

    // The section is named by the page right above Home; the arguments are
    // what makes a binding over this function follow the stack.
    function sectionOf(depth, currentItem) {
        if (depth <= 1)
            return "home"
        const page = stackView.get(1, StackView.DontLoad) as AppPage
        return page ? page.navId : ""
    }

    // A string, not a url value: the stack only resolves strings as files,
    // against this file's folder.
    function pageUrl(page) {
        return page + ".qml"
    }

    function navigateTo(destinationId: string) {
        drawer.close()
        if (destinationId === "library" && currentSection !== "library" && window.settingsApi.autoCalibrate) {
            // A request made while the dialog shows is dropped.
            if (!vadCalibrationDialog.visible) {
                pendingDestination = destinationId
                vadCalibrationDialog.open()
            }
            return
        }
        showDestination(destinationId)
    }

    function showDestination(destinationId) {
        if (destinationId === currentSection) {
            const firstIndex = Math.min(1, stackView.depth - 1)
            const first = stackView.get(firstIndex, StackView.DontLoad)
            if (first && first !== stackView.currentItem)
                leavePages(firstIndex + 1, () => stackView.pop(first))
            return
        }
        const destination = destinations.find(entry => entry.id === destinationId)
        if (!destination)
            return
        leavePages(1, () => {
            if (stackView.depth > 1)
                stackView.pop(stackView.get(0), StackView.Immediate)
            if (destination.page.length > 0)
                stackView.push(pageUrl(destination.page))
        })
    }

    function openPage(page: string) {
        drawer.close()
        stackView.push(pageUrl(page))
    }

    function openAdvanced() {
        drawer.close()
        const page = stackView.currentItem as AppPage
        if (page)
            page.openAdvancedTemplatePage()
    }

    function openTestFile() {
        const page = stackView.currentItem as AppPage
        if (page)
            page.openTestFile()
    }

    // A drawer opened from the keyboard starts on its first entry and, once
    // closed, hands the focus back to the button that opened it, or to the
    // top bar's leading button when navigation has hidden that one.
    property IconButton drawerOpener: null
    property bool drawerFromKeyboard: false

    function openDrawer(opener: IconButton) {
        drawerOpener = opener
        drawerFromKeyboard = opener.visualFocus
        drawer.open()
    }

    function focusAfterDrawer() {
        if (!drawerFromKeyboard)
            return
        drawerFromKeyboard = false
        for (const item of [drawerOpener, backButton, menuButton, railMenuButton]) {
            if (item !== null && item.visible) {
                item.forceActiveFocus(Qt.TabFocusReason)
                // The closing popup may have handed the focus back to the
                // opener already, for a reason that shows no focus.
                item.focusReason = Qt.TabFocusReason
                return
            }
        }
    }

    function toggleTheme() {
        window.settingsApi.theme = window.theme === Material.Dark ? "light" : "dark"
        window.settingsApi.save()
    }

    Component.onCompleted: {
        Logger.info("Main window initialized")
        Logger.debug("Initial theme: " + window.theme)
        Logger.debug("Screen: " + AppScale.screenWidth + "x" + AppScale.screenHeight
                     + "  scaleFactor: " + AppScale.factor.toFixed(3))
        Logger.debug("SafeArea: top=" + window.safeTop + " bottom=" + window.safeBottom
                     + " left=" + window.safeLeft + " right=" + window.safeRight)
    }

    // The whole interface is laid out in design pixels and drawn scaled.
    Item {
        id: scaledRoot

        width: window.width / AppScale.factor
        height: window.height / AppScale.factor
        transformOrigin: Item.TopLeft
        transform: Scale {
            xScale: AppScale.factor
            yScale: AppScale.factor
        }

        Rectangle {
            anchors.fill: parent
            color: Theme.background(Material.theme)
        }

        Rectangle {
            id: navigationRail

            objectName: "navigationRail"

            // As wide as its widest label needs, 88 at least.
            readonly property real labelRoom: {
                let widest = 0
                for (let i = 0; i < railDestinations.count; ++i) {
                    const item = railDestinations.itemAt(i) as NavigationItem
                    if (item)
                        widest = Math.max(widest, item.labelNaturalWidth)
                }
                return widest
            }

            visible: AppScale.useNavigationRail
            width: visible ? Math.max(88, Math.ceil(labelRoom) + 12) : 0
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.topMargin: window.safeTop
            anchors.bottomMargin: window.safeBottom
            anchors.leftMargin: visible ? window.safeLeft : 0
            color: Theme.surfaceContainerLow(Material.theme)

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: 12
                anchors.bottomMargin: 16
                spacing: 4

                IconButton {
                    id: railMenuButton

                    objectName: "railMenuButton"
                    Layout.alignment: Qt.AlignHCenter
                    iconText: Icons.faBars
                    toolTipText: qsTr("Menu")
                    onClicked: window.openDrawer(railMenuButton)
                }

                AppMark {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    Layout.bottomMargin: 16
                    size: 48
                    radius: 16
                    glyphSize: 20
                }

                Repeater {
                    id: railDestinations

                    // By count: a new language re-evaluates the texts in
                    // place instead of rebuilding the items, which a layout
                    // being resized would still be reading.
                    model: window.destinations.length

                    NavigationItem {
                        required property int index
                        readonly property var modelData: window.destinations[index]

                        objectName: "rail_" + modelData.id
                        Layout.fillWidth: true
                        Layout.preferredHeight: 72
                        text: modelData.text
                        iconText: modelData.icon
                        selected: window.currentSection === modelData.id
                        onClicked: window.navigateTo(modelData.id)
                    }
                }

                NavigationItem {
                    objectName: "railOpen"
                    visible: window.trainingPageActive && !AppScale.isMobile
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? 72 : 0
                    text: qsTr("Open")
                    iconText: Icons.faFolderOpen
                    onClicked: window.openTestFile()
                }

                Item {
                    Layout.fillHeight: true
                }

                IconButton {
                    objectName: "themeToggle"
                    Layout.alignment: Qt.AlignHCenter
                    iconText: window.theme === Material.Dark ? Icons.faSun : Icons.faMoon
                    toolTipText: window.theme === Material.Dark ? qsTr("Light theme") : qsTr("Dark theme")
                    onClicked: window.toggleTheme()
                }
            }
        }

        ToolBar {
            id: toolbar

            anchors.top: parent.top
            anchors.left: navigationRail.right
            anchors.right: parent.right
            contentHeight: AppScale.isCompact ? 56 : 64
            topPadding: window.safeTop
            leftPadding: AppScale.useNavigationRail ? 0 : window.safeLeft
            rightPadding: window.safeRight
            bottomPadding: 0

            background: Rectangle {
                color: Theme.background(Material.theme)
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 4

                IconButton {
                    id: backButton

                    objectName: "backButton"
                    visible: stackView.depth > 1
                    iconText: Icons.faArrowLeft
                    iconPixelSize: AppScale.fs(26)
                    buttonSize: 52
                    iconColor: Theme.onSurface(Material.theme)
                    toolTipText: qsTr("Back")
                    onClicked: window.leavePages(stackView.depth - 1, () => stackView.pop())
                }

                IconButton {
                    id: menuButton

                    objectName: "menuButton"
                    visible: !backButton.visible && !AppScale.useNavigationRail
                    iconText: Icons.faBars
                    iconColor: Theme.onSurface(Material.theme)
                    toolTipText: qsTr("Menu")
                    onClicked: window.openDrawer(menuButton)
                }

                Label {
                    objectName: "titleLabel"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    font.pixelSize: AppScale.isCompact ? AppScale.fs(18) : AppScale.fs(20)
                    font.weight: Font.DemiBold
                    // A long title at a large font shrinks a little before
                    // it is cut.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: AppScale.fs(14)
                    elide: Text.ElideRight
                    color: Theme.onSurface(Material.theme)
                    text: {
                        const page = stackView.currentItem as Page
                        if (page && page.title.length > 0)
                            return page.title
                        return qsTr("Solvane")
                    }
                }

                IconButton {
                    objectName: "advancedButton"
                    visible: window.trainingPageActive
                    iconText: Icons.faSliders
                    iconColor: Theme.onSurface(Material.theme)
                    toolTipText: qsTr("Advanced")
                    onClicked: window.openAdvanced()
                }
            }
        }

        Rectangle {
            id: navigationBar

            visible: window.showBottomBar
            height: AppScale.isCompact ? 72 : 80
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottomMargin: window.safeBottom
            anchors.leftMargin: window.safeLeft
            anchors.rightMargin: window.safeRight
            color: Theme.surfaceContainer(Material.theme)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 0

                Repeater {
                    // By count: a new language re-evaluates the texts in
                    // place instead of rebuilding the items, which a layout
                    // being resized would still be reading.
                    model: window.destinations.length

                    NavigationItem {
                        required property int index
                        readonly property var modelData: window.destinations[index]

                        objectName: "bar_" + modelData.id
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        // Equal shares whatever the labels' lengths.
                        Layout.preferredWidth: 1
                        compact: AppScale.isCompact
                        text: modelData.text
                        iconText: modelData.icon
                        selected: window.currentSection === modelData.id
                        onClicked: window.navigateTo(modelData.id)
                    }
                }

                NavigationItem {
                    objectName: "barOpen"
                    visible: window.trainingPageActive && !AppScale.isMobile
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    compact: AppScale.isCompact
                    text: qsTr("Open")
                    iconText: Icons.faFolderOpen
                    onClicked: window.openTestFile()
                }
            }
        }

        StackView {
            id: stackView

            objectName: "stackView"

            anchors.top: toolbar.bottom
            anchors.bottom: window.showBottomBar ? navigationBar.top : parent.bottom
            anchors.left: navigationRail.right
            anchors.right: parent.right
            anchors.bottomMargin: window.showBottomBar ? 0 : window.safeBottom
            anchors.leftMargin: AppScale.useNavigationRail ? 0 : window.safeLeft
            anchors.rightMargin: window.safeRight
            initialItem: "pages/HomePage.qml"
        }
    }

    VadCalibrationDialog {
        id: vadCalibrationDialog

        objectName: "vadCalibrationDialog"

        // Before every entry into the library: without a microphone, telling
        // once per run is enough.
        reportsMissingMicrophoneOnce: true

        onCalibrationDone: {
            const destination = window.pendingDestination
            window.pendingDestination = ""
            if (destination.length > 0)
                window.showDestination(destination)
        }
    }

    component AppMark: Rectangle {
        property int size: 44
        property int glyphSize: 18

        implicitWidth: size
        implicitHeight: size
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.heroStart(Material.theme) }
            GradientStop { position: 1; color: Theme.heroEnd(Material.theme) }
        }

        Text {
            anchors.centerIn: parent
            text: Icons.faMicrophoneLines
            font.family: Icons.familySolid
            font.weight: Font.Black
            font.pixelSize: AppScale.fs(parent.glyphSize)
            color: Theme.onHero(Material.theme)
            Accessible.ignored: true
        }
    }

    component DrawerDivider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: 1
        color: Theme.outlineVariant(Material.theme)
    }

    Drawer {
        id: drawer

        objectName: "drawer"

        width: Math.min(window.width * 0.85, 320 * AppScale.factor)
        height: window.height
        z: 2
        focus: true

        onOpened: {
            const first = drawerDestinations.itemAt(0) as DrawerItem
            if (window.drawerFromKeyboard && first) {
                first.forceActiveFocus(Qt.TabFocusReason)
                // The entry may hold the drawer's focus from an earlier opening.
                first.focusReason = Qt.TabFocusReason
            }
        }
        // Keys used inside a drawer opened by the mouse count as well.
        onAboutToHide: {
            const entry = window.activeFocusItem as DrawerItem
            const toggle = window.activeFocusItem as ToggleSwitch
            if ((entry && entry.visualFocus) || (toggle && toggle.visualFocus))
                window.drawerFromKeyboard = true
        }
        onClosed: window.focusAfterDrawer()

        background: Rectangle {
            color: Theme.surfaceContainerLow(Material.theme)
        }

        Overlay.modal: Scrim {}

        Flickable {
            id: drawerScroll

            objectName: "drawerScroll"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: (drawerLayout.implicitHeight + 24) * AppScale.factor
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: drawerLayout

                x: 12 * AppScale.factor
                y: 12 * AppScale.factor
                width: (drawer.width - 24 * AppScale.factor) / AppScale.factor
                transformOrigin: Item.TopLeft
                scale: AppScale.factor
                spacing: 2

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.bottomMargin: 16
                    spacing: 12

                    AppMark {
                        size: 44
                        radius: 14
                        glyphSize: 18
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0

                        Label {
                            Layout.fillWidth: true
                            text: qsTr("Solvane")
                            font.pixelSize: AppScale.fs(16)
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            color: Theme.onSurface(Material.theme)
                        }

                        Label {
                            objectName: "versionLabel"
                            Layout.fillWidth: true
                            text: qsTr("Version %1").arg(Qt.application.version)
                            font.pixelSize: AppScale.fs(12)
                            elide: Text.ElideRight
                            color: Theme.onSurfaceVariant(Material.theme)
                        }
                    }
                }

                Repeater {
                    id: drawerDestinations

                    // By count: a new language re-evaluates the texts in
                    // place instead of rebuilding the items, which a layout
                    // being resized would still be reading.
                    model: window.destinations.length

                    DrawerItem {
                        required property int index
                        readonly property var modelData: window.destinations[index]

                        objectName: "drawer_" + modelData.id
                        text: modelData.text
                        iconText: modelData.icon
                        highlighted: window.currentSection === modelData.id
                        onClicked: window.navigateTo(modelData.id)
                    }
                }

                DrawerItem {
                    objectName: "drawerAdvanced"
                    visible: window.trainingPageActive
                    text: qsTr("Advanced")
                    iconText: Icons.faSliders
                    onClicked: window.openAdvanced()
                }

                DrawerDivider {}

                DrawerItem {
                    objectName: "drawerUserGuide"
                    text: qsTr("User Guide")
                    iconText: Icons.faBookOpen
                    highlighted: window.isTopPageTitled(text)
                    onClicked: window.openPage("pages/UserGuidePage")
                }

                DrawerItem {
                    objectName: "drawerPrivacyPolicy"
                    text: qsTr("Privacy Policy")
                    iconText: Icons.faShieldHalved
                    highlighted: window.isTopPageTitled(text)
                    onClicked: window.openPage("pages/PrivacyPolicyPage")
                }

                DrawerItem {
                    objectName: "drawerLicenses"
                    text: qsTr("Open-source licences")
                    iconText: Icons.faScaleBalanced
                    highlighted: window.isTopPageTitled(text)
                    onClicked: window.openPage("pages/LicensesPage")
                }

                DrawerDivider {}

                // Glyph and label line up with the entries above.
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 8
                    spacing: 16

                    Text {
                        Layout.preferredWidth: 24
                        horizontalAlignment: Text.AlignHCenter
                        text: Icons.faMoon
                        font.family: Icons.familySolid
                        font.weight: Font.Black
                        font.pixelSize: AppScale.fs(18)
                        color: Theme.onSurfaceVariant(Material.theme)
                        Accessible.ignored: true
                    }

                    WordFitLabel {
                        objectName: "darkModeLabel"
                        Layout.fillWidth: true
                        text: qsTr("Dark Mode")
                        fullPixelSize: AppScale.fs(14)
                        color: Theme.onSurface(Material.theme)
                    }

                    ToggleSwitch {
                        id: darkModeSwitch

                        objectName: "darkModeSwitch"
                        checked: window.theme === Material.Dark
                        Accessible.name: qsTr("Dark Mode")
                        onUserToggled: {
                            window.settingsApi.theme = checked ? "dark" : "light"
                            window.settingsApi.save()
                            // A toggle sets `checked` itself; the switch keeps following the mode.
                            checked = Qt.binding(() => window.theme === Material.Dark)
                        }
                    }
                }
            }
        }
    }

    function isTopPageTitled(text) {
        const page = stackView.currentItem as Page
        return page !== null && page.title === text
    }
}
