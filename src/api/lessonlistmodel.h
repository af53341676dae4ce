#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <utility>
#include <vector>

// The lessons of one category as the lesson list shows them: grouped by the
// sub-folder they lie in, in natural name order, each with its best score,
// narrowed by a progress filter and a search text. The rows are the header
// of every group that keeps a lesson and the lessons of the open groups (the
// one open group, or all of them while a search text is present), so a
// category of thousands of lessons costs only the rows in sight. Filtering
// and searching work on plain data here, not in script.
class LessonListModel : public QAbstractListModel
{
    Q_OBJECT
    // "all", "noScore" (never scored), "below90" (scored, below 90) or
    // "above90" (90 and more); any other text lets every lesson pass.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    // Lessons whose file name contains it, both lower-cased; not trimmed.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    // The group whose lessons show while no search text is present.
    Q_PROPERTY(QString openGroup READ openGroup WRITE setOpenGroup NOTIFY openGroupChanged FINAL)
    // Every lesson of the category, whatever the filter and the search.
    Q_PROPERTY(int lessonCount READ lessonCount NOTIFY lessonCountChanged FINAL)
    // The lessons that pass the filter and the search, open groups or not.
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownCountChanged FINAL)

public:
    enum Role {
        IsGroupRole = Qt::UserRole + 1,
        GroupRole,
        OpenRole,
        ProgressTextRole,
        FileNameRole,
        TitleRole,
        FilePathRole,
        FullPathRole,
        ScoreRole,
        LessonIndexRole,
    };
    Q_ENUM(Role)

    explicit LessonListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString filter() const;
    void setFilter(const QString &filter);
    QString searchText() const;
    void setSearchText(const QString &text);
    QString openGroup() const;
    void setOpenGroup(const QString &group);
    int lessonCount() const;
    int shownCount() const;

    // Lists the lesson files (".wav" in any letter case) below
    // "data/patterns/<categoryPath>" with their best scores; lessons directly
    // in the category form the group rootName. Opens the first group when
    // none is open. Rows that stay the same only take the new scores, so a
    // list shown again keeps its place. An empty categoryPath changes nothing.
    Q_INVOKABLE void load(const QString &categoryPath, const QString &rootName);
    // Each lesson as a map: fileName, filePath (below the data directory),
    // fullPath, score, hasScore and directory (its group).
    Q_INVOKABLE QVariantList entries() const;
    // Those of entries() that pass the filter and the search.
    Q_INVOKABLE QVariantList shownEntries() const;
    // {total, done}: the group's lessons and how many of them have a score,
    // whatever the filter and the search.
    Q_INVOKABLE QVariantMap groupStats(const QString &group) const;
    // The row of a group's header, -1 when the group has none.
    Q_INVOKABLE int headerRow(const QString &group) const;

signals:
    void filterChanged();
    void searchTextChanged();
    void openGroupChanged();
    void lessonCountChanged();
    void shownCountChanged();

private:
    struct Lesson
    {
        QString fileName;
        QString lowerName;
        QString filePath; // below the data directory
        QString fullPath;
        double score = 0; // [%], 0 when never scored
        int group = 0;
    };

    struct Group
    {
        QString name;
        int total = 0;
        int done = 0;
    };

    struct Row
    {
        int group = 0;
        int lesson = -1;   // -1 for the group's header
        int position = 0;  // a lesson's place among the shown lessons
        bool operator==(const Row &other) const = default;
    };

    // Everything a load gives, and what the filter and search keep of it.
    struct Content
    {
        std::vector<Lesson> lessons; // grouped, in natural order
        std::vector<Group> groups;
        std::vector<int> shown; // indices of lessons, in order
        std::vector<Row> rows;
    };

    bool passes(const Lesson &lesson) const;
    bool searching() const;
    bool isOpen(const Content &content, int group) const;
    std::vector<int> shownOf(const Content &content) const;
    std::vector<Row> rowsOf(const Content &content) const;
    // Whether both show the same rows: the same groups and lesson files.
    static bool sameRows(const Content &a, const Content &b);
    static Content listCategory(const QString &categoryPath, const QString &rootName);
    void reshow();
    void foldTo(const QString &group);
    void emitHeaderChanged(int group);
    // The rows of a group's lessons: [first, first + count).
    static std::pair<int, int> lessonRowsOf(const std::vector<Row> &rows, int group);
    int groupIndex(const QString &name) const;
    QVariantMap entry(const Lesson &lesson) const;

    QString m_filter = QStringLiteral("all");
    QString m_searchText;
    QString m_openGroup;
    Content m_content;
};
