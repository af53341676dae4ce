import QtQuick

// The lessons and results of the library pictures: five categories, one
// with groups, practised in part.
LibrarySceneBase {
    files: {
        const list = []
        const add = (category, names) => names.forEach(name => list.push("data/patterns/" + category + "/" + name))
        add("Warm-ups", ["Humming 1.wav", "Humming 2.wav", "Humming 10.wav", "Lip trill.wav", "Sirens (slide up).wav"])
        add("Intervals", ["Seconds/Major second 1.wav", "Seconds/Major second 2.wav", "Seconds/Minor second.wav",
                          "Thirds/Major third.wav", "Thirds/Minor third.wav", "Fifths/Perfect fifth up and down in a long phrase.wav",
                          "Octave.wav"])
        add("Folk songs", ["Kalinka.wav", "Oy, to ne vecher.WAV", "Korobeiniki.wav"])
        add("Arpeggios", ["Major arpeggio.wav", "Minor arpeggio.wav"])
        add("Breathing", ["Long tone.wav"])
        return list
    }
    results: ({
        "data/patterns/Warm-ups/Humming 1.wav": [62, 93],
        "data/patterns/Warm-ups/Humming 2.wav": [71, 78.4],
        "data/patterns/Warm-ups/Lip trill.wav": [35],
        "data/patterns/Intervals/Seconds/Major second 1.wav": [95],
        "data/patterns/Intervals/Seconds/Minor second.wav": [58.6],
        "data/patterns/Intervals/Thirds/Major third.wav": [82],
        "data/patterns/Folk songs/Oy, to ne vecher.WAV": [91]
    })
}
