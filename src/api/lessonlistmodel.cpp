/*
 * Lists a category's wave files by sub-folder and presents them as one flat list of header and
 * lesson rows. Data passes through three stages: the scan fills lessons and groups, the filter and
 * search pick the shown indices, and the open state turns those into the rows that views read.
 * Loading runs all three, a new filter or search text the last two, and opening another group at
 * most the last. Rows and shown indices point into the lessons and groups of their own content, so
 * the four must be replaced together.
 */
#include "api/lessonlistmodel.h"

#include "api/helpers/directorywalk.h"
#include "api/helpers/naturalorder.h"
#include "api/helpers/settings.h"
#include "api/helpers/statistics.h"

#include <algorithm>

namespace {

const QString kWavSuffix = QStringLiteral(".wav");
constexpr double kMastered = 90; // [%]

QString titleOf(const QString &fileName)
{
    // Cuts by length, so "Intro.WAV" becomes "Intro".
    return fileName.endsWith(kWavSuffix, Qt::CaseInsensitive) ? fileName.chopped(kWavSuffix.size()) : fileName;
}

} // namespace

LessonListModel::LessonListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int LessonListModel::rowCount(const QModelIndex &parent) const
{
    // Rows of a flat list have no children, hence 0 for a valid parent.
    return parent.isValid() ? 0 : static_cast<int>(m_content.rows.size());
}

QVariant LessonListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range and foreign indexes before the unchecked vector accesses
    // below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_content.rows[static_cast<std::size_t>(index.row())];
    const Group &group = m_content.groups[static_cast<std::size_t>(row.group)];
    // A header has lesson -1, which must not be used as an index; the shared empty lesson lets it
    // answer the lesson roles with empty text and score 0.
    static const Lesson kNoLesson;
    const Lesson &lesson = row.lesson >= 0 ? m_content.lessons[static_cast<std::size_t>(row.lesson)] : kNoLesson;
    switch (role) {
    case IsGroupRole:
        return row.lesson < 0;
    case GroupRole:
        return group.name;
    case OpenRole:
        return isOpen(m_content, row.group);
    case ProgressTextRole:
        // Both numbers cover the whole group, whatever the filter hides.
        return QStringLiteral("%1 / %2").arg(group.done).arg(group.total);
    case FileNameRole:
        return lesson.fileName;
    case TitleRole:
        return titleOf(lesson.fileName);
    case FilePathRole:
        return lesson.filePath;
    case FullPathRole:
        return lesson.fullPath;
    case ScoreRole:
        return lesson.score;
    case LessonIndexRole:
        // Lessons in closed groups count too: if a closed first group has 4 shown lessons, the
        // first lesson of the next group reports 4, its index in shownEntries().
        return row.lesson >= 0 ? row.position : -1;
    default:
        return {};
    }
}

QHash<int, QByteArray> LessonListModel::roleNames() const
{
    return {
        {IsGroupRole, "isGroup"},     {GroupRole, "group"},       {OpenRole, "open"},
        {ProgressTextRole, "progressText"}, {FileNameRole, "fileName"}, {TitleRole, "title"},
        {FilePathRole, "filePath"},   {FullPathRole, "fullPath"}, {ScoreRole, "score"},
        {LessonIndexRole, "lessonIndex"},
    };
}

QString LessonListModel::filter() const
{
    return m_filter;
}

void LessonListModel::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    // The rows are rebuilt before the signal, so its handlers already see the new list.
    reshow();
    emit filterChanged();
}

QString LessonListModel::searchText() const
{
    return m_searchText;
}

void LessonListModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    reshow();
    emit searchTextChanged();
}

QString LessonListModel::openGroup() const
{
    return m_openGroup;
}

void LessonListModel::setOpenGroup(const QString &group)
{
    // Outside a search, foldTo() stores the name itself, since it needs the old one to find the
    // rows to remove.
    if (group == m_openGroup)
        return;
    // While searching every group shows open: the rows stay as they are.
    if (searching())
        m_openGroup = group;
    else
        foldTo(group);
    emit openGroupChanged();
}

