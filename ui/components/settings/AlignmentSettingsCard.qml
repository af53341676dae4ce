pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The settings page's card of the alignment: the streams it compares, each
// with its weight, and its step costs.
SettingsCard {
    id: card

    // One feature stream of the alignment: whether it is used, and its
    // weight, which counts only while it is. The switch is named by the row,
    // the weight field by the stream's weight.
    component StreamRow: SettingRow {
        id: streamRow

        property string useKey
        property string weightKey
        property string weightName
        readonly property bool used: streamSwitch.checked
        readonly property real switchWidth: streamSwitch.implicitWidth

        SettingSwitch {
            id: streamSwitch

            key: streamRow.useKey
        }
        CoeffLabel { enabled: streamSwitch.checked }
        SettingTextField {
            enabled: streamSwitch.checked
            key: streamRow.weightKey
            ownAccessibleName: streamRow.weightName
        }
    }

    component CoeffLabel: Label {
        text: qsTr("Coeff.")
        font.pixelSize: AppScale.fs(14)
        color: {
            const ink = Theme.onSurface(Material.theme)
            return enabled ? ink : Qt.rgba(ink.r, ink.g, ink.b, 0.38)
        }
    }

    objectName: "dpCard"
    advanced: true
    title: qsTr("DP Calculation")

    SettingRow {
        text: qsTr("Show DTW Distances")
        SettingSwitch {
            key: "showDtwAlignment"
            fallback: true
        }
    }
    SettingRow {
        text: qsTr("Fixed start/end")
        SettingSwitch { key: "dpUseFixedStartEndDP" }
    }
    SettingRow {
        enabled: pitchLogRow.used
        text: qsTr("Use Pitch Log as Mask")
        SettingSwitch { key: "dpUsePitchLogAsMask" }
    }
    SettingRow {
        text: qsTr("DTW Distance Limit")
        SettingTextField {
            key: "dtwDistanceLimit"
            fallbackText: "10"
        }
    }
    StreamRow {
        id: pitchRow
        text: qsTr("Use Pitch")
        weightName: qsTr("Pitch weight")
        useKey: "dpUsePitch"
        weightKey: "dpPitchCoef"
    }
    StreamRow {
        id: pitchDerivativeRow
        text: qsTr("Use Pitch Derivative")
        weightName: qsTr("Pitch Derivative weight")
        useKey: "dpUsePitchDerivative"
        weightKey: "dpPitchDerivativeCoef"
    }
    StreamRow {
        id: pitchLogRow
        text: qsTr("Use Pitch Log")
        weightName: qsTr("Pitch Log weight")
        useKey: "dpUsePitchLog"
        weightKey: "dpPitchLogCoef"
    }
    StreamRow {
        id: amplitudeRow
        text: qsTr("Use Amplitude")
        weightName: qsTr("Amplitude weight")
        useKey: "dpUseAmplitude"
        weightKey: "dpAmplitudeCoef"
    }
    StreamRow {
        id: amplitudeDerivativeRow
        text: qsTr("Use Amp Derivative")
        weightName: qsTr("Amp Derivative weight")
        useKey: "dpUseAmplitudeDerivative"
        weightKey: "dpAmplitudeDerivativeCoef"
    }
    StreamRow {
        id: spectrumRow
        text: qsTr("Use Spectrum")
        weightName: qsTr("Spectrum weight")
        useKey: "dpUseSpectrum"
        weightKey: "dpSpectrumCoef"
    }
    StreamRow {
        id: cepstrumRow
        text: qsTr("Use Cepstrum")
        weightName: qsTr("Cepstrum weight")
        useKey: "dpUseCepstrum"
        weightKey: "dpCepstrumCoef"
    }
    SettingRow {
        text: qsTr("Match Coefficient")
        Item { implicitWidth: pitchRow.switchWidth }
        CoeffLabel {}
        SettingTextField { key: "dpMatchCoef" }
    }
    SettingRow {
        text: qsTr("Insertion Coefficient")
        Item { implicitWidth: pitchRow.switchWidth }
        CoeffLabel {}
        SettingTextField { key: "dpInsertionCoef" }
    }
    SettingRow {
        text: qsTr("Deletion Coefficient")
        Item { implicitWidth: pitchRow.switchWidth }
        CoeffLabel {}
        SettingTextField { key: "dpDeletionCoef" }
    }
}
