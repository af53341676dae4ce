import QtQuick
import QtTest
import by.tarvik.library

// The orders below hold under any collation: no pair depends on how a
// locale weighs letters of different scripts or punctuation.
TestCase {
    name: "NaturalOrder"

    function test_sortedOrder_data() {
        return [
            { tag: "digit runs by value", sorted: ["Lesson 1", "Lesson 2", "Lesson 9", "Lesson 10", "Lesson 100"] },
            { tag: "several runs", sorted: ["Part 2 step 3", "Part 2 step 12", "Part 10 step 1"] },
            { tag: "mixed case", sorted: ["alto 2", "Alto 3", "ALTO 10", "bass 1", "Bass 2"] },
            { tag: "same name in other case: upper first", sorted: ["Lesson 5", "lesson 5"] },
            { tag: "leading zeros", sorted: ["Lesson 1", "Lesson 02", "Lesson 003", "Lesson 10"] },
            { tag: "equal value: fewer zeros first", sorted: ["Lesson 2", "Lesson 02", "Lesson 002"] },
            { tag: "Cyrillic", sorted: ["Упражнение", "Урок 1", "урок 2", "Урок 10"] },
            { tag: "Cyrillic case", sorted: ["арпеджио 3", "Арпеджио 20", "Гамма 1", "гамма 01"] },
            { tag: "numbers before letters", sorted: ["2 part", "10 part", "a part"] },
            { tag: "longer than any integer", sorted: ["x 99999999999999999998", "x 99999999999999999999", "x 100000000000000000000"] },
            { tag: "prefix first", sorted: ["take", "take 1", "take 1 b"] },
            { tag: "with extension", sorted: ["02.wav", "2a.wav", "10.wav"] }
        ]
    }

    function test_sortedOrder(data) {
        verify(data.sorted.length > 0)
        // Every permutation that a sort could see starts from some order;
        // reversed and rotated inputs cover both directions of each pair.
        for (const start of [data.sorted.slice().reverse(), data.sorted.slice(1).concat(data.sorted.slice(0, 1))]) {
            const sorted = start.slice().sort((a, b) => NaturalOrder.compare(a, b))
            compare(sorted, data.sorted)
        }
        for (let i = 0; i < data.sorted.length; ++i) {
            compare(NaturalOrder.compare(data.sorted[i], data.sorted[i]), 0, "equal to itself")
            for (let j = i + 1; j < data.sorted.length; ++j) {
                compare(NaturalOrder.compare(data.sorted[i], data.sorted[j]), -1, data.sorted[i] + " < " + data.sorted[j])
                compare(NaturalOrder.compare(data.sorted[j], data.sorted[i]), 1)
            }
        }
    }

    // Lists sort by their group first, then by name; keys are made once
    // per entry, so they must order exactly as compare() does.
    function test_sortedBy() {
        const list = [
            { dir: "Part 10", name: "b10" }, { dir: "part 2", name: "B2" }, { dir: "Part 10", name: "a" },
            { dir: "part 2", name: "b02" }, { dir: "part 2", name: "b1" }, { dir: "", name: "z" }
        ]
        const sorted = NaturalOrder.sortedBy(list, "dir", "name")
        compare(sorted.map(entry => entry.dir + ":" + entry.name), [":z", "part 2:b1", "part 2:B2", "part 2:b02", "Part 10:a", "Part 10:b10"])
        compare(NaturalOrder.sortedBy([], "dir", "name"), [])
    }
}
