pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick

// Name order as people read it: runs of digits compare by their value
// ("Lesson 2" before "Lesson 10"), letters without regard to case. The
// engine's localeCompare here ignores its numeric option, hence our own.
// Sorting many names: make each key once with key(), then compareKeys().
QtObject {
    // Alternating runs: a digit run as { digits, zeros } (its value without
    // leading zeros, so any length compares exactly), a text run as its
    // lower-cased text.
    function key(text: string): var {
        const parts = []
        let zeros = 0
        const runs = String(text).match(/\d+|\D+/g) || []
        for (const run of runs) {
            if (run.charCodeAt(0) >= 48 && run.charCodeAt(0) <= 57) {
                const digits = run.replace(/^0+/, "")
                zeros += run.length - digits.length
                parts.push({ digits: digits })
            } else {
                parts.push({ text: run.toLowerCase() })
            }
        }
        return { parts: parts, zeros: zeros, text: String(text) }
    }

    function comparePart(a: var, b: var): int {
        const aNumber = a.digits !== undefined
        const bNumber = b.digits !== undefined
        if (aNumber !== bNumber)
            return aNumber ? -1 : 1
        if (aNumber) {
            if (a.digits.length !== b.digits.length)
                return a.digits.length < b.digits.length ? -1 : 1
            return a.digits < b.digits ? -1 : (a.digits > b.digits ? 1 : 0)
        }
        if (a.text === b.text)
            return 0
        const order = a.text.localeCompare(b.text)
        // Collation may call different texts equal; code units decide then.
        return order !== 0 ? (order < 0 ? -1 : 1) : (a.text < b.text ? -1 : 1)
    }

    // Equal runs leave the shorter name first, then fewer leading zeros
    // ("2" before "02"), then code units (upper case first), so that the
    // order is total and the same on every run.
    function compareKeys(a: var, b: var): int {
        const count = Math.min(a.parts.length, b.parts.length)
        for (let i = 0; i < count; ++i) {
            const order = comparePart(a.parts[i], b.parts[i])
            if (order !== 0)
                return order
        }
        if (a.parts.length !== b.parts.length)
            return a.parts.length < b.parts.length ? -1 : 1
        if (a.zeros !== b.zeros)
            return a.zeros < b.zeros ? -1 : 1
        return a.text < b.text ? -1 : (a.text > b.text ? 1 : 0)
    }

    // A sorted copy of a list of objects, by the text of `groupField` and
    // then by that of `nameField`; each key is made once per object.
    function sortedBy(list: var, groupField: string, nameField: string): var {
        const keyed = list.map(item => ({ item: item, group: key(item[groupField]), name: key(item[nameField]) }))
        keyed.sort((a, b) => compareKeys(a.group, b.group) || compareKeys(a.name, b.name))
        return keyed.map(entry => entry.item)
    }

    function compare(a: string, b: string): int {
        return compareKeys(key(a), key(b))
    }
}
