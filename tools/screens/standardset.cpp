/*
 * Reads a JSON description of picture sets and expands it into a flat list of shots. read() parses
 * the file and passes each entry of "sets" to readSet(), which checks it and fills in defaults;
 * ShotSet::shots() then multiplies the variants out. Any fault ends the reading with an empty list
 * and a message that begins with the file's path.
 */
#include "standardset.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing key, a value that is no array and an empty array all lead to the fallback.
QStringList strings(const QJsonObject &set, const char *key, const QStringList &fallback)
{
    const QJsonArray values = set.value(QLatin1String(key)).toArray();
    QStringList result;
    for (const QJsonValue &value : values)
        result.append(value.toString());
    return result.isEmpty() ? fallback : result;
}

// Appends to the lists of `set`, so it expects a new one for each call. After a failure the set
// may be partly filled and must not be used.
bool readSet(const QJsonObject &object, ShotSet *set, QString *error)
{
    set->scenes = strings(object, "scenes", {});
    if (set->scenes.isEmpty()) {
        *error = QStringLiteral("a set without scenes");
        return false;
    }
    for (const QString &text : strings(object, "sizes", {QStringLiteral("640x950")})) {
        const QSize size = StandardSet::parseSize(text);
        if (!size.isValid()) {
            *error = QStringLiteral("bad size \"%1\"").arg(text);
            return false;
        }
        set->sizes.append(size);
    }
    for (const QString &theme : strings(object, "themes", {QStringLiteral("light")})) {
        if (theme != QLatin1String("light") && theme != QLatin1String("dark")) {
            *error = QStringLiteral("bad theme \"%1\"").arg(theme);
            return false;
        }
        set->darkModes.append(theme == QLatin1String("dark"));
    }
    set->primaries = strings(object, "primaries", {QStringLiteral("blue")});
    set->languages = strings(object, "languages", {QStringLiteral("en")});
    const QJsonArray scales = object.value(QLatin1String("fontScales")).toArray();
    // An entry that is not a number counts as 1.0.
    for (const QJsonValue &scale : scales)
        set->fontScales.append(scale.toDouble(1.0));
    if (set->fontScales.isEmpty())
        set->fontScales.append(1.0);
    return true;
}

} // namespace

QSize StandardSet::parseSize(const QString &text)
{
    // "640x950" splits into two parts; "640" gives one and "640x950x2" three, and both are
    // refused.
    const QStringList parts = text.split(QLatin1Char('x'));
    bool widthOk = false;
    bool heightOk = false;
    if (parts.size() != 2)
        return {};
    const int width = parts.at(0).toInt(&widthOk);
    const int height = parts.at(1).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0)
        return {};
    return {width, height};
}

QList<Shot> StandardSet::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path;
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = path + QStringLiteral(": ") + parseError.errorString();
        return {};
    }
    QList<Shot> shots;
    const QJsonArray sets = document.object().value(QLatin1String("sets")).toArray();
    for (const QJsonValue &value : sets) {
        ShotSet set;
        // One bad set discards the shots of the good sets before it, so a caller never gets part
        // of the list.
        if (!readSet(value.toObject(), &set, error)) {
            error->prepend(path + QStringLiteral(": "));
            return {};
        }
        shots += set.shots();
    }
    // A file without sets is a fault as well, which lets callers treat an empty list as failure.
    if (shots.isEmpty())
        *error = path + QStringLiteral(": no pictures");
    return shots;
}
