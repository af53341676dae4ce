import QtQuick
import QtTest
import tarvik

TestCase {
    id: root

    name: "FileTree"
    width: 640
    height: 600
    visible: true
    when: windowShown

    Component {
        id: treeComponent

        FileTreeView {}
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
    }

    // The rows of a tree, in order.
    function rowsOf(tree) {
        const rows = []
        for (const child of Array.from(tree.children))
            if (child.item)
                rows.push(child.item)
        return rows
    }

    function rowNamed(tree, key) {
        return rowsOf(tree).find(row => row.modelItem === key)
    }

    // The model last: rows take the tree's path and flags when they are made.
    function makeTree(properties) {
        const settings = Object.assign({}, properties)
        delete settings.model
        const tree = createTemporaryObject(treeComponent, root, settings)
        tree.model = properties.model
        waitForRendering(tree)
        return tree
    }

    function test_emptyModels() {
        compare(rowsOf(makeTree({ model: undefined })).length, 0)
        compare(rowsOf(makeTree({ model: {} })).length, 0)
        const tree = makeTree({ model: { empty: {} } })
        const folder = rowNamed(tree, "empty")
        verify(folder.isFolder)
        compare(rowsOf(folder.subtree).length, 0)
    }

    function test_titles_data() {
        return [
            { tag: "take.wav", key: "take.wav", title: "take" },
            { tag: "take.WAV", key: "take.WAV", title: "take.WAV" },
            { tag: "a.wav.wav", key: "a.wav.wav", title: "a.wav" },
            { tag: "my.wavfile.wav", key: "my.wavfile.wav", title: "myfile.wav" },
            { tag: "markup", key: "<i>x</i>.wav", title: "<i>x</i>" }
        ]
    }

    function test_titles(data) {
        const tree = makeTree({ model: { [data.key]: null } })
        const title = rowNamed(tree, data.key).titleLabel
        compare(title.text, data.title)
        compare(title.textFormat, Text.PlainText)
        compare(title.font.pointSize, 15)
        verify(!title.font.bold)
    }

    function test_pathsAndIndents_data() {
        return [
            { tag: "with a path", path: "data/records", expected: "data/records/2024/x.wav" },
            { tag: "without", path: "", expected: "2024/x.wav" }
        ]
    }

    function test_pathsAndIndents(data) {
        const tree = makeTree({ model: { "2024": { "x.wav": null } }, path: data.path })
        const folder = rowNamed(tree, "2024")
        const file = rowNamed(folder.subtree, "x.wav")
        compare(file.path, data.expected)
        compare(file.playButton.file, data.expected)
        compare(folder.leftPadding, 0)
        compare(file.leftPadding, 10)
        compare(folder.titleLabel.font.pointSize, 16)
        verify(folder.titleLabel.font.bold)
        verify(!folder.playButton.visible, "folders cannot be played")
        verify(file.playButton.visible)
        verify(!file.deleteButton.visible, "no delete without canDelete")
    }

    function test_clickTravelsUp() {
        const tree = makeTree({ model: { a: { b: { "x.wav": null } } }, path: "data" })
        const clicks = spy(tree, "fileClicked")
        const a = rowNamed(tree, "a")
        const b = rowNamed(a.subtree, "b")
        const file = rowNamed(b.subtree, "x.wav")
        compare(file.line.mapToItem(tree, 0, 0).x, 30, "indents add up: 10, then 20 more")
        mouseClick(a.titleBox)
        compare(clicks.count, 0, "a folder row does nothing")
        mouseClick(file.titleBox)
        compare(clicks.count, 1)
        compare(clicks.signalArguments[0][0], "data/a/b/x.wav")
    }

    function test_deleteHidesTheLineOnly() {
        testData.writeFile("data/records/old/take.wav", "RIFF")
        const tree = makeTree({ model: { old: { "take.wav": null } }, path: testData.path("data/records"), canDelete: true })
        const folder = rowNamed(tree, "old")
        const file = rowNamed(folder.subtree, "take.wav")
        verify(folder.deleteButton.visible, "folders carry a delete button too")
        tryVerify(() => file.playButton.x > 0, 1000, "the line is laid out")
        mouseClick(file.deleteButton)
        verify(!testData.exists("data/records/old/take.wav"))
        verify(!file.line.visible)
        // A folder is never removed; the button reports the click all the
        // same, and the line hides, leaving the folder and its subtree.
        mouseClick(folder.deleteButton)
        verify(testData.isDirectory("data/records/old"))
        verify(!folder.line.visible)
        verify(folder.subtree.visible)
    }
}
