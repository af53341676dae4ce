import QtQuick
import QtQuick.Controls
import by.tarvik.statistics 1.0
import tarvik

// The application's window for one picture of the user guide, over a data
// directory staged as a user's after some practice: the built lesson set,
// a few kept results, and one earlier take sung and scored on the practice
// page. The window then goes where the picture is (`picture`), through the
// pages' own functions, one step at a time as a user would click.
//
// picture: "home", "library", "lessons", "lesson", "result", "recordings",
// "settings".
Main {
    id: mainWindow

    property string picture: "home"
    property bool settled: false

    readonly property string firstCategory: "1 Useful singing examples"
    readonly property string exercises: "2 Singing exercises"
    // The lesson the guide practises, and the take sung on it.
    readonly property string scaleLesson: "data/patterns/2 Singing exercises/1 Scales/"
                                          + "(2 Five-note scale, baritone)  Do, Re, Mi, Fa, Sol, Fa, Mi, Re, Do.wav"
    readonly property string scaleTake: "Scale baritone - near copy, small pitch errors.wav"
    readonly property string scaleRecord: "data/records/2026-11-21_18-42-07.wav"
    // Two earlier takes on a song, a failed one and a good one, scored
    // before the story starts.
    readonly property string songLesson: "data/patterns/3 Song examples/"
                                         + "(3 Ode to Joy, alto)  Mi, Mi, Fa, Sol, Sol, Fa, Mi, Re, Do, Do, Re, Mi, Mi, Re, Re.wav"
    readonly property var songTakes: [
        ["Ode to Joy alto - melody inverted.wav", "data/records/2026-11-20_19-02-15.wav"],
        ["Ode to Joy alto - sung by a mezzo-soprano.wav", "data/records/2026-11-20_19-05-31.wav"]
    ]

    // Kept results (similarity, tonal error) of lessons practised before.
    readonly property var keptResults: [
        ["data/patterns/1 Useful singing examples/Musical singing/Alt/"
         + "(1 Legato phrase on La)  La, La, La, La, La, La, La, La, La.wav", 84.2, 9.1],
        ["data/patterns/1 Useful singing examples/Musical singing/Alt/"
         + "(1 Legato phrase on La)  La, La, La, La, La, La, La, La, La.wav", 93.6, 4.3],
        ["data/patterns/1 Useful singing examples/Musical singing/Alt/"
         + "(2 Rising and falling line)  Do, Re, Mi, Sol, La, Sol, Mi, Re, Do.wav", 76.8, 12.5],
        ["data/patterns/1 Useful singing examples/Musical singing/Alt/"
         + "(3 Descending five notes)  Sol, Fa, Mi, Re, Do.wav", 58.3, 21.4],
        ["data/patterns/1 Useful singing examples/Musical singing/Tenor/"
         + "(2 Rising line)  Do, Re, Mi, Fa, Sol, La, Sol.wav", 91.2, 5.0],
        ["data/patterns/2 Singing exercises/2 Arpeggios/"
         + "(1 Major triad, bass)  Do, Mi, Sol, Mi, Do.wav", 88.5, 6.7]
    ]

    readonly property StackView stack: mainWindow.pageArea as StackView

    StatisticsApi {
        id: store
    }

    Component {
        id: practicePage

        TrainingPage {}
    }

    function stage() {
        mainWindow.settingsApi.showNavigationMenu = true
        sceneData.removeAll("data")
        sceneData.removeAll("statistics.json")
        sceneData.copyFrom(sceneAppDir + "/data/patterns", "data/patterns")
        store.reloadStatistics()
        for (const kept of keptResults)
            store.registerResult(sceneData.path(kept[0]), kept[1], kept[2])
        for (const take of songTakes)
            sing(songLesson, take[0], take[1])
    }

    // A take on a lesson, scored by the practice page as after a recording:
    // its result is kept and it joins the recordings.
    function sing(lesson: string, take: string, record: string): TrainingPage {
        sceneData.copyFrom(sceneAppDir + "/data/test/" + take, record)
        const page = stack.push(practicePage, { "referenceFilePath": sceneData.path(lesson) },
                                StackView.Immediate) as TrainingPage
        page.updateUserUMP(sceneData.path(record), true)
        return page
    }

    function currentPage(): var {
        return stack.currentItem
    }

    // The road to each picture, a step a tick.
    function steps(): var {
        const home = [() => {
            stack.pop(stack.get(0), StackView.Immediate)
            stack.get(0).refreshStatistics()
        }]
        const library = home.concat([() => mainWindow.showDestination("library")])
        const lessons = library.concat([() => currentPage().openCategory(firstCategory)])
        const lesson = library.concat([() => currentPage().openCategory(exercises),
                                       () => currentPage().openLesson(sceneData.path(scaleLesson))])
        const result = lesson.concat([() => {
            sceneData.copyFrom(sceneAppDir + "/data/test/" + scaleTake, scaleRecord)
            currentPage().updateUserUMP(sceneData.path(scaleRecord), true)
        }])
        const recordings = result.concat([() => mainWindow.showDestination("records")])
        const settings = home.concat([() => mainWindow.showDestination("settings")])
        return { home, library, lessons, lesson, result, recordings, settings }[picture]
    }

    Timer {
        id: stepTimer

        property var pending: []

        interval: 400
        repeat: true
        onTriggered: {
            if (pending.length === 0) {
                stop()
                mainWindow.settled = true
                return
            }
            const step = pending.shift()
            step()
        }
    }

    Timer {
        interval: 200
        running: true
        onTriggered: {
            mainWindow.stage()
            stepTimer.pending = mainWindow.steps()
            stepTimer.start()
        }
    }

    Component.onDestruction: {
        sceneData.removeAll("data")
        sceneData.removeAll("statistics.json")
        store.reloadStatistics()
    }
}
