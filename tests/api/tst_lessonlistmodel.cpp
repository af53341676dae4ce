/*
 * Lays out a small category of WAV files and scores in a data directory of its own, loads it
 * through LessonListModel and compares the visible rows, written as short strings, with what
 * folding, filtering, searching and loading again should leave. Signal spies count resets, row
 * moves and data changes beside those comparisons. The tests that look at rows call layCategory()
 * before load(), since the model takes its lessons and scores from there. The score statistics are
 * reached through static calls and outlive a test, so they are reloaded on both sides of each one.
 */
#include "api/helpers/statistics.h"
#include "api/lessonlistmodel.h"
#include "datadirfixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The lesson list's rows as a view meets them: every change announced with
// the rows it touches, so that a view keeps the rows that stay (and their
// place) when a group opens or closes or the scores are read again.
class TestLessonListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void foldingMovesOnlyTheGroupsRows();
    void filterAndSearchRemakeTheRows();
    void reloadKeepsRowsThatStay();

private:
    // "<group>:<title>" per row, a header as "<group>".
    QStringList rows() const;
    void layCategory() const;

    std::unique_ptr<DataDirFixture> m_dir;
    std::unique_ptr<LessonListModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestLessonListModel::initTestCase()
{
    DataDirFixture::setUpApplication();
}

void TestLessonListModel::init()
{
    m_dir = std::make_unique<DataDirFixture>();
    // Reloaded once the new directory stands and before the model is built, so that scores
    // registered by the previous test do not show up in this one.
    Statistics::reloadStatistics();
    m_model = std::make_unique<LessonListModel>();
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestLessonListModel::cleanup()
{
    // The reverse of init(): the tester holds a plain pointer to the model and goes first, and the
    // statistics are reloaded last, when the fixture is gone.
    m_tester.reset();
    m_model.reset();
    m_dir.reset();
    Statistics::reloadStatistics();
}

QStringList TestLessonListModel::rows() const
{
    QStringList shown;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex at = m_model->index(row);
        const QString group = at.data(LessonListModel::GroupRole).toString();
        shown.append(at.data(LessonListModel::IsGroupRole).toBool()
                         ? group
                         : group + QLatin1Char(':') + at.data(LessonListModel::TitleRole).toString());
    }
    return shown;
}

void TestLessonListModel::layCategory() const
{
    // The names cover numeric order (10 after 2), an upper-case suffix, a lesson outside both
    // groups and a file that is no lesson: 3 + 2 + 1 = 6 lessons, notes.txt left out.
    for (const char *name : {"a/1.wav", "a/2.WAV", "a/10.wav", "b/x.wav", "b/y.wav", "top.wav", "notes.txt"})
        m_dir->writeFile(QStringLiteral("data/patterns/cat/") + QLatin1String(name));
    // One score on each side of 90, in different groups, which the "below90" filter needs to tell
    // them apart.
    Statistics::registerResult("data/patterns/cat/a/2.WAV", 95, 0);
    Statistics::registerResult("data/patterns/cat/b/y.wav", 50, 0);
}

