// The lessons of one category under the filter "above90".
LibraryData {
    page: "qrc:/qt/qml/tarvik/ui/pages/TemplateFilesPage.qml"
    pageProperties: ({ categoryPath: "Intervals", categoryName: "Intervals", currentFilter: "above90" })
}
