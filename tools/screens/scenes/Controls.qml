pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// The playback, recording and deletion controls, the progress ring and the
// icon card, each in its states. Playing and recording states come from the
// fake audio objects; a running pulse is frozen mid-way so the scene settles.
Item {
    id: scene

    readonly property bool growToContent: true
    readonly property var interactions: [
        { target: hoveredPlay, state: "hovered" },
        { target: focusedPlay, state: "focused", area: focusedPlayCell },
        { target: hoveredRoundPlay.button, state: "hovered", area: hoveredRoundPlay },
        { target: focusedRecord.area, state: "focused", area: focusedRecord },
        { target: hoveredDelete, state: "hovered" },
        { target: hoveredCard, state: "hovered", area: hoveredCardCell },
        { target: focusedCard, state: "focused", area: focusedCardCell }
    ]

    implicitHeight: content.implicitHeight + 2 * AppScale.pagePadding

    // The fake audio object a control made for itself.
    function audioOf(control) {
        for (let i = 0; i < control.data.length; ++i) {
            const child = control.data[i]
            if (child.fakeSetPlaying !== undefined)
                return child
        }
        return null
    }

    // The sample texts the controls show, in the shot's language.
    function sample(english, russian) {
        return sceneLanguage === "ru" ? russian : english
    }

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // A pulse caught a third of the way out, standing still.
    function freezePulse(control) {
        const pulse = findNamed(control, "pulse")
        pulse.running = false
        pulse.scale = 1.25
        pulse.opacity = 0.35
    }

    Component.onCompleted: {
        playingPlay.clicked()
        playingPlayWord.clicked()
        playingRoundPlay.trigger()
        freezePulse(playingRoundPlay)
        playingCompact.trigger()
        freezePulse(playingCompact)
        audioOf(recording).startRecording()
        freezePulse(recording)
        saveFailed.toggle()
        saveFailed.toggle()
        audioOf(microphoneLost).fakeSavePath = "take.wav"
        microphoneLost.toggle()
        audioOf(microphoneLost).fakeLoseMicrophone()
        audioOf(microphoneStillUnavailable).fakeOpenFails = true
        microphoneStillUnavailable.toggle()
        microphoneStillUnavailable.toggle()
    }

    component SectionTitle: Text {
        width: parent ? parent.width : implicitWidth
        font.pixelSize: AppScale.fs(18)
        font.weight: Font.DemiBold
        color: Theme.onSurface(Material.theme)
        elide: Text.ElideRight
    }

    // One control above the name of its state.
    component Labelled: Column {
        id: cell

        property string label
        property real boxWidth: 96
        property real boxHeight: 64
        default property alias control: box.data

        spacing: 4

        Item {
            id: box
            width: Math.max(cell.boxWidth, caption.implicitWidth)
            height: cell.boxHeight
        }

        Text {
            id: caption
            width: box.width
            text: cell.label
            font.pixelSize: AppScale.fs(12)
            color: Theme.onSurfaceVariant(Material.theme)
            horizontalAlignment: Text.AlignHCenter
        }
    }

    component DemoCard: Card {
        anchors.centerIn: parent
        title.text: scene.sample("Lessons", "Уроки")
        icon.text: Icons.faBook
        icon.font.family: Icons.familySolid
        icon.font.weight: Font.Black
    }

    Column {
        id: content

        x: AppScale.pagePadding
        y: AppScale.pagePadding
        width: scene.width - 2 * AppScale.pagePadding
        spacing: AppScale.pageSpacing

        SectionTitle {
            text: "Play button"
        }

        Flow {
            width: parent.width
            spacing: 12

            Labelled {
                label: "Idle"
                PlayButton {
                    anchors.centerIn: parent
                    file: "take.wav"
                }
            }

            Labelled {
                label: "Hovered"
                PlayButton {
                    id: hoveredPlay
                    anchors.centerIn: parent
                    // Offscreen, the platform's default leaves hover off.
                    hoverEnabled: true
                    file: "take.wav"
                }
            }

            Labelled {
                label: "Playing"
                PlayButton {
                    id: playingPlay
                    anchors.centerIn: parent
                    file: "take.wav"
                }
            }

            Labelled {
                id: focusedPlayCell

                label: "Focused"
                PlayButton {
                    id: focusedPlay
                    anchors.centerIn: parent
                    file: "take.wav"
                }
            }

            Labelled {
                label: "32, word"
                boxWidth: 110
                PlayButton {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 10
                    width: 32
                    file: "take.wav"
                    showLabel: true
                }
            }

            Labelled {
                label: "32, word, playing"
                boxWidth: 110
                PlayButton {
                    id: playingPlayWord
                    anchors.verticalCenter: parent.verticalCenter
                    x: 10
                    width: 32
                    file: "take.wav"
                    showLabel: true
                }
            }

            Labelled {
                label: "40"
                PlayButton {
                    anchors.centerIn: parent
                    width: 40
                    file: "take.wav"
                }
            }
        }

        SectionTitle {
            text: "Round play button"
        }

        Flow {
            width: parent.width
            spacing: 12

            Labelled {
                label: "Idle"
                boxHeight: 100
                PlayRoundButton {
                    width: 96
                    anchors.centerIn: parent
                    filePath: "lesson.wav"
                    text: scene.sample("Lesson", "Урок")
                }
            }

            Labelled {
                label: "Hovered"
                boxHeight: 100
                PlayRoundButton {
                    id: hoveredRoundPlay
                    readonly property Item button: scene.findNamed(hoveredRoundPlay, "button")
                    width: 96
                    anchors.centerIn: parent
                    filePath: "lesson.wav"
                    text: scene.sample("Lesson", "Урок")
                }
            }

            Labelled {
                label: "Playing"
                boxHeight: 100
                PlayRoundButton {
                    id: playingRoundPlay
                    width: 96
                    anchors.centerIn: parent
                    filePath: "take.wav"
                    text: scene.sample("Your take", "Ваш дубль")
                }
            }

            Labelled {
                label: "Compact, playing"
                boxHeight: 100
                PlayRoundButton {
                    id: playingCompact
                    width: 96
                    anchors.centerIn: parent
                    compact: true
                    filePath: "take.wav"
                    text: scene.sample("Take", "Дубль")
                }
            }

            Labelled {
                label: "No file"
                boxHeight: 100
                PlayRoundButton {
                    width: 96
                    anchors.centerIn: parent
                    text: scene.sample("Your take", "Ваш дубль")
                }
            }

            Labelled {
                label: "Long caption"
                boxHeight: 100
                PlayRoundButton {
                    width: 96
                    anchors.centerIn: parent
                    filePath: "lesson.wav"
                    icon: Icons.faMusic
                    text: scene.sample("A caption far too long for two lines under the button", "Подпись, слишком длинная для двух строк под кнопкой")
                }
            }
        }

        SectionTitle {
            text: "Record button"
        }

        Flow {
            width: parent.width
            spacing: 12

            Labelled {
                label: "Idle"
                boxWidth: 150
                boxHeight: 150
                RecordRoundButton {
                    anchors.centerIn: parent
                }
            }

            Labelled {
                label: "Recording"
                boxWidth: 150
                boxHeight: 150
                RecordRoundButton {
                    id: recording
                    anchors.centerIn: parent
                }
            }

            Labelled {
                label: "Save failed"
                boxWidth: 220
                boxHeight: 250
                RecordRoundButton {
                    id: saveFailed
                    anchors.centerIn: parent
                }
            }

            Labelled {
                label: "Microphone lost"
                boxWidth: 220
                boxHeight: 260
                RecordRoundButton {
                    id: microphoneLost
                    anchors.centerIn: parent
                }
            }

            Labelled {
                label: "Microphone still unavailable"
                boxWidth: 220
                boxHeight: 360
                RecordRoundButton {
                    id: microphoneStillUnavailable
                    anchors.centerIn: parent
                }
            }

            Labelled {
                label: "Focused"
                boxWidth: 150
                boxHeight: 150
                RecordRoundButton {
                    id: focusedRecord
                    readonly property Item area: scene.findNamed(focusedRecord, "buttonArea")
                    anchors.centerIn: parent
                }
            }
        }

        SectionTitle {
            text: "Delete button"
        }

        Flow {
            width: parent.width
            spacing: 12

            Labelled {
                label: "Normal"
                DeleteButton {
                    anchors.centerIn: parent
                    file: "data/records/take.wav"
                }
            }

            Labelled {
                label: "Hovered"
                DeleteButton {
                    id: hoveredDelete
                    anchors.centerIn: parent
                    hoverEnabled: true
                    file: "data/records/take.wav"
                }
            }

            Labelled {
                label: "40"
                DeleteButton {
                    anchors.centerIn: parent
                    width: 40
                    file: "data/records/take.wav"
                }
            }
        }

        SectionTitle {
            text: "Progress ring"
        }

        Flow {
            width: parent.width
            spacing: 12

            Repeater {
                model: [0, 0.25, 0.66, 1]

                Labelled {
                    id: ringCell

                    required property real modelData

                    label: Math.round(modelData * 100) + " %"
                    boxHeight: 100
                    CircularProgress {
                        anchors.centerIn: parent
                        width: 84
                        height: 84
                        lineWidth: 8
                        progress: ringCell.modelData

                        Text {
                            anchors.centerIn: parent
                            text: Math.round(parent.progress * 100) + "%"
                            font.pixelSize: AppScale.fs(16)
                            font.weight: Font.DemiBold
                            color: Theme.onSurface(Material.theme)
                        }
                    }
                }
            }

            Labelled {
                label: "Score 72, square ends"
                boxHeight: 100
                boxWidth: 130
                CircularProgress {
                    anchors.centerIn: parent
                    width: 64
                    height: 64
                    lineWidth: 5
                    roundCap: false
                    progress: 0.72
                    color: Theme.scoreColor(72, Material.theme)
                }
            }

            Labelled {
                label: "Wide item"
                boxHeight: 100
                boxWidth: 130
                CircularProgress {
                    anchors.centerIn: parent
                    width: 120
                    height: 60
                    lineWidth: 6
                    progress: 0.4
                }
            }
        }

        SectionTitle {
            text: "Icon card"
        }

        Flow {
            width: parent.width
            spacing: 12

            Labelled {
                label: "Normal"
                boxWidth: 170
                boxHeight: 124
                DemoCard {}
            }

            Labelled {
                id: hoveredCardCell
                label: "Hovered"
                boxWidth: 170
                boxHeight: 124
                DemoCard {
                    id: hoveredCard
                }
            }

            Labelled {
                id: focusedCardCell
                label: "Focused"
                boxWidth: 170
                boxHeight: 124
                DemoCard {
                    id: focusedCard
                }
            }

            Labelled {
                label: "No title"
                boxWidth: 170
                boxHeight: 124
                DemoCard {
                    title.text: ""
                }
            }
        }
    }
}
