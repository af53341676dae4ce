// The documents the information pages read from the module's resources: the
// guide and the privacy notice in both languages, and the licence documents,
// each listed by the licences page and nothing unlisted.

#include <QtTest>

#include <QDirIterator>
#include <QtEndian>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Ends in a slash so that relative names can be appended directly, and so that cutting its length
// off a found path gives back a name the two resource readers accept.
const QString kRoot = QStringLiteral(":/qt/qml/tarvik/");

// The sentences of Debian's copyright files that named a Debian system's
// licence files, and what the application shows in their place.
struct PathSentence
{
    // The tag of the verbatim() data row whose source file holds the sentence.
    const char *row;
    // Matched byte for byte, so the line breaks and leading spaces are part of the sentence.
    const char *debian;
    const char *shown;
};

// Several entries may share a row and are then applied in turn. Some of the libgomp sentences
// begin alike and differ only after the first path, so they are quoted up to the part that makes
// them unique.
const PathSentence kPathSentences[] = {
    {"ALGLIB",
     " On Debian systems, the complete text of the GNU General\n Public License version 2 can be found in \"/usr/share/common-licenses/GPL-2\".",
     " The complete text of the GNU General Public License version 2 is\n the entry \"ALGLIB 3.19.0\" of the Open-source licences page of this application."},
    {"FFTW",
     " On Debian systems, the complete text of the GNU General\n Public License version 2 can be found in \"/usr/share/common-licenses/GPL-2\".",
     " The complete text of the GNU General Public License version 2 is\n the entry \"ALGLIB 3.19.0\" of the Open-source licences page of this application."},
    {"libgomp",
     "On Debian GNU/Linux systems, the complete text of the GNU General\nPublic License is in `/usr/share/common-licenses/GPL', version 3 of this\nlicense in `/usr/share/common-licenses/GPL-3'.",
     "The complete text of version 3 of the GNU General Public License is the\nentry \"GNU General Public License\" of the Open-source licences page of this\napplication."},
    {"libgomp",
     "On Debian GNU/Linux systems, the complete text of this license is in\n`/usr/share/common-licenses/GFDL-1.2'.",
     "This application contains none of the documentation and does not show\nthis license."},
    {"libgomp",
     "On Debian GNU/Linux systems, the complete text of the GNU General\nPublic License is in `/usr/share/common-licenses/GPL', version 2 of this\nlicense in `/usr/share/common-licenses/GPL-2'.",
     "The complete text of version 2 of the GNU General Public License is the\nentry \"ALGLIB 3.19.0\" of the Open-source licences page of this application."},
    {"libgomp",
     "On Debian GNU/Linux systems, the complete text of the GNU General\nPublic License is in `/usr/share/common-licenses/GPL', the Artistic\nlicense in `/usr/share/common-licenses/Artistic'.",
     "This application contains no part of the D compiler and does not show\nthe Artistic License or version 1 of the GNU General Public License."},
    {"libgomp",
     "Public License. On Debian systems, the complete text of this license\ncan be found in /usr/share/common-licenses/GPL.",
     "Public License. The complete text of its version 3 is the entry \"GNU\nGeneral Public License\" of the Open-source licences page of this application."},
    {"libgomp",
     "General Public License. On Debian systems, the complete text of this\nlicense be found in /usr/share/common-licenses/LGPL.",
     "General Public License. This application contains no part of newlib and\ndoes not show that license."},
};