int LessonListModel::lessonCount() const
{
    return static_cast<int>(m_content.lessons.size());
}

int LessonListModel::shownCount() const
{
    return static_cast<int>(m_content.shown.size());
}

bool LessonListModel::passes(const Lesson &lesson) const
{
    // A best of 0 counts as never scored. With scores 0, 89.9 and 90, "noScore" keeps the first,
    // "below90" the second and "above90" the third.
    const bool scored = lesson.score > 0;
    if (m_filter == QLatin1String("noScore"))
        return !scored;
    if (m_filter == QLatin1String("below90"))
        return scored && lesson.score < kMastered;
    if (m_filter == QLatin1String("above90"))
        return scored && lesson.score >= kMastered;
    return true;
}

bool LessonListModel::searching() const
{
    return !m_searchText.isEmpty();
}

bool LessonListModel::isOpen(const Content &content, int group) const
{
    // Matching by name rather than index lets the open group survive a reload that renumbers the
    // groups.
    return searching() || content.groups[static_cast<std::size_t>(group)].name == m_openGroup;
}

std::vector<int> LessonListModel::shownOf(const Content &content) const
{
    // Lower-cased once here and once per lesson at listing, so the loop needs only a plain
    // substring test.
    const QString needle = m_searchText.toLower();
    std::vector<int> shown;
    for (std::size_t i = 0; i < content.lessons.size(); ++i) {
        const Lesson &lesson = content.lessons[i];
        if (passes(lesson) && (needle.isEmpty() || lesson.lowerName.contains(needle)))
            shown.push_back(static_cast<int>(i));
    }
    return shown;
}

// Relies on each group's lessons being adjacent: a header is added wherever the group changes.
// With lessons 0 and 1 in group A, 2 and 3 in group B, shown {0, 1, 3} and only B open, the rows
// are header A, header B and lesson 3 at position 2. A group without shown lessons gets no header.
std::vector<LessonListModel::Row> LessonListModel::rowsOf(const Content &content) const
{
    std::vector<Row> rows;
    int group = -1;
    bool open = false;
    for (std::size_t position = 0; position < content.shown.size(); ++position) {
        const int lesson = content.shown[position];
        const int lessonGroup = content.lessons[static_cast<std::size_t>(lesson)].group;
        if (lessonGroup != group) {
            group = lessonGroup;
            open = isOpen(content, group);
            rows.push_back({group, -1, 0});
        }
        if (open)
            rows.push_back({group, lesson, static_cast<int>(position)});
    }
    return rows;
}

// The two contents number their lessons and groups separately, so rows are matched by group name
// or full path, not by index. Scores and progress counts are not compared; load() reports those
// through dataChanged.
bool LessonListModel::sameRows(const Content &a, const Content &b)
{
    return std::equal(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(), [&](const Row &x, const Row &y) {
        if (x.position != y.position || (x.lesson < 0) != (y.lesson < 0))
            return false;
        if (x.lesson < 0)
            return a.groups[static_cast<std::size_t>(x.group)].name == b.groups[static_cast<std::size_t>(y.group)].name;
        return a.lessons[static_cast<std::size_t>(x.lesson)].fullPath
               == b.lessons[static_cast<std::size_t>(y.lesson)].fullPath;
    });
}

