pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.settings 1.0
import tarvik

// Every user setting in framed sections, written the moment the user
// finishes with a control; the settings object saves each real change at
// once, so there is no save step. The basic view shows the everyday rows;
// "Advanced" adds the detector, analysis and alignment parameters.
AppPage {
    id: root

    property bool showAdvanced: false
    property bool hideAdvancedToggle: false
    readonly property alias confirmationDialog: confirmationDialog

    readonly property int vadMethod: settingsApi ? settingsApi.vadMethod : -1
    // Without a settings object every method's rows show in the advanced view.
    readonly property bool energyMethod: !settingsApi || vadMethod === SettingsApi.VadMethod.Energy
                                         || vadMethod === SettingsApi.VadMethod.HybridAnd
                                         || vadMethod === SettingsApi.VadMethod.HybridOr
    readonly property bool autocorrelationMethod: !settingsApi || vadMethod === SettingsApi.VadMethod.Autocorrelation
                                                  || vadMethod === SettingsApi.VadMethod.HybridAnd
                                                  || vadMethod === SettingsApi.VadMethod.HybridOr
    readonly property bool autoStopOn: settingsApi ? settingsApi.autoStopRecording : false
    readonly property bool guidedOn: settingsApi ? settingsApi.guidedModeEnabled : false
    readonly property int pitchSmoothing: settingsApi ? settingsApi.pitchSmoothing : -1
    readonly property int umpSmoothing: settingsApi ? settingsApi.umpSmoothing : -1
    readonly property int amplitudeSmoothing: settingsApi ? settingsApi.amplitudeSmoothing : -1

    // One label column for the whole page, so that every control starts at
    // one x: the widest shown label of any shown card.
    readonly property real labelColumnWidth: {
        let widest = 0
        for (let i = 0; i < column.children.length; ++i) {
            const card = column.children[i] as SettingsCard
            if (card && card.visible)
                widest = Math.max(widest, card.naturalLabelWidth)
        }
        return widest
    }

    // The choices of a method setting, as the analysis names them (a list
    // of strings from the settings object is no script array).
    function methodNames(key: string): var {
        return settingsApi ? Array.from(settingsApi.methodNames(key)) : []
    }

    function parseDoubleValue(text) {
        return NumberText.parseDecimal(text)
    }

    // Tabbing through the long page scrolls the focused control into view.
    function revealFocused(item) {
        if (!item || !column.visible)
            return
        let inside = false
        for (let p = item; p; p = p.parent) {
            if (p === column) {
                inside = true
                break
            }
        }
        if (!inside)
            return
        const flick = scrollView.contentItem
        const top = item.mapToItem(column, 0, 0).y
        const bottom = top + item.height
        const margin = 12
        if (top - margin < flick.contentY)
            flick.contentY = Math.max(0, top - margin)
        else if (bottom + margin > flick.contentY + flick.height)
            flick.contentY = Math.min(Math.max(0, flick.contentHeight - flick.height), bottom + margin - flick.height)
    }

    title: qsTr("Settings")
    navId: "settings"

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            root.revealFocused(root.Window.activeFocusItem)
        }
    }

    VadCalibrationDialog {
        id: vadCalibrationDialog
    }

    ScrollView {
        id: scrollView

        objectName: "settingsScrollView"
        anchors.fill: parent
        contentWidth: availableWidth
        // The bar keeps clear of the cards, shown or not, or showing it would
        // re-wrap the page and hide it again.
        rightPadding: ScrollBar.vertical.width
        // A bar over content that cannot scroll would promise more than there is.
        ScrollBar.vertical.policy: contentHeight <= availableHeight ? ScrollBar.AlwaysOff
                                   : (root.settingsApi && !root.settingsApi.showNavigationMenu ? ScrollBar.AlwaysOn
                                                                                              : ScrollBar.AsNeeded)

        ColumnLayout {
            id: column

            // As wide as the home screen's content at most, centred.
            width: Math.min(scrollView.availableWidth, AppScale.maxContentWidth + 2 * AppScale.pagePadding)
            x: (scrollView.availableWidth - width) / 2
            spacing: 0

            Rectangle {
                id: advancedToggle

                objectName: "advancedToggle"
                visible: !root.hideAdvancedToggle
                Layout.fillWidth: true
                Layout.topMargin: 15
                // Edge to edge with the cards below.
                Layout.leftMargin: AppScale.pagePadding
                Layout.rightMargin: AppScale.pagePadding
                implicitHeight: advancedToggleRow.implicitHeight + 5
                radius: 8
                color: root.showAdvanced ? Theme.primaryContainer(Material.theme) : "transparent"

                RowLayout {
                    id: advancedToggleRow

                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 10

                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: qsTr("Advanced")
                        font.bold: true
                        font.pixelSize: AppScale.fs(14)
                        elide: Text.ElideLeft
                        color: root.showAdvanced ? Theme.onPrimaryContainer(Material.theme) : Theme.onSurface(Material.theme)
                    }

                    ToggleSwitch {
                        id: advancedSwitch

                        objectName: "advancedSwitch"
                        checked: root.showAdvanced
                        Accessible.name: qsTr("Advanced")
                        onUserToggled: root.showAdvanced = checked
                    }
                }
            }

            SettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                objectName: "generalCard"
                title: qsTr("General")

                SettingRow {
                    text: qsTr("Language")
                    SettingComboBox {
                        key: "language"
                        kind: "entry"
                        // Each language by its own name, whatever the
                        // interface's language: the reader of a name is
                        // someone looking for their own.
                        model: [
                            { name: "English", value: "en" },
                            { name: "Русский", value: "ru" }
                        ]
                    }
                }
                SettingRow {
                    visible: root.showAdvanced
                    text: qsTr("Language Title")
                    SettingTextField {
                        key: "languageTitle"
                        kind: "text"
                    }
                }
                SettingRow {
                    text: qsTr("Theme")
                    SettingComboBox {
                        key: "theme"
                        kind: "entry"
                        model: [
                            { name: qsTr("Light"), value: "light" },
                            { name: qsTr("Dark"), value: "dark" },
                            { name: qsTr("System"), value: "system" }
                        ]
                    }
                }
                SettingRow {
                    text: qsTr("Primary Color")
                    SettingComboBox {
                        key: "primaryColor"
                        kind: "entry"
                        model: [
                            { name: qsTr("Blue"), value: "blue" },
                            { name: qsTr("Green"), value: "green" },
                            { name: qsTr("Purple"), value: "purple" },
                            { name: qsTr("Orange"), value: "orange" },
                            { name: qsTr("Red"), value: "red" },
                            { name: qsTr("Stainless Steel"), value: "stainless_steel" }
                        ]
                    }
                }
                SettingRow {
                    text: qsTr("Show Navigation Menu")
                    SettingSwitch {
                        key: "showNavigationMenu"
                    }
                }
                SettingRow {
                    text: qsTr("Font Size")
                    SettingComboBox {
                        id: fontSizeCombo

                        key: "fontSizeMultiplier"
                        kind: "entry"
                        tolerance: 0.1
                        model: [
                            { name: qsTr("Small"), value: 1.0 },
                            { name: qsTr("Normal"), value: 1.3 },
                            { name: qsTr("Big"), value: 1.6 }
                        ]
                    }
                }

                // Outlined in the error colour at a control's width: a
                // grave action, not the loudest thing on the page.
                SettingRow {
                    Button {
                        id: deleteButton

                        objectName: "deleteUserDataButton"
                        Layout.fillWidth: true
                        flat: true
                        text: qsTr("Delete user data")
                        font.pixelSize: AppScale.fs(14)
                        Material.foreground: Theme.error(Material.theme)
                        onClicked: confirmationDialog.open()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()

                        // Two lines rather than a cut caption at a large font.
                        contentItem: Label {
                            text: deleteButton.text
                            font: deleteButton.font
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.error(deleteButton.Material.theme)
                        }

                        background: Rectangle {
                            implicitHeight: 40
                            radius: 20
                            border.width: 1
                            border.color: Theme.error(deleteButton.Material.theme)
                            color: Qt.alpha(Theme.error(deleteButton.Material.theme),
                                            deleteButton.down ? 0.12 : (deleteButton.hovered ? 0.08 : 0))
                        }

                        FocusRing {
                            shown: deleteButton.visualFocus
                            shape: deleteButton.background
                            shapeRadius: 20
                        }
                    }
                }
            }

            SettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                objectName: "errorCard"
                title: qsTr("Error calculation")

                SettingRow {
                    text: qsTr("Tonal Error Power")
                    SettingTextField {
                        id: tonalErrorPowerField

                        key: "tonalErrorPower"
                        fallbackText: "3"
                        positiveOnly: true
                        followWhileFocused: false
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                    }
                }
            }

            VadSettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                showAdvanced: root.showAdvanced
                guidedOn: root.guidedOn
                autoStopOn: root.autoStopOn
                energyMethod: root.energyMethod
                autocorrelationMethod: root.autocorrelationMethod
                autocorrelationOnly: !root.settingsApi || root.vadMethod === SettingsApi.VadMethod.Autocorrelation
                onCalibrationRequested: vadCalibrationDialog.open()
            }

            SettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                objectName: "pitchCard"
                advanced: true
                visible: root.showAdvanced
                title: qsTr("Pitch")

                SettingRow {
                    text: qsTr("Show F0")
                    SettingSwitch { key: "showF0" }
                }
                SettingRow {
                    text: qsTr("Show Processed Pitch (F0)")
                    SettingSwitch { key: "showProcessedPitch" }
                }
                SettingRow {
                    text: qsTr("Show Log Pitch (LOG_F0)")
                    SettingSwitch { key: "showLogPitch" }
                }
                SettingRow {
                    text: qsTr("Use Only N")
                    SettingSwitch {
                        key: "useOnlyN"
                        fallback: true
                    }
                }
                SettingRow {
                    text: qsTr("Algorithm")
                    SettingComboBox {
                        key: "algorithm"
                        model: ["RAPT"]
                    }
                }
                SettingRow {
                    // The analysis takes this value as a count of samples.
                    text: qsTr("Frame Shift (samples)")
                    SettingTextField { key: "frameShift" }
                }
                SettingRow {
                    text: qsTr("Sample Rate (Hz)")
                    SettingTextField { key: "sampleRate" }
                }
                SettingRow {
                    text: qsTr("Min F0 (Hz)")
                    SettingTextField { key: "minF0" }
                }
                SettingRow {
                    text: qsTr("Max F0 (Hz)")
                    SettingTextField { key: "maxF0" }
                }
                SettingRow {
                    text: qsTr("Voicing Threshold")
                    SettingTextField { key: "voicingThreshold" }
                }
                SettingRow {
                    text: qsTr("Pitch Normalization")
                    SettingComboBox {
                        key: "pitchNormalization"
                        model: ["max", "min_max", "mean"]
                    }
                }
                SettingRow {
                    text: qsTr("Pitch Interpolation")
                    SettingComboBox {
                        key: "pitchInterpolationType"
                        kind: "index"
                        model: root.methodNames("pitchInterpolationType")
                    }
                }
                SettingRow {
                    text: qsTr("Pitch Smoothing")
                    SettingComboBox {
                        key: "pitchSmoothing"
                        kind: "index"
                        model: root.methodNames("pitchSmoothing")
                    }
                }
                SettingRow {
                    visible: root.settingsApi !== null && root.pitchSmoothing !== SettingsApi.PitchSmoothingType.Spline
                    text: qsTr("Smoothing Window Size")
                    SettingTextField {
                        key: "pitchSmoothingWindowSize"
                        kind: "integer"
                    }
                }
                SettingRow {
                    visible: root.pitchSmoothing === SettingsApi.PitchSmoothingType.Gaussian
                    text: qsTr("Gaussian Sigma")
                    SettingTextField { key: "pitchGaussianSmoothingSigma" }
                }
                SettingRow {
                    visible: root.pitchSmoothing === SettingsApi.PitchSmoothingType.Spline
                    text: qsTr("Spline Penalty")
                    SettingTextField { key: "pitchSplineSmoothingPenalty" }
                }
            }

            SettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                objectName: "pitchLogCard"
                advanced: true
                visible: root.showAdvanced
                title: qsTr("Pitch Log")

                SettingRow {
                    text: qsTr("Smoothing Window Size")
                    SettingTextField {
                        key: "pitchLogSmoothingWindowSize"
                        kind: "integer"
                    }
                }
                SettingRow {
                    text: qsTr("Moving Average Size")
                    SettingTextField {
                        key: "pitchLogSmoothingMovingAverageSize"
                        kind: "integer"
                    }
                }
                SettingRow {
                    text: qsTr("Transform to Binary")
                    SettingSwitch {
                        id: transformToBinarySwitch

                        key: "transformPitchLogToBinary"
                    }
                }
                SettingRow {
                    enabled: transformToBinarySwitch.checked
                    text: qsTr("Binary Threshold")
                    SettingTextField { key: "transformPitchLogThreshold" }
                }
            }

            SettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                objectName: "umpCard"
                advanced: true
                visible: root.showAdvanced
                title: qsTr("UMP")

                SettingRow {
                    text: qsTr("Show UMP")
                    SettingSwitch {
                        key: "showUMP"
                        fallback: true
                    }
                }
                SettingRow {
                    text: qsTr("Smoothing")
                    SettingComboBox {
                        key: "umpSmoothing"
                        kind: "index"
                        model: root.methodNames("umpSmoothing")
                    }
                }
                SettingRow {
                    visible: root.umpSmoothing >= SettingsApi.UmpSmoothingType.MovingAverage
                             && root.umpSmoothing <= SettingsApi.UmpSmoothingType.Gaussian
                    text: qsTr("Smoothing Window Size")
                    SettingTextField {
                        key: "umpSmoothingWindowSize"
                        kind: "integer"
                    }
                }
                SettingRow {
                    visible: root.umpSmoothing === SettingsApi.UmpSmoothingType.Gaussian
                    text: qsTr("Gaussian Sigma")
                    SettingTextField { key: "umpGaussianSmoothingSigma" }
                }
                SettingRow {
                    visible: root.umpSmoothing === SettingsApi.UmpSmoothingType.Spline
                    text: qsTr("Spline Penalty")
                    SettingTextField { key: "umpSplineSmoothingPenalty" }
                }
            }

            SettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                objectName: "amplitudeCard"
                advanced: true
                visible: root.showAdvanced
                title: qsTr("Amplitude")

                SettingRow {
                    text: qsTr("Show Amplitude")
                    SettingSwitch { key: "showAmplitude" }
                }
                SettingRow {
                    text: qsTr("Show Amplitude Derivative")
                    SettingSwitch { key: "showAmplitudeDerivative" }
                }
                SettingRow {
                    text: qsTr("Window")
                    SettingTextField {
                        key: "amplitudeWindow"
                        kind: "integer"
                    }
                }
                SettingRow {
                    text: qsTr("Shift")
                    SettingTextField {
                        key: "amplitudeShift"
                        kind: "integer"
                    }
                }
                SettingRow {
                    text: qsTr("Smoothing")
                    SettingComboBox {
                        key: "amplitudeSmoothing"
                        kind: "index"
                        model: root.methodNames("amplitudeSmoothing")
                    }
                }
                SettingRow {
                    visible: root.amplitudeSmoothing >= SettingsApi.AmplitudeSmoothingType.MovingAverage
                    text: qsTr("Smoothing Window Size")
                    SettingTextField {
                        key: "amplitudeSmoothingWindowSize"
                        kind: "integer"
                    }
                }
                SettingRow {
                    visible: root.amplitudeSmoothing === SettingsApi.AmplitudeSmoothingType.Gaussian
                    text: qsTr("Gaussian Sigma")
                    SettingTextField { key: "amplitudeGaussianSmoothingSigma" }
                }
            }

            SettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                objectName: "spectrumCard"
                advanced: true
                visible: root.showAdvanced
                title: qsTr("Spectrum")

                SettingRow {
                    text: qsTr("Show Spectrum")
                    SettingSwitch { key: "showSpectrum" }
                }
                SettingRow {
                    text: qsTr("Show Cepstrum")
                    SettingSwitch { key: "showCepstrum" }
                }
                SettingRow {
                    text: qsTr("FFT Length")
                    SettingComboBox {
                        key: "specFftLength"
                        model: [1024, 2048, 4096, 8192]
                    }
                }
                SettingRow {
                    text: qsTr("F0 Refinement")
                    SettingSwitch { key: "specF0Refinement" }
                }
                SettingRow {
                    text: qsTr("Use Log Scale")
                    SettingSwitch { key: "specUseLogScale" }
                }
                SettingRow {
                    text: qsTr("Color Scheme")
                    SettingComboBox {
                        key: "specColorScheme"
                        kind: "index"
                        model: ["Viridis", "Plasma", "Hot", "Cool"]
                    }
                }
                SettingRow {
                    text: qsTr("Cepstrum Order")
                    SettingTextField {
                        key: "cepstrNumOrder"
                        kind: "integer"
                    }
                }
            }

            AlignmentSettingsCard {
                sharedLabelWidth: root.labelColumnWidth
                visible: root.showAdvanced
            }
        }
    }

    Dialog {
        id: confirmationDialog

        objectName: "confirmationDialog"
        modal: true
        Overlay.modal: Scrim {}
        // Never narrower than a phone's dialog, also while the page is still unsized.
        width: Math.min(Math.max(root.width * 0.9, 240), 420)
        x: (root.width - width) / 2
        y: Math.max(0, (root.height - height) / 2)
        onOpened: noButton.forceActiveFocus(Qt.TabFocusReason)

        // Drawn plainly: the style's dialog surface needs a scene graph
        // backend that draws effects.
        background: Rectangle {
            color: Theme.surfaceContainerHigh(confirmationDialog.Material.theme)
            radius: 16
        }
        onAccepted: {
            if (root.settingsApi)
                root.settingsApi.clearUserStatistics()
        }

        ColumnLayout {
            width: Math.max(0, confirmationDialog.availableWidth - 24)
            spacing: 16

            // The title stands in the content: the style's title row loops on
            // its height next to a button row in this Qt.
            Label {
                objectName: "confirmationTitle"
                Layout.fillWidth: true
                text: qsTr("Delete user data")
                wrapMode: Text.WordWrap
                font.bold: true
                font.pixelSize: AppScale.fs(20)
                color: Theme.onSurface(Material.theme)
            }

            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: AppScale.fs(14)
                color: Theme.onSurface(Material.theme)
                text: qsTr("This action will permanently delete all user statistics and user records.\nThis cannot be undone. Are you sure?")
            }
        }

        footer: DialogButtonBox {
            background: Item {}

            Button {
                id: yesButton

                objectName: "yesButton"
                text: qsTr("Yes")
                font.pixelSize: AppScale.fs(14)
                flat: true
                onClicked: confirmationDialog.accept()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                FocusRing {
                    shown: yesButton.visualFocus
                    shape: yesButton.background
                    shapeRadius: 2
                }
            }
            Button {
                id: noButton

                objectName: "noButton"
                text: qsTr("No")
                font.pixelSize: AppScale.fs(14)
                flat: true
                onClicked: confirmationDialog.reject()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                FocusRing {
                    shown: noButton.visualFocus
                    shape: noButton.background
                    shapeRadius: 2
                }
            }
        }
    }
}
