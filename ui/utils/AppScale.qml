pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import by.tarvik.desktop

// Sizes of the interface. Screens are laid out in a 640 x 950 design space;
// the window shows it scaled by `factor`, so lengths inside the window are
// design pixels and text sizes only apply the user's font-size multiplier.
QtObject {
    id: root

    readonly property int designWidth: 640
    readonly property int designHeight: 950
    readonly property int compactWidth: 400
    readonly property int narrowWidth: 520
    readonly property int shortHeight: 720
    readonly property int maxContentWidth: 1120

    readonly property bool isMobile: Qt.platform.os === "android"
    readonly property real screenWidth: DesktopScreen.availableWidth > 0 ? DesktopScreen.availableWidth : designWidth
    readonly property real screenHeight: DesktopScreen.availableHeight > 0 ? DesktopScreen.availableHeight : designHeight
    // Never enlarged: a large desktop shows the design size 1:1, a small one
    // shrinks it to leave a 100-pixel margin on each axis.
    readonly property real factor: isMobile ? 1.0 : Math.min(1.0, (screenWidth - 100) / designWidth,
                                                             (screenHeight - 100) / designHeight)

    // Written by the window only.
    property real viewWidth: designWidth
    property real viewHeight: designHeight
    property real windowWidth: designWidth
    property real fontScale: 1.0

    readonly property bool isCompact: viewWidth < compactWidth
    readonly property bool isNarrow: viewWidth < narrowWidth
    readonly property bool isShort: viewHeight < shortHeight
    readonly property bool useNavigationRail: windowWidth >= 720
    readonly property bool useTwoPane: viewWidth >= 900

    readonly property int pagePadding: isCompact ? 12 : (isNarrow ? 16 : 24)
    readonly property int pageSpacing: isCompact ? 12 : (isNarrow ? 16 : 24)
    readonly property int listSpacing: isCompact ? 6 : 10
    readonly property int searchBarHeight: isCompact ? 48 : 56
    // Rows grow with larger text up to one and a half times, never shrink.
    readonly property int listItemHeight: roundHalfUp((isCompact ? 76 : 84) * Math.max(1, Math.min(fontScale, 1.5)))

    function fs(pixelSize) {
        return Math.max(8, roundHalfUp(pixelSize * fontScale))
    }

    function px(value) {
        return roundHalfUp(value * factor)
    }

    // Halves go towards positive infinity (2.5 -> 3, -2.5 -> -2), unlike a
    // round-half-even or half-away-from-zero rule.
    function roundHalfUp(x) {
        return Math.floor(x + 0.5)
    }
}
