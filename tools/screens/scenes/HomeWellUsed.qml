// The home page after many sessions: most lessons practised, several mastered.
HomeSceneBase {
    lessons: {
        const list = []
        for (let i = 1; i <= 50; ++i)
            list.push((i <= 20 ? "Warm-ups/" : (i <= 38 ? "Intervals/" : "Songs/")) + "lesson" + i + ".wav")
        return list
    }
    results: {
        const kept = {}
        for (let i = 1; i <= 37; ++i) {
            const path = lessons[i - 1]
            const base = 55 + (i * 17) % 43
            kept[path] = [base - 6, base - 2, base, base + 1, Math.min(99, base + 4)].slice(i % 3)
        }
        return kept
    }
}
