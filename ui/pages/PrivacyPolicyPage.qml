pragma ComponentBehavior: Bound

import QtQuick
import tarvik

// The privacy notice; it holds no relative references, so no base URL.
DocumentPage {
    id: page

    property alias policyText: page.documentText
    readonly property Text policyBody: page.body

    function loadPolicy() {
        page.loadDocument()
    }

    title: qsTr("Privacy Policy")
    englishDocument: "../../docs/privacy_policy_en.md"
    russianDocument: "../../docs/privacy_policy_ru.md"
    failureText: qsTr("Unable to load the privacy policy.")
}
