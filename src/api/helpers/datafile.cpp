/*
 * Asks stat first, which follows links; lstat then catches a link whose target cannot be reached.
 */
#include "api/helpers/datafile.h"

#include <QFile>

#include <sys/stat.h>

bool DataFile::isSpecial(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    if (stat(name.constData(), &status) == 0)
        return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
    return lstat(name.constData(), &status) == 0;
}
