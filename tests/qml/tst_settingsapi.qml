import QtQuick
import QtTest
import by.tarvik.settings 1.0

TestCase {
    id: root

    name: "SettingsApi"

    property var order: []

    SettingsApi {
        id: settings

        onSettingsChanged: root.order.push("settingsChanged")
        onThemeChanged: root.order.push("themeChanged")
        onLanguageChanged: root.order.push("languageChanged:" + label.text)
    }

    Text {
        id: label

        text: qsTr("Practice studio")
    }

    function init() {
        settings.theme = "system"
        settings.fontSizeMultiplier = 1.0
        settings.pitchSmoothing = SettingsApi.PitchSmoothingType.Median
        settings.specColorScheme = SettingsApi.SpecColorScheme.Viridis
        settings.language = "en"
        root.order = []
    }

    function cleanup() {
        // Other test files start from the default language.
        settings.language = "ru"
    }

    function test_readAndWriteProperties() {
        compare(settings.theme, "system")
        compare(settings.guidedListenTimeoutMs, 4000)
        compare(settings.dtwDistanceLimit, 10)

        settings.theme = "dark"
        compare(settings.theme, "dark")
        compare(root.order, ["settingsChanged", "themeChanged"])

        settings.theme = "dark"
        compare(root.order.length, 2)

        settings.fontSizeMultiplier = 3.0
        compare(settings.fontSizeMultiplier, 2.0)

        settings.tonalErrorPower = 0
        compare(settings.tonalErrorPower, 3.0)

        settings.guidedPrePlayListenDelayMs = 300
        compare(settings.guidedPrePlayListenDelayMs, 300)
        settings.guidedPrePlayListenDelayMs = 150
    }

    function test_enumerations() {
        compare(settings.pitchSmoothing, SettingsApi.PitchSmoothingType.Median)
        compare(settings.pitchInterpolationType, 1)

        settings.pitchSmoothing = SettingsApi.PitchSmoothingType.Spline
        compare(settings.pitchSmoothing, 4)

        settings.specColorScheme = SettingsApi.SpecColorScheme.Cool
        compare(settings.specColorScheme, 3)
        settings.specColorScheme = 9
        compare(settings.specColorScheme, SettingsApi.SpecColorScheme.Viridis)

        settings.amplitudeSmoothing = 4
        compare(settings.amplitudeSmoothing, SettingsApi.AmplitudeSmoothingType.None)
        settings.amplitudeSmoothing = SettingsApi.AmplitudeSmoothingType.Median
    }

    // "test" is a fixture catalogue beside the runner that translates this
    // file's one text.
    function test_languageChangeRetranslates() {
        compare(label.text, "Practice studio")

        settings.language = "test"
        compare(label.text, "Студия практики")
        // The text was already retranslated when languageChanged arrived.
        compare(root.order, ["settingsChanged", "languageChanged:Студия практики"])

        // Without a catalogue the source texts return rather than the
        // previous language staying on screen.
        settings.language = "xx"
        compare(label.text, "Practice studio")

        settings.language = "test"
        compare(label.text, "Студия практики")
    }

    // Without a settings file the first start shows the desktop's language
    // where a catalogue exists for it (Russian here), else English.
    function test_firstStartLanguage() {
        testData.removeAll("settings.ini")
        const fresh = Qt.createQmlObject("import by.tarvik.settings 1.0; SettingsApi {}", root)
        const desktop = Qt.locale().name.split("_")[0]
        compare(fresh.language, desktop === "ru" ? "ru" : "en")
        fresh.destroy()
    }
}