void TestLessonListModel::foldingMovesOnlyTheGroupsRows()
{
    layCategory();
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    m_model->load(QStringLiteral("cat"), QStringLiteral("Root"));
    QCOMPARE(m_model->openGroup(), QStringLiteral("a"));
    QCOMPARE(rows(), QStringList({"a", "a:1", "a:2", "a:10", "b", "Root"}));
    QCOMPARE(m_model->lessonCount(), 6);
    QCOMPARE(m_model->index(0).data(LessonListModel::ProgressTextRole), QVariant(QStringLiteral("1 / 3")));
    // The index counts lessons and skips headers: row 3 is "a:10", the third lesson, hence 2.
    QCOMPARE(m_model->index(3).data(LessonListModel::LessonIndexRole), QVariant(2));
    // Drops the reset of the first load, so that the zero at the end speaks for folding alone.
    resets.clear();

    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    m_model->setOpenGroup(QStringLiteral("b"));
    QCOMPARE(rows(), QStringList({"a", "b", "b:x", "b:y", "Root"}));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(removed.at(0).at(2).toInt(), 3);
    QCOMPARE(inserted.size(), 1);
    // Row numbers after the removal: without rows 1 to 3 the header "b" stands at row 1, so its
    // two lessons go in at 2 and 3.
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(inserted.at(0).at(2).toInt(), 3);
    QCOMPARE(changed.size(), 2); // both headers turn
    QCOMPARE(m_model->index(1).data(LessonListModel::OpenRole), QVariant(true));
    QCOMPARE(m_model->index(0).data(LessonListModel::OpenRole), QVariant(false));
    // "b:x" keeps index 3 although the lessons 0 to 2 of "a" are folded away, so an index does not
    // depend on which group is open.
    QCOMPARE(m_model->index(2).data(LessonListModel::LessonIndexRole), QVariant(3));

    m_model->setOpenGroup(QString());
    QCOMPARE(rows(), QStringList({"a", "b", "Root"}));
    m_model->setOpenGroup(QStringLiteral("gone"));
    QCOMPARE(rows(), QStringList({"a", "b", "Root"}));
    QCOMPARE(resets.size(), 0);
}

void TestLessonListModel::filterAndSearchRemakeTheRows()
{
    layCategory();
    m_model->load(QStringLiteral("cat"), QStringLiteral("Root"));
    m_model->setFilter(QStringLiteral("noScore"));
    QCOMPARE(rows(), QStringList({"a", "a:1", "a:10", "b", "Root"}));
    // Lessons in closed groups count too: a:1, a:10, b:x and top.
    QCOMPARE(m_model->shownCount(), 4);
    m_model->setFilter(QStringLiteral("below90"));
    // Only b:y with 50 passes; unscored lessons do not. The header stands alone because "a" is
    // still the open group.
    QCOMPARE(rows(), QStringList({"b"}));
    // While searching every group is open, whatever the open group.
    m_model->setFilter(QStringLiteral("all"));
    m_model->setSearchText(QStringLiteral(".WAV"));
    QCOMPARE(rows(), QStringList({"a", "a:1", "a:2", "a:10", "b", "b:x", "b:y", "Root", "Root:top"}));
    m_model->setOpenGroup(QStringLiteral("b"));
    QCOMPARE(m_model->rowCount(), 9);
    m_model->setSearchText(QString());
    // The group chosen during the search was remembered and takes effect once the search text is
    // gone.
    QCOMPARE(rows(), QStringList({"a", "b", "b:x", "b:y", "Root"}));
    QCOMPARE(m_model->groupStats(QStringLiteral("a")),
             QVariantMap({{QStringLiteral("total"), 3}, {QStringLiteral("done"), 1}}));
}

void TestLessonListModel::reloadKeepsRowsThatStay()
{
    layCategory();
    m_model->load(QStringLiteral("cat"), QStringLiteral("Root"));
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    Statistics::registerResult("data/patterns/cat/a/1.wav", 80, 0);
    m_model->load(QStringLiteral("cat"), QStringLiteral("Root"));
    QCOMPARE(resets.size(), 0);
    // The lesson's score and its group's progress both changed, yet a single signal announces
    // them.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_model->index(1).data(LessonListModel::ScoreRole), QVariant(80.0));
    QCOMPARE(m_model->index(0).data(LessonListModel::ProgressTextRole), QVariant(QStringLiteral("2 / 3")));

    m_dir->writeFile(QStringLiteral("data/patterns/cat/a/3.wav"));
    m_model->load(QStringLiteral("cat"), QStringLiteral("Root"));
    // A new lesson changes the set of rows, and that is answered with a reset.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(rows(), QStringList({"a", "a:1", "a:2", "a:3", "a:10", "b", "Root"}));

    m_model->load(QString(), QStringLiteral("Root"));
    // The six lessons laid out and the added 3.wav.
    QCOMPARE(m_model->lessonCount(), 7);
}

QTEST_GUILESS_MAIN(TestLessonListModel)
#include "tst_lessonlistmodel.moc"