QString resourceText(const QString &path)
{
    // Text mode turns CR LF into LF, and fromUtf8 replaces malformed bytes without reporting them.
    // Tests of line endings or encoding therefore have to start from resourceBytes().
    QFile file(kRoot + path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

QByteArray resourceBytes(const QString &path)
{
    QFile file(kRoot + path);
    // A resource that cannot be opened and an empty one both give an empty array, so callers check
    // for emptiness before relying on the content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Headings of a Markdown text: "#" lines and "##" lines, in order.
QStringList headings(const QString &text, const QString &marker)
{
    QStringList result;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The space after the marker keeps the levels apart: "## Lessons" does not start with "#
        // ", so a search for "#" finds titles only.
        if (line.startsWith(marker + QLatin1Char(' ')))
            result << line.mid(marker.size() + 1);
    }
    return result;
}

// A translation kept in the catalogue for a text the interface no longer shows.
bool retired(const QXmlStreamAttributes &attributes)
{
    // A missing attribute reads as empty and an "unfinished" one matches neither word, so both
    // kinds of translation still count as current.
    const QStringView type = attributes.value(QLatin1String("type"));
    return type == QLatin1String("vanished") || type == QLatin1String("obsolete");
}

// A PNG file's header: size, bit depth and colour type (2 is RGB without
// alpha); an invalid size for anything else.
struct PngHeader
{
    QSize size;
    // These defaults match no real picture, so a file whose header is rejected fails the
    // comparisons in guidePictures() instead of passing by chance.
    int bitDepth = 0;
    int colourType = -1;
};

PngHeader pngHeader(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // The 29 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type and 13 of IHDR
    // data. The chunk type therefore starts at byte 12.
    if (bytes.size() < 29 || !bytes.startsWith(signature) || bytes.mid(12, 4) != "IHDR")
        return {};
    const auto number = [&bytes](int at) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData() + at));
    };
    // Within IHDR the width is at 16, the height at 20, then one byte each for bit depth and
    // colour type. Going through uchar keeps a byte above 127 from turning negative where char is
    // signed.
    return {QSize(int(number(16)), int(number(20))), int(uchar(bytes.at(24))), int(uchar(bytes.at(25)))};
}

// The pictures of a Markdown text in order: (section, alternative text, path).
QList<QStringList> pictures(const QString &text)
{
    QList<QStringList> result;
    QString section;
    // Anchored at both ends, so only a picture alone on its line is collected; one inside a
    // sentence would be missing from the result and show up as a wrong count in guidePictures().
    const QRegularExpression image(QStringLiteral("^!\\[([^\\]]*)\\]\\(([^)]+)\\)$"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The section carries over to the following lines until the next "## " heading. A picture
        // before the first heading gets an empty section.
        if (line.startsWith(QLatin1String("## ")))
            section = line.mid(3);
        const QRegularExpressionMatch match = image.match(line);
        if (match.hasMatch())
            result << QStringList{section, match.captured(1), match.captured(2)};
    }
    return result;
}

// Every translation of `source` in the Russian catalogue, by context.
QMultiHash<QString, QString> catalogue()
{
    // Keyed by source text, with "context, tab, translation" as the value, because the same
    // English text can occur in several components with different translations.
    QMultiHash<QString, QString> result;
    QFile file(QStringLiteral(TARVIK_SOURCE_DIR "/translations/tarvik_ru.ts"));
    // An unreadable catalogue gives an empty hash. The lookups then find nothing, and the tests
    // fail on the missing translations.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    // Both outlive one turn of the loop: the file gives a context's name before its messages, and
    // a message's source before its translation, so each translation is stored with the latest
    // values of the two.
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A text the interface breaks over two lines is quoted on one; a
        // plural translation reads as its forms run together.
        const auto oneLine = [&xml] {
            return xml.readElementText(QXmlStreamReader::IncludeChildElements).replace(QLatin1Char('\n'), QLatin1Char(' '));
        };
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = oneLine();
        else if (xml.name() == QLatin1String("translation") && !retired(xml.attributes()))
            result.insert(source, context + QLatin1Char('\t') + oneLine());
    }
    return result;
}

QStringList translations(const QMultiHash<QString, QString> &all, const QString &source, const QString &context = {})
{
    QStringList result;
    // Splits an entry at its first tab, so a tab inside the translation survives. With an empty
    // context, translations from every component are returned.
    for (const QString &entry : all.values(source)) {
        const QString entryContext = entry.section(QLatin1Char('\t'), 0, 0);
        if (context.isEmpty() || entryContext == context)
            result << entry.section(QLatin1Char('\t'), 1);
    }
    return result;
}

// An interface text that the guides quote, and the component that shows it
// (none for the guide's own name of a mode).
struct GuideName
{
    QString english;
    QString russian;
    QString context;
};

