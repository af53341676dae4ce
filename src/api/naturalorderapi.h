#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

// The interface's face of NaturalOrder, for lists that script builds. The
// engine's own localeCompare here ignores its numeric option.
class NaturalOrderApi : public QObject
{
    Q_OBJECT

public:
    explicit NaturalOrderApi(QObject *parent = nullptr);

    // -1, 0 or 1.
    Q_INVOKABLE int compare(const QString &a, const QString &b) const;
    // A sorted copy of a list of maps, by the text of groupField and then by
    // that of nameField; each key is made once per map.
    Q_INVOKABLE QVariantList sortedBy(const QVariantList &list, const QString &groupField,
                                      const QString &nameField) const;
};
