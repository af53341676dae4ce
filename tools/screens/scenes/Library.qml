// The library's categories: one pane, or from 900 design pixels the list
// with the lessons of the first category beside it.
LibraryData {
    page: "qrc:/qt/qml/tarvik/ui/pages/TemplateCategoriesPage.qml"
}
