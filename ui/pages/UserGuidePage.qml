pragma ComponentBehavior: Bound

import QtQuick
import tarvik

// The quick user guide; its pictures resolve against the documents folder.
DocumentPage {
    id: page

    property alias guideText: page.documentText
    readonly property Text guideBody: page.body

    function loadGuide() {
        page.loadDocument()
    }

    title: qsTr("User Guide")
    englishDocument: "../../docs/quick_guide_en.md"
    russianDocument: "../../docs/quick_guide_ru.md"
    failureText: qsTr("Unable to load the user guide.")
    documentBaseUrl: Qt.resolvedUrl("../../docs/")
    bodyLineHeight: 1
}
