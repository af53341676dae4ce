// The home page of a first start: lessons on disk, nothing practised yet.
HomeSceneBase {
    lessons: {
        const list = []
        for (let i = 1; i <= 50; ++i)
            list.push((i <= 20 ? "Warm-ups/" : (i <= 38 ? "Intervals/" : "Songs/")) + "lesson" + i + ".wav")
        return list
    }
}
