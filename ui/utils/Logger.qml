pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import by.tarvik.logger

// The interface's way into the application log: each call names the QML
// file, line and function it was made from, taken from the script stack.
QtObject {
    id: logger

    function debug(message) {
        const caller = parseStackTrace()
        QmlLogger.debug(message, caller.file, caller.line, caller.func)
    }

    function info(message) {
        const caller = parseStackTrace()
        QmlLogger.info(message, caller.file, caller.line, caller.func)
    }

    function warning(message) {
        const caller = parseStackTrace()
        QmlLogger.warning(message, caller.file, caller.line, caller.func)
    }

    function critical(message) {
        const caller = parseStackTrace()
        QmlLogger.critical(message, caller.file, caller.line, caller.func)
    }

    // The engine writes one frame per line, innermost first, as
    // "<function>@<url>:<line>" ("expression for onClicked" for a handler,
    // nothing before the "@" for an unnamed function). Frames of any file
    // named Logger.qml are this singleton's own.
    function parseStackTrace() {
        const unknown = { file: "Unknown", line: 0, func: "<unknown>" }
        try {
            const frames = new Error().stack.split("\n")
            for (let i = 0; i < frames.length; ++i) {
                const frame = frames[i]
                if (frame.indexOf("Logger.qml") >= 0)
                    continue
                const location = /([^\/]*\.qml):(\d+)/.exec(frame)
                if (!location)
                    continue
                const at = frame.indexOf("@")
                const func = at > 0 ? frame.substring(0, at) : ""
                return { file: location[1], line: parseInt(location[2], 10), func: func.length > 0 ? func : "<anonymous>" }
            }
        } catch (e) {
            return unknown
        }
        return unknown
    }
}
