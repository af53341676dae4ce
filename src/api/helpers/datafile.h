#pragma once

#include <QString>

// What the data files (statistics.json, settings.ini) must never be read or
// written as: a FIFO would block start-up for ever, a device would be read
// without end, and saving over a link to a device would replace the device.
class DataFile
{
public:
    DataFile() = delete;

    // True when something is at path that is neither a regular file nor a
    // folder (links followed), or a link that leads nowhere, which a save
    // would create. A missing path or one below a missing folder is not
    // special; a folder fails later as any unreadable file does.
    static bool isSpecial(const QString &path);
};
