#pragma once

#include <QString>

#include <vector>

// The one walk below a folder used by the file listings and the progress
// store, so that both agree on what a lesson folder contains.
class DirectoryWalk
{
public:
    struct Entry
    {
        QString name;
        QString relativePath; // below the walked folder, "/" separators
        bool isFile = false;
    };

    DirectoryWalk() = delete;

    // Every entry below root through all levels, parents before their
    // children. Hidden entries are neither reported nor entered; a link to a
    // folder is reported but never entered, so a link loop cannot trap the walk.
    // A name that is not valid UTF-8 can be neither listed nor opened here;
    // with reportUnlisted each such entry is named in the log, in a readable
    // form, instead of going missing without a word.
    static std::vector<Entry> entries(const QString &root, bool reportUnlisted = true);

private:
    static void collect(const QString &dir, const QString &relativePrefix, bool reportUnlisted,
                        std::vector<Entry> &entries);
    static void reportUndecodableNames(const QString &dir);
};
