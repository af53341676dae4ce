pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick

// How the settings screen reads numbers from typed text and writes them
// back. Reading is forgiving (a decimal comma, trailing units) but never
// invents a value: text that does not begin with a number gives NaN.
QtObject {
    // Int32, the range of every whole-number setting.
    readonly property real integerMin: -2147483648
    readonly property real integerMax: 2147483647

    // The longest leading decimal number after the first comma became a
    // point: blanks, an optional sign, digits with at most one point, an
    // optional exponent. "Infinity" and overflowing exponents give NaN, so
    // they never reach a setting.
    function parseDecimal(text) {
        const source = String(text === undefined || text === null ? "" : text).replace(",", ".")
        const match = /^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)/.exec(source)
        if (!match)
            return NaN
        const value = Number(match[1])
        return isFinite(value) ? value : NaN
    }

    // Blanks, an optional sign and the digits after it; reading stops at
    // the first other character (12.7 gives 12, "15 ms" 15). Outside the
    // int range the text has no whole number a setting could take.
    function parseInteger(text) {
        const source = String(text === undefined || text === null ? "" : text)
        const match = /^\s*([+-]?\d+)/.exec(source)
        if (!match)
            return NaN
        const value = Number(match[1])
        if (value < integerMin || value > integerMax)
            return NaN
        return value === 0 ? 0 : value
    }

    // The shortest text that reads back as the same number (3, 0.25, 32).
    function shortest(value) {
        return typeof value === "number" && isFinite(value) ? String(value) : ""
    }

    function fixed(value, decimals) {
        return typeof value === "number" && isFinite(value) ? value.toFixed(decimals) : ""
    }
}
