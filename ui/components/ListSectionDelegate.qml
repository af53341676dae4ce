import QtQuick
import tarvik

// The section delegate of a list page (`section.delegate: sections.header`).
// Kept in a file of its own that is not bound: Qt 6.4 refuses to make a
// section delegate of a bound component ("Component is not ready"), and the
// pages are bound, so that the lint sees everything else in them.
QtObject {
    readonly property Component header: Component {
        ListSectionHeader {
            required property string section

            sectionText: section
        }
    }
}
