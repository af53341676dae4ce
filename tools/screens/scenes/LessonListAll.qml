// The lessons of one category under the filter "all".
LibraryData {
    page: "qrc:/qt/qml/tarvik/ui/pages/TemplateFilesPage.qml"
    pageProperties: ({ categoryPath: "Intervals", categoryName: "Intervals", currentFilter: "all" })
}
