// A search that no lesson matches.
LibraryData {
    page: "qrc:/qt/qml/tarvik/ui/pages/TemplateFilesPage.qml"
    pageProperties: ({ categoryPath: "Intervals", categoryName: "Intervals" })

    function prepare(item) {
        find(item, "searchField").text = "tenth"
    }
}
