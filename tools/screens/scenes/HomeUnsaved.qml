// The home page while the statistics file cannot be read: the lessons on
// disk stand in, and the page warns that progress is not being saved.
HomeSceneBase {
    lessons: ["Warm-ups/lesson1.wav", "Warm-ups/lesson2.wav", "Songs/lesson3.wav"]
    unreadable: true
}
