/*
 * Formats the local clock to whole seconds, without a zone offset.
 */
#include "api/helpers/historyentry.h"

#include <QDateTime>

HistoryEntry::HistoryEntry()
    : date(currentDate())
{
}

std::string HistoryEntry::currentDate()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toStdString();
}
