// The recordings: takes at the top and in a folder, most of them scored.
LibrarySceneBase {
    page: "qrc:/qt/qml/tarvik/ui/pages/RecordsPage.qml"
    files: ["data/records/2026-01-02_18-04-11.wav", "data/records/2026-01-02_18-05-40.wav",
            "data/records/2026-01-03_09-12-03.wav", "data/records/2026-01-03_09-15-27.wav",
            "data/records/Concert/2025-12-20_20-00-00.wav"]
    history: [
        { userRecordPath: "data/records/2026-01-02_18-04-11.wav", patternPath: "data/patterns/Warm-ups/Humming 1.wav", result: 93, date: "2026-01-02T18:04:11" },
        { userRecordPath: "data/records/2026-01-02_18-05-40.wav", patternPath: "data/patterns/Intervals/Thirds/Major third.wav", result: 78.4, date: "2026-01-02T18:05:40" },
        { userRecordPath: "data/records/2026-01-03_09-12-03.wav", patternPath: "data/patterns/Intervals/Fifths/Perfect fifth up and down in a long phrase.wav", result: 35, date: "2026-01-03T09:12:03" }
    ]
}
