// Every lesson of the library in one list, in sections by folder.
LibraryData {
    page: "qrc:/qt/qml/tarvik/ui/pages/TemplatesPage.qml"
}
