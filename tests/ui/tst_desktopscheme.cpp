/*
 * Checks how DesktopScheme turns a pair of window and text colours into light, dark or unknown,
 * and how a live object follows the application palette and an override. The data-driven test
 * calls the static classification directly, while the other two create an object, change the
 * palette and count its signals with spies. The application palette is shared by the whole
 * process, so those two tests keep a copy first and put it back at the end. Spy counts add up
 * within a test, so the order of the steps matters.
 */
#include "api/desktopscheme.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

class TestDesktopScheme : public QObject
{
    Q_OBJECT

private slots:
    void fromPalette_data();
    void fromPalette();
    void followsApplicationPaletteChanges();
    void overrideWinsUntilCleared();

private:
    static QPalette palette(const QColor &window, const QColor &text);
};

QPalette TestDesktopScheme::palette(const QColor &window, const QColor &text)
{
    QPalette result;
    result.setColor(QPalette::Window, window);
    result.setColor(QPalette::WindowText, text);
    return result;
}

void TestDesktopScheme::fromPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<DesktopScheme::Scheme>("expected");

    QTest::addRow("light window, dark text") << QColor("#f0f0f0") << QColor("#101010") << DesktopScheme::Light;
    QTest::addRow("dark window, light text") << QColor("#202124") << QColor("#e8eaed") << DesktopScheme::Dark;
    // Equal colours give no difference in lightness to decide by, so the answer is Unknown rather
    // than a guess.
    QTest::addRow("mid grey on mid grey") << QColor("#808080") << QColor("#808080") << DesktopScheme::Unknown;
    // Lightness, not one channel: a saturated blue window is darker than yellow text.
    QTest::addRow("blue window, yellow text") << QColor("#0000c0") << QColor("#ffff80") << DesktopScheme::Dark;
}

void TestDesktopScheme::fromPalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(DesktopScheme::Scheme, expected);
    QCOMPARE(DesktopScheme::fromPalette(palette(window, text)), expected);
}

void TestDesktopScheme::followsApplicationPaletteChanges()
{
    const QPalette original = QGuiApplication::palette();
    DesktopScheme scheme;
    QCOMPARE(scheme.scheme(), DesktopScheme::Light); // the offscreen platform's palette
    // The spy starts after the first check, so its counts cover just the palette changes below.
    QSignalSpy changed(&scheme, &DesktopScheme::schemeChanged);

    QGuiApplication::setPalette(palette(QColor("#202124"), QColor("#e8eaed")));
    QCOMPARE(scheme.scheme(), DesktopScheme::Dark);
    QCOMPARE(changed.count(), 1);

    QGuiApplication::setPalette(palette(QColor("#303134"), QColor("#ffffff")));
    QCOMPARE(changed.count(), 1); // still dark: no signal

    // Putting the palette back is also the second real transition, dark to light, which takes the
    // count from 1 to 2.
    QGuiApplication::setPalette(original);
    QCOMPARE(scheme.scheme(), DesktopScheme::Light);
    QCOMPARE(changed.count(), 2);
}

void TestDesktopScheme::overrideWinsUntilCleared()
{
    const QPalette original = QGuiApplication::palette();
    DesktopScheme scheme;
    QSignalSpy changed(&scheme, &DesktopScheme::schemeChanged);
    QSignalSpy overrideChanged(&scheme, &DesktopScheme::overrideSchemeChanged);

    // The override moves the visible scheme from light to dark, so schemeChanged fires too; that
    // is the one signal counted after the palette change below.
    scheme.setOverrideScheme(DesktopScheme::Dark);
    QCOMPARE(scheme.scheme(), DesktopScheme::Dark);
    QCOMPARE(overrideChanged.count(), 1);

    // A desktop change under an override changes nothing visible.
    QGuiApplication::setPalette(palette(QColor("#ffffff"), QColor("#000000")));
    QCOMPARE(scheme.scheme(), DesktopScheme::Dark);
    QCOMPARE(changed.count(), 1);

    // Setting the same override again must not emit a second signal.
    scheme.setOverrideScheme(DesktopScheme::Dark);
    QCOMPARE(overrideChanged.count(), 1);

    // Unknown as an override means no override. The white window set above then shows through as
    // Light, which is the second schemeChanged.
    scheme.setOverrideScheme(DesktopScheme::Unknown);
    QCOMPARE(scheme.scheme(), DesktopScheme::Light);
    QCOMPARE(changed.count(), 2);
    QGuiApplication::setPalette(original);
}

QTEST_MAIN(TestDesktopScheme)

#include "tst_desktopscheme.moc"