LessonListModel::Content LessonListModel::listCategory(const QString &categoryPath, const QString &rootName)
{
    // Holds the sort keys next to each lesson, so they are computed once per file and not at every
    // comparison.
    struct Listed
    {
        Lesson lesson;
        QString group;
        NaturalOrder::Key groupKey;
        NaturalOrder::Key nameKey;
    };
    const QString dataDir = Settings::getAppDataDir();
    const QString base = QStringLiteral("data/patterns/") + categoryPath;
    std::vector<Listed> listed;
    for (const DirectoryWalk::Entry &found : DirectoryWalk::entries(dataDir + QLatin1Char('/') + base)) {
        if (!found.isFile || !found.name.endsWith(kWavSuffix, Qt::CaseInsensitive))
            continue;
        Listed item;
        item.lesson.fileName = found.name;
        item.lesson.lowerName = found.name.toLower();
        item.lesson.filePath = base + QLatin1Char('/') + found.relativePath;
        item.lesson.fullPath = dataDir + QLatin1Char('/') + item.lesson.filePath;
        item.lesson.score = Statistics::getBestResultForFile(item.lesson.filePath.toStdString());
        // The folder part names the group: "Unit 1/a.wav" goes to "Unit 1" and "Unit 1/b/c.wav" to
        // "Unit 1/b", while a plain "a.wav" goes to rootName.
        const qsizetype slash = found.relativePath.lastIndexOf(QLatin1Char('/'));
        item.group = slash >= 0 ? found.relativePath.left(slash) : rootName;
        item.groupKey = NaturalOrder::key(item.group);
        item.nameKey = NaturalOrder::key(item.lesson.fileName);
        listed.push_back(std::move(item));
    }
    // Sorting by group first brings a group's lessons together; the loop below depends on it, as
    // it compares each lesson only with the last group made.
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        return NaturalOrder::lessByGroupThenName(a.groupKey, a.nameKey, b.groupKey, b.nameKey);
    });
    Content content;
    for (Listed &item : listed) {
        if (content.groups.empty() || content.groups.back().name != item.group)
            content.groups.push_back({item.group, 0, 0});
        Group &group = content.groups.back();
        ++group.total;
        if (item.lesson.score > 0)
            ++group.done;
        item.lesson.group = static_cast<int>(content.groups.size()) - 1;
        content.lessons.push_back(std::move(item.lesson));
    }
    return content;
}

void LessonListModel::load(const QString &categoryPath, const QString &rootName)
{
    if (categoryPath.isEmpty())
        return;
    Content next = listCategory(categoryPath, rootName);
    // Counts are taken before the content is replaced, so the signals at the end fire only on a
    // real change.
    const int oldCount = lessonCount();
    const int oldShown = shownCount();
    // Must be settled before rowsOf(), which reads the open group through isOpen().
    const bool opensFirst = m_openGroup.isEmpty() && !next.lessons.empty();
    if (opensFirst)
        m_openGroup = next.groups.front().name;
    next.shown = shownOf(next);
    next.rows = rowsOf(next);
    // With equal rows the content is swapped without a reset, so the view keeps its place, and one
    // dataChanged over all rows makes it read the new scores. An empty list has no last row to
    // name, hence the inner check.
    if (sameRows(m_content, next)) {
        m_content = std::move(next);
        if (!m_content.rows.empty())
            emit dataChanged(index(0), index(rowCount() - 1));
    } else {
        beginResetModel();
        m_content = std::move(next);
        endResetModel();
    }
    if (opensFirst)
        emit openGroupChanged();
    if (lessonCount() != oldCount)
        emit lessonCountChanged();
    if (shownCount() != oldShown)
        emit shownCountChanged();
}

// A new filter or search can change rows anywhere, so the whole model is reset. The shown lessons
// come first because rowsOf() walks them; the lesson count cannot change here.
void LessonListModel::reshow()
{
    const int oldShown = shownCount();
    beginResetModel();
    m_content.shown = shownOf(m_content);
    m_content.rows = rowsOf(m_content);
    endResetModel();
    if (shownCount() != oldShown)
        emit shownCountChanged();
}

// For the rows header 0, header 1, lesson, lesson, header 2, group 1 gives {2, 2}. A closed or
// unknown group gives a count of 0, which callers must test before using the range.
std::pair<int, int> LessonListModel::lessonRowsOf(const std::vector<Row> &rows, int group)
{
    const auto first = std::find_if(rows.begin(), rows.end(), [group](const Row &row) {
        return row.group == group && row.lesson >= 0;
    });
    const auto last = std::find_if(first, rows.end(), [group](const Row &row) { return row.group != group; });
    return {static_cast<int>(first - rows.begin()), static_cast<int>(last - first)};
}

