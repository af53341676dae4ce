import QtQuick
import QtTest
import by.tarvik.file
import tarvik

TestCase {
    id: root

    name: "Icons"
    width: 200
    height: 100
    visible: true
    when: windowShown

    FileApi {
        id: files
    }

    // The glyph properties in declaration order, read from the module's copy
    // of the singleton (a singleton does not enumerate its properties).
    function glyphNames() {
        const source = files.readTextResource("qrc:/qt/qml/tarvik/ui/utils/Icons.qml")
        const names = []
        const declaration = /readonly property string (fa[A-Z0-9]\w*): "/g
        let match
        while ((match = declaration.exec(source)) !== null)
            names.push(match[1])
        return names
    }

    function test_listedCodePoints_data() {
        return [
            { tag: "faArrowLeft", code: 0xF060 }, { tag: "faArrowTrendUp", code: 0xE098 },
            { tag: "faBars", code: 0xF0C9 }, { tag: "faBook", code: 0xF02D }, { tag: "faBookOpen", code: 0xF518 },
            { tag: "faChartLine", code: 0xF201 }, { tag: "faCheck", code: 0xF00C }, { tag: "faChevronDown", code: 0xF078 },
            { tag: "faClock", code: 0xF017 }, { tag: "faFileAudio", code: 0xF1C7 }, { tag: "faFolder", code: 0xF07B },
            { tag: "faFolderOpen", code: 0xF07C }, { tag: "faGear", code: 0xF013 }, { tag: "faGuitar", code: 0xF7A6 },
            { tag: "faHouse", code: 0xF015 }, { tag: "faList", code: 0xF03A }, { tag: "faMagnifyingGlass", code: 0xF002 },
            { tag: "faMicrophone", code: 0xF130 }, { tag: "faMicrophoneLines", code: 0xF3C9 }, { tag: "faMoon", code: 0xF186 },
            { tag: "faMusic", code: 0xF001 }, { tag: "faPlay", code: 0xF04B }, { tag: "faRedo", code: 0xF01E },
            { tag: "faScaleBalanced", code: 0xF24E }, { tag: "faShieldHalved", code: 0xF3ED }, { tag: "faSliders", code: 0xF1DE },
            { tag: "faStop", code: 0xF04D }, { tag: "faSun", code: 0xF185 }, { tag: "faTrash", code: 0xF1F8 },
            { tag: "faTrophy", code: 0xF091 }, { tag: "faXmark", code: 0xF00D },
            // The naming rule: digits, single letters and brand names.
            { tag: "faArrowDown19", code: 0xF162 }, { tag: "faArrowDownAZ", code: 0xF15D },
            { tag: "faXRay", code: 0xF497 }, { tag: "faMoneyBill1Wave", code: 0xF53B },
            { tag: "faBrands500px", code: 0xF26E }, { tag: "faBrandsCss3Alt", code: 0xF38B }
        ]
    }

    function test_listedCodePoints(data) {
        const glyph = Icons[data.tag]
        compare(typeof glyph, "string")
        compare(glyph.length, 1)
        compare(glyph.charCodeAt(0), data.code)
    }

    function test_aliasesShareTheirIconsGlyph_data() {
        return [
            { tag: "magnifying glass", names: ["faMagnifyingGlass", "faSearch"] },
            { tag: "xmark", names: ["faXmark", "faClose", "faMultiply", "faRemove", "faTimes"] },
            { tag: "gear", names: ["faGear", "faCog"] },
            { tag: "house", names: ["faHouse", "faHome", "faHomeAlt", "faHomeLgAlt"] },
            { tag: "redo", names: ["faArrowRotateRight", "faRedo"] }
        ]
    }

    function test_aliasesShareTheirIconsGlyph(data) {
        for (const name of data.names)
            compare(Icons[name], Icons[data.names[0]], name)
    }

    function test_redoIsNotRotateRight() {
        compare(Icons.faRotateRight.charCodeAt(0), 0xF2F9)
        verify(Icons.faRedo !== Icons.faRotateRight)
    }

    function test_ordinaryCharactersHaveNoProperty() {
        for (const name of ["faPlus", "faQuestion", "fa0", "faAt", "faA"])
            verify(Icons[name] === undefined, name)
    }

    function test_tableOrderAndRange() {
        const names = glyphNames()
        verify(names.length > 2000, "a full table, not a hand-picked list: " + names.length)
        compare(names[0], "faBrandsFirefoxBrowser")
        compare(Icons[names[0]].charCodeAt(0), 0xE007)
        compare(names[names.length - 1], "faCaravan")
        compare(Icons.faCaravan.charCodeAt(0), 0xF8FF)

        // Brands first, then the rest, each section by ascending code point,
        // and every value one UTF-16 unit of the Private Use Area.
        let inBrands = true
        let previous = 0
        for (const name of names) {
            const glyph = Icons[name]
            compare(typeof glyph, "string", name)
            compare(glyph.length, 1, name)
            const code = glyph.charCodeAt(0)
            verify(code >= 0xE000 && code <= 0xF8FF, name)
            const brand = name.startsWith("faBrands")
            if (inBrands && !brand) {
                inBrands = false
                previous = 0
            }
            verify(brand === inBrands, name + " lies in the wrong section")
            verify(code >= previous, name + " is out of order")
            previous = code
        }
    }

    function test_fontsLoad() {
        tryCompare(Icons, "familySolid", "Font Awesome 7 Free")
        tryCompare(Icons, "familyRegular", "Font Awesome 7 Free")
        tryCompare(Icons, "familyBrands", "Font Awesome 7 Brands")
    }

    Row {
        Text {
            id: musicGlyph
            text: Icons.faMusic
            font.family: Icons.familySolid
            font.weight: Font.Black
            font.pixelSize: 32
        }

        Text {
            id: houseGlyph
            text: Icons.faHouse
            font: musicGlyph.font
        }
    }

    // Glyphs missing from the font would all be drawn as the same box.
    function test_glyphsAreDrawnFromTheSolidFace() {
        tryCompare(Icons, "familySolid", "Font Awesome 7 Free")
        compare(musicGlyph.font.family, "Font Awesome 7 Free")
        waitForRendering(musicGlyph)
        const music = grabImage(musicGlyph)
        const house = grabImage(houseGlyph)
        verify(musicGlyph.contentWidth > 16, "width " + musicGlyph.contentWidth)
        verify(!music.equals(house), "two different icons look alike")
    }
}