QList<GuideName> guideNameTable()
{
    // Shared by guideNames_data() and guideQuotesListed(), so a text newly set in bold in a guide
    // needs an entry here. The English text also serves as the row's tag and as the key into the
    // catalogue.
    return {
        {"Start singing", "Начать петь", "HomePage"},
        {"All lessons", "Все уроки", "TemplateFilesPage"},
        {"New", "Новые", "TemplateFilesPage"},
        {"Improve", "Улучшить", "TemplateFilesPage"},
        {"Mastered", "Освоено", "TemplateFilesPage"},
        {"Press to start", "Нажмите, чтобы начать", "PracticeCentreControls"},
        {"Listen to Yours", "Слушать своё", "TrainingPage"},
        {"Pause", "Пауза", "PracticePauseRow"},
        {"Play Reference", "Слушать образец", "TrainingPage"},
        {"Record", "Запись", "RecordRoundButton"},
        {"Melodic Similarity", "Мелодическое сходство", "ResultCard"},
        {"Tonal Error", "Тональная ошибка", "ResultCard"},
        {"Tonal Error Power", "Степень тональной ошибки", "SettingsPage"},
        {"Min F0 (Hz)", "Мин. F0 (Гц)", "SettingsPage"},
        {"Max F0 (Hz)", "Макс. F0 (Гц)", "SettingsPage"},
        {"Advanced", "Расширенные", "SettingsPage"},
        {"My recordings", "Мои записи", "RecordsPage"},
        {"Delete user data", "Удалить данные пользователя", "SettingsPage"},
        {"Play & Listen", "Play & Listen", ""},
    };
}

QSet<QString> boldTexts(const QString &text)
{
    QSet<QString> result;
    // The text between the markers may contain no asterisk, which stops one match from running on
    // into the next bold text. Repeated names collapse in the set.
    const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    for (auto it = bold.globalMatch(text); it.hasNext();)
        result.insert(it.next().captured(1));
    return result;
}

} // namespace