// Only the rows of the group closed and of the group opened change, so the
// view keeps every other row and its place.
void LessonListModel::foldTo(const QString &group)
{
    // Expects no search to be active, so at most this one group has lesson rows; -1 means there is
    // none to close.
    const int closing = groupIndex(m_openGroup);
    if (closing >= 0) {
        const auto [first, count] = lessonRowsOf(m_content.rows, closing);
        if (count > 0) {
            // Qt takes an inclusive last row: first 2 and count 3 announce rows 2 to 4. The rows
            // may change only between the begin and end calls.
            beginRemoveRows(QModelIndex(), first, first + count - 1);
            m_content.rows.erase(m_content.rows.begin() + first, m_content.rows.begin() + first + count);
            endRemoveRows();
        }
    }
    // Set before rowsOf() runs, so the new rows already include the opened group's lessons.
    m_openGroup = group;
    const int opening = groupIndex(group);
    // The closed group's rows are gone by now, so this list differs from the current one only by
    // the opened group's lessons. Replacing the whole vector therefore equals the announced
    // insertion.
    std::vector<Row> next = rowsOf(m_content);
    if (opening >= 0) {
        const auto [first, count] = lessonRowsOf(next, opening);
        if (count > 0) {
            beginInsertRows(QModelIndex(), first, first + count - 1);
            m_content.rows = std::move(next);
            endInsertRows();
        }
    }
    // Headers stay but their open state flips; this comes last, when their row numbers are final.
    emitHeaderChanged(closing);
    emitHeaderChanged(opening);
}

void LessonListModel::emitHeaderChanged(int group)
{
    // No row has group -1, so an unknown group, like one the filter hides, ends without a signal.
    const auto header = std::find_if(m_content.rows.begin(), m_content.rows.end(),
                                     [group](const Row &row) { return row.group == group && row.lesson < 0; });
    if (header == m_content.rows.end())
        return;
    const QModelIndex changed = index(static_cast<int>(header - m_content.rows.begin()));
    emit dataChanged(changed, changed, {OpenRole});
}

int LessonListModel::groupIndex(const QString &name) const
{
    const auto found = std::find_if(m_content.groups.begin(), m_content.groups.end(),
                                    [&name](const Group &group) { return group.name == name; });
    return found == m_content.groups.end() ? -1 : static_cast<int>(found - m_content.groups.begin());
}

int LessonListModel::headerRow(const QString &group) const
{
    // An unknown name gives -1, which matches no row, so the result is -1 as well.
    const int wanted = groupIndex(group);
    const auto header = std::find_if(m_content.rows.begin(), m_content.rows.end(),
                                     [wanted](const Row &row) { return row.group == wanted && row.lesson < 0; });
    return header == m_content.rows.end() ? -1 : static_cast<int>(header - m_content.rows.begin());
}

// The lesson must come from the current content, because its group index is looked up there.
QVariantMap LessonListModel::entry(const Lesson &lesson) const
{
    return {
        {QStringLiteral("fileName"), lesson.fileName},
        {QStringLiteral("filePath"), lesson.filePath},
        {QStringLiteral("fullPath"), lesson.fullPath},
        {QStringLiteral("score"), lesson.score},
        {QStringLiteral("hasScore"), lesson.score > 0},
        {QStringLiteral("directory"), m_content.groups[static_cast<std::size_t>(lesson.group)].name},
    };
}

QVariantList LessonListModel::entries() const
{
    QVariantList list;
    for (const Lesson &lesson : m_content.lessons)
        list.append(entry(lesson));
    return list;
}

QVariantList LessonListModel::shownEntries() const
{
    QVariantList list;
    for (const int lesson : m_content.shown)
        list.append(entry(m_content.lessons[static_cast<std::size_t>(lesson)]));
    return list;
}

QVariantMap LessonListModel::groupStats(const QString &group) const
{
    const int found = groupIndex(group);
    // An unknown group answers with zeros instead of an empty map.
    const Group empty;
    const Group &stats = found >= 0 ? m_content.groups[static_cast<std::size_t>(found)] : empty;
    return {{QStringLiteral("total"), stats.total}, {QStringLiteral("done"), stats.done}};
}
