/*
 * Tells lesson nodes from folder nodes by the type field alone.
 */
#include "api/helpers/statisticsitem.h"

bool StatisticsItem::isFile() const
{
    return type == File;
}

bool StatisticsItem::isFolder() const
{
    return type == Folder;
}