class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The library registers its resources when loaded; naming them here
        // makes the test load it.
        Q_INIT_RESOURCE(tarvik_documents);
        Q_INIT_RESOURCE(tarvik_core_raw_qml_0);
        Q_INIT_RESOURCE(tarvik_core_raw_qml_1);
    }

    void documents_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QStringList>("sections");
        // The complete list in order, so adding, renaming or moving a section of a document means
        // changing its row as well.
        QTest::addRow("guide en") << "docs/quick_guide_en.md" << false
                                  << QStringList{"Lessons", "How to practice", "Scores", "What stays on the device"};
        QTest::addRow("guide ru") << "docs/quick_guide_ru.md" << true
                                  << QStringList{"Уроки", "Как заниматься", "Оценки", "Что остаётся на устройстве"};
        QTest::addRow("privacy en") << "docs/privacy_policy_en.md" << false
                                    << QStringList{"What the app stores", "How long it stays", "Sharing and children",
                                                   "Changes and contact"};
        QTest::addRow("privacy ru") << "docs/privacy_policy_ru.md" << true
                                    << QStringList{"Что приложение хранит", "Как долго они хранятся",
                                                   "Передача данных и дети", "Изменения и контакт"};
    }

    // UTF-8 without a byte-order mark, line feeds, one title, the four
    // sections in order; English in ASCII, Russian in Cyrillic.
    void documents()
    {
        QFETCH(QString, path);
        QFETCH(bool, russian);
        QFETCH(QStringList, sections);
        const QByteArray bytes = resourceBytes(path);
        QVERIFY2(!bytes.isEmpty(), qPrintable(path));
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(bytes.endsWith('\n'));
        // Unlike QString::fromUtf8(), the decoder remembers that it met malformed input, and
        // hasError() reports it after the conversion.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(bytes);
        QVERIFY(!decoder.hasError());
        QCOMPARE(headings(text, QStringLiteral("#")).size(), 1);
        // Together with the single "# " heading counted above, this puts the title at the very
        // start of the document.
        QVERIFY(text.startsWith(QStringLiteral("# ")));
        QCOMPARE(headings(text, QStringLiteral("##")), sections);
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
        // Works in both directions: an English document with one typographic quote fails, and so
        // does a Russian one that is pure ASCII.
        QCOMPARE(ascii, !russian);
        // Being outside ASCII is not enough for Russian, since a dash or a quote would do; at
        // least one Cyrillic letter is required.
        if (russian)
            QVERIFY(text.contains(QRegularExpression(QStringLiteral("[а-яА-ЯёЁ]"))));
        // No relative reference that would resolve to nothing.
        const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
        // Each target is looked up under docs/, so a picture given as a web address fails here
        // too.
        for (auto it = image.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFile::exists(kRoot + QStringLiteral("docs/") + target), qPrintable(target));
        }
    }

    void guidePictures_data()
    {
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<QStringList>>("expected");
        // Section, alternative text and file name, in the order of the guide. The test adds the
        // language folder, so "02-library.png" becomes "images/en/02-library.png".
        QTest::addRow("en") << "docs/quick_guide_en.md" << "en"
                            << QList<QStringList>{{"Lessons", "Lesson library", "02-library.png"},
                                                  {"Lessons", "Lesson list", "03-lessons.png"},
                                                  {"How to practice", "Home", "01-home.png"},
                                                  {"How to practice", "Lesson before a take", "04-lesson.png"},
                                                  {"Scores", "Take result", "05-lesson-result.png"},
                                                  {"What stays on the device", "My recordings", "06-recordings.png"},
                                                  {"What stays on the device", "Settings", "07-settings.png"}};
        QTest::addRow("ru") << "docs/quick_guide_ru.md" << "ru"
                            << QList<QStringList>{{"Уроки", "Библиотека уроков", "02-library.png"},
                                                  {"Уроки", "Список уроков", "03-lessons.png"},
                                                  {"Как заниматься", "Главный экран", "01-home.png"},
                                                  {"Как заниматься", "Урок до записи", "04-lesson.png"},
                                                  {"Оценки", "Результат попытки", "05-lesson-result.png"},
                                                  {"Что остаётся на устройстве", "Мои записи", "06-recordings.png"},
                                                  {"Что остаётся на устройстве", "Настройки", "07-settings.png"}};
    }

    // Each guide shows the seven screens of its own language, each once, in
    // its sections; every picture is a 600 x 891 PNG in 8-bit RGB without
    // alpha, built into the module.
    void guidePictures()
    {
        QFETCH(QString, guide);
        QFETCH(QString, language);
        QFETCH(QList<QStringList>, expected);
        const QList<QStringList> found = pictures(resourceText(guide));
        // Has to come before the loop, which walks the found pictures and uses the same index in
        // the expected list.
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            const QString path = QStringLiteral("images/%1/%2").arg(language, expected.at(i).at(2));
            QCOMPARE(found.at(i), (QStringList{expected.at(i).at(0), expected.at(i).at(1), path}));
            const PngHeader header = pngHeader(resourceBytes(QStringLiteral("docs/") + path));
            QVERIFY2(header.size == QSize(600, 891), qPrintable(path));
            QCOMPARE(header.bitDepth, 8);
            QCOMPARE(header.colourType, 2);
        }
    }

    // The notice gives its contact address, the configured one, where it
    // asks for questions and again at the end.
    void privacyContact_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addRow("en") << "docs/privacy_policy_en.md";
        QTest::addRow("ru") << "docs/privacy_policy_ru.md";
    }

    void privacyContact()
    {
        QFETCH(QString, notice);
        const QString text = resourceText(notice);
        // Such a text would be a placeholder that the build left unfilled.
        QVERIFY(!text.contains(QLatin1Char('@') + QLatin1String("TARVIK_")));
        // With exactly two occurrences, the next two checks account for both: one before the first
        // "## " heading, one in the last section. A third mention elsewhere would fail here.
        QCOMPARE(text.count(QStringLiteral(TARVIK_PRIVACY_CONTACT)), 2);
        QVERIFY(text.section(QStringLiteral("\n## "), 0, 0).contains(QStringLiteral(TARVIK_PRIVACY_CONTACT)));
        QVERIFY(text.section(QStringLiteral("\n## "), -1).contains(QStringLiteral(TARVIK_PRIVACY_CONTACT)));
    }

    // The licences page's list and the licence resources are the same set.
    void licencesListed()
    {
        const QString page = resourceText(QStringLiteral("ui/pages/LicensesPage.qml"));
        QVERIFY(!page.isEmpty());
        QSet<QString> listed;
        // The page writes its paths relative to its own folder, two levels below the root.
        // Capturing what follows "../../" turns "../../licenses/LGPL-3.0.txt" into
        // "licenses/LGPL-3.0.txt", the form used for the files found below.
        const QRegularExpression path(QStringLiteral("path:\\s*\"\\.\\./\\.\\./([^\"]+)\""));
        for (auto it = path.globalMatch(page); it.hasNext();)
            listed.insert(it.next().captured(1));
        QSet<QString> present;
        if (QFile::exists(kRoot + QStringLiteral("LICENSE")))
            present.insert(QStringLiteral("LICENSE"));
        for (const char *folder : {"licenses", "3rdparty"}) {
            QDirIterator it(kRoot + QLatin1String(folder), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                present.insert(it.next().mid(kRoot.size()));
        }
        // If the application's own licence were absent from both the page and the resources, the
        // two sets could still be equal; this rules that out.
        QVERIFY(listed.contains(QStringLiteral("LICENSE")));
        QCOMPARE(listed, present);
        // A file holding nothing but white space counts as empty, so an entry cannot open a blank
        // text.
        for (const QString &file : std::as_const(listed))
            QVERIFY2(!resourceBytes(file).trimmed().isEmpty(), qPrintable(file));
    }

    void verbatim_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("source");
        // The tags of these rows are also the keys into kPathSentences. Renaming "ALGLIB", "FFTW"
        // or "libgomp" here alone would leave their sentences unreplaced and make the comparison
        // fail.
        QTest::addRow("GPL-2") << "3rdparty/alglib-cpp/gpl2.txt" << "/usr/share/common-licenses/GPL-2";
        QTest::addRow("GPL-3") << "3rdparty/alglib-cpp/gpl3.txt" << "/usr/share/common-licenses/GPL-3";
        QTest::addRow("LGPL-3") << "licenses/LGPL-3.0.txt" << "/usr/share/common-licenses/LGPL-3";
        QTest::addRow("ALGLIB") << "licenses/ALGLIB-copyright.txt" << "/usr/share/doc/libalglib3.19/copyright";
        QTest::addRow("FFTW") << "licenses/FFTW-copyright.txt" << "/usr/share/doc/libfftw3-double3/copyright";
        QTest::addRow("libgomp") << "licenses/GCC-OpenMP-runtime-copyright.txt" << "/usr/share/doc/libgomp1/copyright";
        QTest::addRow("Font Awesome") << "licenses/Font-Awesome-Free-LICENSE.txt"
                                      << TARVIK_SOURCE_DIR "/node_modules/@fortawesome/fontawesome-free/LICENSE.txt";
    }

    // Every licence text is its source's, byte for byte, but for the
    // sentences of a Debian copyright file that sent the reader to a
    // Debian system's licence files: each is replaced once, as the table says.
    void verbatim()
    {
        QFETCH(QString, resource);
        QFETCH(QString, source);
        QFile file(source);
        // Where the packages or node modules are not installed there is nothing to compare with,
        // so the row is skipped rather than failed.
        if (!file.open(QIODevice::ReadOnly))
            QSKIP(qPrintable(source + QStringLiteral(" is not on this machine")));
        QByteArray expected = file.readAll();
        for (const PathSentence &sentence : kPathSentences) {
            // A row without entries in the table, such as GPL-2, gets no replacement and must
            // equal its source completely.
            if (QLatin1String(sentence.row) != QLatin1String(QTest::currentDataTag()))
                continue;
            // replace() changes every occurrence, so the count is checked first. Zero means that
            // the source's wording has changed, two or more that the sentence is too short to name
            // one place.
            QCOMPARE(expected.count(sentence.debian), 1);
            expected.replace(sentence.debian, sentence.shown);
        }
        QCOMPARE(resourceBytes(resource), expected);
    }

    // A licence text read inside the application names the page's entries,
    // never a file of one distribution that the reader's system may lack.
    void noDistributionPaths()
    {
        QDirIterator it(kRoot, {QStringLiteral("*.txt"), QStringLiteral("*.md"), QStringLiteral("LICENSE")},
                        QDir::Files, QDirIterator::Subdirectories);
        // Counts the texts really examined. If the folders were empty or renamed, the loop would
        // check nothing, and the test would pass without the final comparison.
        int read = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            // Keeps to the two licence folders; the guides and the LICENSE at the root also match
            // the name filters but are passed over.
            if (!path.contains(QLatin1String("licenses/")) && !path.contains(QLatin1String("3rdparty/")))
                continue;
            ++read;
            const QString text = resourceText(path.mid(kRoot.size()));
            QVERIFY2(!text.contains(QLatin1String("/usr/share/")), qPrintable(path));
            QVERIFY2(!text.contains(QLatin1String("Debian systems")), qPrintable(path));
        }
        QVERIFY(read > 0);
    }

    // The notices name a Qt module exactly when the build links its library
    // (this test links what the executable links) or the interface imports it.
    void noticesNameWhatIsLinked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("import");
        // The library name stops at ".so", so a mapped file with a version after it still matches,
        // while "libQt6Core.so" does not match "libQt6Core5Compat.so".
        QTest::addRow("Core") << "Qt Core" << "libQt6Core.so" << "";
        QTest::addRow("GUI") << "Qt GUI" << "libQt6Gui.so" << "";
        QTest::addRow("Concurrent") << "Qt Concurrent" << "libQt6Concurrent.so" << "";
        QTest::addRow("QML") << "Qt QML" << "libQt6Qml.so" << "";
        QTest::addRow("Quick") << "Qt Quick" << "libQt6Quick.so" << "";
        QTest::addRow("Controls") << "Controls" << "libQt6QuickControls2.so" << "";
        // An empty library leaves the decision to the import alone. A row with both, like the Qt 5
        // compatibility one, counts as used if either is found.
        QTest::addRow("Layouts") << "Layouts" << "" << "QtQuick.Layouts";
        QTest::addRow("Dialogs") << "Dialogs" << "" << "QtQuick.Dialogs";
        QTest::addRow("Multimedia") << "Qt Multimedia" << "libQt6Multimedia.so" << "";
        QTest::addRow("5 compatibility") << "Qt 5 Compatibility" << "libQt6Core5Compat.so" << "Qt5Compat";
        QTest::addRow("Shapes") << "Shapes" << "" << "QtQuick.Shapes";
    }

    void noticesNameWhatIsLinked()
    {
        QFETCH(QString, name);
        QFETCH(QString, library);
        QFETCH(QString, import);
        // On Linux this lists the files mapped into the running process, which includes the shared
        // libraries loaded for it, directly or through another library.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QString mapped = QString::fromLatin1(maps.readAll());
        // The leading slash ties the match to the start of a file name.
        bool used = !library.isEmpty() && mapped.contains(QLatin1Char('/') + library);
        if (!import.isEmpty()) {
            QDirIterator it(kRoot + QStringLiteral("ui"), {QStringLiteral("*.qml")}, QDir::Files,
                            QDirIterator::Subdirectories);
            // The multiline option lets ^ match at each line of the file, and escaping makes the
            // dot in "QtQuick.Layouts" literal. The word boundary still accepts a longer module
            // name, such as "import Qt5Compat.GraphicalEffects".
            const QRegularExpression line(QStringLiteral("^import %1\\b").arg(QRegularExpression::escape(import)),
                                          QRegularExpression::MultilineOption);
            // Stops at the first importing file, and reads none at all when the library has
            // already settled the question.
            while (it.hasNext() && !used)
                used = line.match(resourceText(it.next().mid(kRoot.size()))).hasMatch();
        }
        const QString notices = resourceText(QStringLiteral("licenses/THIRD_PARTY_NOTICES.md"));
        // Takes what follows the first "## Qt " heading and cuts it at the next heading of that
        // level, so a module named in another section does not count. If there is no such heading
        // the result is empty, which the next check catches.
        const QString qtSection = notices.section(QStringLiteral("\n## Qt "), 1).section(QStringLiteral("\n## "), 0, 0);
        QVERIFY(!qtSection.isEmpty());
        // Fails both when a used module is not named and when a named one is not used. The search
        // is for plain text, so a mention anywhere in the section counts as naming the module.
        QCOMPARE(qtSection.contains(name), used);
    }

    void guideNames_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("context");
        // The name is passed as an argument of "%s" because addRow() takes a printf-style format.
        for (const GuideName &name : guideNameTable())
            QTest::addRow("%s", qPrintable(name.english)) << name.english << name.russian << name.context;
    }

    // Every name a guide sets in bold is one of the names above, so none
    // goes unchecked.
    void guideQuotesListed()
    {
        QSet<QString> english, russian;
        for (const GuideName &name : guideNameTable()) {
            english.insert(name.english);
            russian.insert(name.russian);
        }
        // Equality also works the other way: a listed name that the guide no longer shows in bold
        // fails. Bold therefore cannot be used in the guides for mere emphasis.
        QCOMPARE(boldTexts(resourceText(QStringLiteral("docs/quick_guide_en.md"))), english);
        QCOMPARE(boldTexts(resourceText(QStringLiteral("docs/quick_guide_ru.md"))), russian);
    }

    // The guides quote the interface's own words: the English guide the
    // texts of the component that shows them, the Russian guide their
    // translations there.
    void guideNames()
    {
        QFETCH(QString, english);
        QFETCH(QString, russian);
        QFETCH(QString, context);
        const QString guideEn = resourceText(QStringLiteral("docs/quick_guide_en.md"));
        const QString guideRu = resourceText(QStringLiteral("docs/quick_guide_ru.md"));
        // The asterisks belong to the search, so the same words in running text do not satisfy it.
        QVERIFY2(guideEn.contains(QStringLiteral("**%1**").arg(english)), qPrintable(english));
        QVERIFY2(guideRu.contains(QStringLiteral("**%1**").arg(russian)), qPrintable(russian));
        // "Play & Listen" has no component and is written alike in both guides, so there is no
        // catalogue entry to compare.
        if (context.isEmpty())
            return;
        // The English text has to equal the catalogue's source exactly. If the interface rewords
        // it, the list comes back empty and the failure message shows no translation.
        const QStringList translated = translations(catalogue(), english, context);
        // One component may hold several translations of the same source, so it is enough that the
        // guide's wording is among them.
        QVERIFY2(translated.contains(russian),
                 qPrintable(QStringLiteral("%1 in %2: catalogue has \"%3\"")
                                .arg(english, context, translated.join(QStringLiteral("\", \"")))));
    }

    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
        // The page's name is the context under which the catalogue keeps its texts.
        QTest::addRow("guide") << "User Guide" << "UserGuidePage";
        QTest::addRow("privacy") << "Privacy Policy" << "PrivacyPolicyPage";
        QTest::addRow("licences") << "Open-source licences" << "LicensesPage";
    }

    // The drawer highlights the entry whose text is the page's title, so the
    // two must translate alike.
    void titles()
    {
        QFETCH(QString, title);
        QFETCH(QString, page);
        const QMultiHash<QString, QString> all = catalogue();
        const QStringList inPage = translations(all, title, page);
        const QStringList inDrawer = translations(all, title, QStringLiteral("Main"));
        // Besides ruling out a missing or doubled entry, this makes the calls to first() below
        // valid.
        QCOMPARE(inPage.size(), 1);
        QVERIFY(!inPage.first().isEmpty());
        // A translation equal to the English title would mean that it was left untranslated.
        QVERIFY(inPage.first() != title);
        // Comparing whole lists also requires the drawer to have exactly one translation of the
        // title.
        QCOMPARE(inDrawer, inPage);
    }
};

// A core application is enough here: the tests read text, raw bytes and the PNG header by hand,
// and decode no image.
QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
