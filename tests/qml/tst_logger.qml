pragma ComponentBehavior: Bound

import QtQuick
import QtTest
import tarvik

TestCase {
    id: root

    name: "Logger"

    // Reads the caller record the next log line carries: "file:line [func]".
    function lastEntry(message) {
        const line = testLog.lastLineWith("\"" + message + "\"")
        const match = /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*?):(\d+) \[(.*)\] "(.*)"$/.exec(line)
        verify(match, "no log line for " + message + ": " + line)
        return { file: match[1], line: parseInt(match[2], 10), func: match[3], message: match[4] }
    }

    function namedCaller(message) {
        Logger.info(message)
        return new Error().stack.split("\n")[0]
    }

    function lineOf(frame) {
        return parseInt(/:(\d+)$/.exec(frame)[1], 10)
    }

    function test_namedFunction() {
        const frame = namedCaller("from a named function")
        const entry = lastEntry("from a named function")
        compare(entry.file, "tst_logger.qml")
        compare(entry.func, "namedCaller")
        compare(entry.line, lineOf(frame) - 1)
    }

    function test_twoCallsOneFunction() {
        Logger.debug("first call")
        Logger.warning("second call")
        const first = lastEntry("first call")
        const second = lastEntry("second call")
        compare(first.func, "test_twoCallsOneFunction")
        compare(second.func, first.func)
        compare(second.line, first.line + 1)
    }

    function test_everyLevelWritesOneLine_data() {
        return [ { tag: "debug", level: "debug" }, { tag: "info", level: "info" },
                 { tag: "warning", level: "warning" }, { tag: "critical", level: "critical" } ]
    }

    function test_everyLevelWritesOneLine(data) {
        const before = testLog.lines().length
        Logger[data.level]("level " + data.level)
        compare(testLog.lines().length, before + 1)
        compare(lastEntry("level " + data.level).func, "test_everyLevelWritesOneLine")
    }

    Timer {
        id: handlerTimer
        interval: 0
        onTriggered: Logger.info("from a handler")
    }

    function test_signalHandler() {
        handlerTimer.start()
        tryVerify(() => testLog.lastLineWith("from a handler") !== "")
        const entry = lastEntry("from a handler")
        compare(entry.file, "tst_logger.qml")
        compare(entry.func, "expression for onTriggered")
    }

    component Reporter: Item {
        function report() {
            Logger.info("from an inline component")
        }
    }

    Reporter {
        id: reporter
    }

    function test_inlineComponentReportsItsFile() {
        reporter.report()
        const entry = lastEntry("from an inline component")
        compare(entry.file, "tst_logger.qml")
        compare(entry.func, "report")
    }

    function test_noQmlFrame() {
        testLog.infoWithoutQmlCaller("without a caller")
        const entry = lastEntry("without a caller")
        compare(entry.file, "Unknown")
        compare(entry.line, 0)
        compare(entry.func, "<unknown>")
    }

    function test_parseStackTraceNamesItsCaller() {
        const caller = Logger.parseStackTrace()
        compare(caller.file, "tst_logger.qml")
        compare(caller.func, "test_parseStackTraceNamesItsCaller")
    }

    function test_lineBreakStaysOnOneLine() {
        const before = testLog.lines().length
        Logger.info("two\nlines \"quoted\"")
        compare(testLog.lines().length, before + 1)
        const line = testLog.lastLine()
        verify(line.endsWith("\"two\\nlines \\\"quoted\\\"\""), line)
    }

    function test_emptyMessage() {
        Logger.info("")
        verify(testLog.lastLine().endsWith("[test_emptyMessage] \"\""), testLog.lastLine())
    }
}
