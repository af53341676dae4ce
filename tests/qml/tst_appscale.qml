import QtQuick
import QtTest
import tarvik

TestCase {
    id: root

    name: "AppScale"

    function init() {
        AppScale.viewWidth = AppScale.designWidth
        AppScale.viewHeight = AppScale.designHeight
        AppScale.windowWidth = AppScale.designWidth
        AppScale.fontScale = 1.0
    }

    function cleanupTestCase() {
        init()
    }

    function test_defaultsSetNoFlag() {
        verify(!AppScale.isCompact && !AppScale.isNarrow && !AppScale.isShort)
        verify(!AppScale.useNavigationRail && !AppScale.useTwoPane)
        compare([AppScale.designWidth, AppScale.designHeight, AppScale.maxContentWidth], [640, 950, 1120])
        verify(!AppScale.isMobile)
    }

    function test_widthBreakpoints_data() {
        return [
            { tag: "399", width: 399, compact: true, narrow: true, padding: 12, spacing: 6, search: 48, row: 76 },
            { tag: "400", width: 400, compact: false, narrow: true, padding: 16, spacing: 10, search: 56, row: 84 },
            { tag: "519", width: 519, compact: false, narrow: true, padding: 16, spacing: 10, search: 56, row: 84 },
            { tag: "520", width: 520, compact: false, narrow: false, padding: 24, spacing: 10, search: 56, row: 84 }
        ]
    }

    function test_widthBreakpoints(data) {
        AppScale.viewWidth = data.width
        compare(AppScale.isCompact, data.compact)
        compare(AppScale.isNarrow, data.narrow)
        compare(AppScale.pagePadding, data.padding)
        compare(AppScale.pageSpacing, data.padding)
        compare(AppScale.listSpacing, data.spacing)
        compare(AppScale.searchBarHeight, data.search)
        compare(AppScale.listItemHeight, data.row)
    }

    function test_otherBreakpoints_data() {
        return [
            { tag: "height 719", member: "viewHeight", value: 719, flag: "isShort", expected: true },
            { tag: "height 720", member: "viewHeight", value: 720, flag: "isShort", expected: false },
            { tag: "window 719", member: "windowWidth", value: 719, flag: "useNavigationRail", expected: false },
            { tag: "window 720", member: "windowWidth", value: 720, flag: "useNavigationRail", expected: true },
            { tag: "view 899", member: "viewWidth", value: 899, flag: "useTwoPane", expected: false },
            { tag: "view 900", member: "viewWidth", value: 900, flag: "useTwoPane", expected: true }
        ]
    }

    function test_otherBreakpoints(data) {
        AppScale[data.member] = data.value
        compare(AppScale[data.flag], data.expected)
    }

    function test_fs_data() {
        const designSizes = [11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28]
        const expected = {
            "1.0": [11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28],
            "1.3": [14, 16, 17, 18, 20, 21, 23, 26, 29, 31, 34, 36],
            "1.6": [18, 19, 21, 22, 24, 26, 29, 32, 35, 38, 42, 45]
        }
        const rows = []
        for (const scale in expected)
            rows.push({ tag: "multiplier " + scale, scale: Number(scale), sizes: designSizes, expected: expected[scale] })
        rows.push({ tag: "floor at 8", scale: 1.0, sizes: [5, 8], expected: [8, 8] })
        rows.push({ tag: "floor at 1.3", scale: 1.3, sizes: [6], expected: [8] })
        rows.push({ tag: "shrinking multiplier", scale: 0.5, sizes: [14], expected: [8] })
        return rows
    }

    function test_fs(data) {
        AppScale.fontScale = data.scale
        compare(data.sizes.map(size => AppScale.fs(size)), data.expected)
    }

    function test_listItemHeightFollowsTheMultiplier_data() {
        return [
            { tag: "1.3", scale: 1.3, row: 109, compactRow: 99 },
            { tag: "1.6", scale: 1.6, row: 126, compactRow: 114 },
            { tag: "2.0 capped at 1.5", scale: 2.0, row: 126, compactRow: 114 },
            { tag: "0.5 never shrinks", scale: 0.5, row: 84, compactRow: 76 }
        ]
    }

    function test_listItemHeightFollowsTheMultiplier(data) {
        AppScale.fontScale = data.scale
        compare(AppScale.listItemHeight, data.row)
        AppScale.viewWidth = 360
        compare(AppScale.listItemHeight, data.compactRow)
    }

    function test_roundingGoesUpAtHalves() {
        compare(AppScale.roundHalfUp(19.5), 20)
        compare(AppScale.roundHalfUp(2.5), 3)
        compare(AppScale.roundHalfUp(-2.5), -2)
    }

    Text {
        id: boundText
        font.pixelSize: AppScale.fs(14)
    }

    function test_bindingsFollowTheMultiplier() {
        compare(boundText.font.pixelSize, 14)
        AppScale.fontScale = 1.6
        compare(boundText.font.pixelSize, 22)
    }
}
