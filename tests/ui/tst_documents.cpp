// The documents the information pages read from the module's resources: the
// guide and the privacy notice in both languages, and the licence documents,
// each listed by the licences page and nothing unlisted.

#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

const QString kRoot = QStringLiteral(":/qt/qml/tarvik/");

QString resourceText(const QString &path)
{
    QFile file(kRoot + path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

QByteArray resourceBytes(const QString &path)
{
    QFile file(kRoot + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Headings of a Markdown text: "#" lines and "##" lines, in order.
QStringList headings(const QString &text, const QString &marker)
{
    QStringList result;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(marker + QLatin1Char(' ')))
            result << line.mid(marker.size() + 1);
    }
    return result;
}

// Every translation of `source` in the Russian catalogue, by context.
QMultiHash<QString, QString> catalogue()
{
    QMultiHash<QString, QString> result;
    QFile file(QStringLiteral(TARVIK_SOURCE_DIR "/translations/tarvik_ru.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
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
        else if (xml.name() == QLatin1String("translation"))
            result.insert(source, context + QLatin1Char('\t') + oneLine());
    }
    return result;
}

QStringList translations(const QMultiHash<QString, QString> &all, const QString &source, const QString &context = {})
{
    QStringList result;
    for (const QString &entry : all.values(source)) {
        const QString entryContext = entry.section(QLatin1Char('\t'), 0, 0);
        if (context.isEmpty() || entryContext == context)
            result << entry.section(QLatin1Char('\t'), 1);
    }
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
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(bytes);
        QVERIFY(!decoder.hasError());
        QCOMPARE(headings(text, QStringLiteral("#")).size(), 1);
        QVERIFY(text.startsWith(QStringLiteral("# ")));
        QCOMPARE(headings(text, QStringLiteral("##")), sections);
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
        QCOMPARE(ascii, !russian);
        if (russian)
            QVERIFY(text.contains(QRegularExpression(QStringLiteral("[а-яА-ЯёЁ]"))));
        // No relative reference that would resolve to nothing.
        const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
        for (auto it = image.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFile::exists(kRoot + QStringLiteral("docs/") + target), qPrintable(target));
        }
    }

    // The licences page's list and the licence resources are the same set.
    void licencesListed()
    {
        const QString page = resourceText(QStringLiteral("ui/pages/LicensesPage.qml"));
        QVERIFY(!page.isEmpty());
        QSet<QString> listed;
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
        QVERIFY(listed.contains(QStringLiteral("LICENSE")));
        QCOMPARE(listed, present);
        for (const QString &file : std::as_const(listed))
            QVERIFY2(!resourceBytes(file).trimmed().isEmpty(), qPrintable(file));
    }

    void verbatim_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("source");
        QTest::addRow("GPL-2") << "3rdparty/alglib-cpp/gpl2.txt" << "/usr/share/common-licenses/GPL-2";
        QTest::addRow("GPL-3") << "3rdparty/alglib-cpp/gpl3.txt" << "/usr/share/common-licenses/GPL-3";
        QTest::addRow("LGPL-3") << "licenses/LGPL-3.0.txt" << "/usr/share/common-licenses/LGPL-3";
        QTest::addRow("ALGLIB") << "licenses/ALGLIB-copyright.txt" << "/usr/share/doc/libalglib3.19/copyright";
        QTest::addRow("FFTW") << "licenses/FFTW-copyright.txt" << "/usr/share/doc/libfftw3-double3/copyright";
        QTest::addRow("libgomp") << "licenses/GCC-OpenMP-runtime-copyright.txt" << "/usr/share/doc/libgomp1/copyright";
        QTest::addRow("Font Awesome") << "licenses/Font-Awesome-Free-LICENSE.txt"
                                      << TARVIK_SOURCE_DIR "/node_modules/@fortawesome/fontawesome-free/LICENSE.txt";
    }

    // Every licence text is its source's, byte for byte.
    void verbatim()
    {
        QFETCH(QString, resource);
        QFETCH(QString, source);
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            QSKIP(qPrintable(source + QStringLiteral(" is not on this machine")));
        QCOMPARE(resourceBytes(resource), file.readAll());
    }

    void guideNames_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::addRow("start singing") << "Start singing" << "Начать петь";
        QTest::addRow("all lessons") << "All lessons" << "Все уроки";
        QTest::addRow("new") << "New" << "Новые";
        QTest::addRow("improve") << "Improve" << "Улучшить";
        QTest::addRow("mastered") << "Mastered" << "Освоено";
        QTest::addRow("press to start") << "Press to start" << "Нажмите, чтобы начать";
        QTest::addRow("listen to yours") << "Listen to Yours" << "Слушать своё";
        QTest::addRow("pause") << "Pause" << "Пауза";
        QTest::addRow("play reference") << "Play Reference" << "Слушать образец";
        QTest::addRow("record") << "Record" << "Запись";
        QTest::addRow("similarity") << "Melodic Similarity" << "Мелодическое сходство";
        QTest::addRow("tonal error") << "Tonal Error" << "Тональная ошибка";
        QTest::addRow("tonal error power") << "Tonal Error Power" << "Степень тональной ошибки";
        QTest::addRow("my recordings") << "My recordings" << "Мои записи";
        QTest::addRow("delete user data") << "Delete user data" << "Удалить данные пользователя";
    }

    // The guides quote the interface's own words: the English guide its
    // texts, the Russian guide their translations in the catalogue. A text
    // the interface does not show yet is checked once it does.
    void guideNames()
    {
        QFETCH(QString, english);
        QFETCH(QString, russian);
        const QString guideEn = resourceText(QStringLiteral("docs/quick_guide_en.md"));
        const QString guideRu = resourceText(QStringLiteral("docs/quick_guide_ru.md"));
        if (!russian.isEmpty()) {
            QVERIFY2(guideEn.contains(QStringLiteral("**%1**").arg(english)), qPrintable(english));
            QVERIFY2(guideRu.contains(QStringLiteral("**%1**").arg(russian)), qPrintable(russian));
        }
        const QStringList translated = translations(catalogue(), english);
        if (translated.isEmpty())
            QSKIP("not an interface text yet");
        if (russian.isEmpty())
            return;
        QVERIFY2(translated.contains(russian),
                 qPrintable(QStringLiteral("%1: catalogue has %2").arg(russian, translated.join(QStringLiteral(", ")))));
    }

    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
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
        QCOMPARE(inPage.size(), 1);
        QVERIFY(!inPage.first().isEmpty());
        QVERIFY(inPage.first() != title);
        QCOMPARE(inDrawer, inPage);
    }
};

QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
