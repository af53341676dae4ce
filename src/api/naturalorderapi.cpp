/*
 * Compares two strings in natural order, and sorts a list of maps by building two keys for each
 * map, ordering those entries and then copying the maps out in that order.
 */
#include "api/naturalorderapi.h"

#include "api/helpers/naturalorder.h"

#include <QVariantMap>

#include <algorithm>
#include <vector>

NaturalOrderApi::NaturalOrderApi(QObject *parent)
    : QObject(parent)
{
}

int NaturalOrderApi::compare(const QString &a, const QString &b) const
{
    return NaturalOrder::compare(a, b);
}

QVariantList NaturalOrderApi::sortedBy(const QVariantList &list, const QString &groupField,
                                       const QString &nameField) const
{
    struct Keyed
    {
        NaturalOrder::Key group;
        NaturalOrder::Key name;
        // Points into list, which outlives the sort, so moving an entry copies no map.
        const QVariant *item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(list.size()));
    for (const QVariant &item : list) {
        // A map without one of the fields gets the key of an empty text.
        const QVariantMap map = item.toMap();
        keyed.push_back({NaturalOrder::key(map.value(groupField).toString()),
                         NaturalOrder::key(map.value(nameField).toString()), &item});
    }
    // Stable, so maps with equal keys keep their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return NaturalOrder::lessByGroupThenName(a.group, a.name, b.group, b.name);
    });
    QVariantList sorted;
    sorted.reserve(list.size());
    for (const Keyed &entry : keyed)
        sorted.append(*entry.item);
    return sorted;
}
