import QtQuick
import QtTest
import tarvik

// Runs once per offscreen screen configuration (see CMakeLists.txt); each
// run checks the row of its own screen.
TestCase {
    id: root

    name: "AppScaleScreen"

    function test_factor_data() {
        return [
            { tag: "1920x1040", width: 1920, height: 1040, factor: 940 / 950, windowWidth: 633, windowHeight: 940, px8: 8 },
            { tag: "2560x1400", width: 2560, height: 1400, factor: 1.0, windowWidth: 640, windowHeight: 950, px8: 8 },
            { tag: "1366x728", width: 1366, height: 728, factor: 628 / 950, windowWidth: 423, windowHeight: 628, px8: 5 }
        ]
    }

    function test_factor(data) {
        const screen = Qt.application.screens[0]
        if (screen.desktopAvailableWidth !== data.width || screen.desktopAvailableHeight !== data.height)
            skip("runs on the " + data.tag + " screen only")
        compare(AppScale.screenWidth, data.width)
        compare(AppScale.screenHeight, data.height)
        fuzzyCompare(AppScale.factor, data.factor, 1e-6)
        compare(Math.trunc(AppScale.designWidth * AppScale.factor), data.windowWidth)
        compare(Math.trunc(AppScale.designHeight * AppScale.factor), data.windowHeight)
        compare(AppScale.px(8), data.px8)
    }

    // Guards the configuration: a run on any other screen would skip every row.
    function test_screenIsOneOfTheTable() {
        const screen = Qt.application.screens[0]
        const tag = screen.desktopAvailableWidth + "x" + screen.desktopAvailableHeight
        verify(test_factor_data().some(row => row.tag === tag), tag)
    }
}
