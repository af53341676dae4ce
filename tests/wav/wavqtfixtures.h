#pragma once

// Qt-side helpers of the WAV tests: fixture bytes as a QByteArray and a
// file's whole content (empty when it cannot be read).

#include "wavfixtures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace wavfixture {

inline QByteArray toQByteArray(const Bytes &bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace wavfixture
