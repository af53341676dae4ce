#pragma once

#include <QString>

#include <optional>

// The one rule for "inside a folder" (the data directory, the records
// folder), decided on the text of the paths alone.
class DataPath
{
public:
    DataPath() = delete;

    // The cleaned path of path relative to folder: "" for the folder itself,
    // nothing when it leads outside or folder is empty. An absolute path is
    // compared with the cleaned folder by whole components, so "D/X/y.wav" is
    // not inside "D/X2"; a relative path is taken as below the folder and
    // refused when ".." climbs out of it. Only "/" separates components: a
    // backslash is an ordinary character of a file name here.
    static std::optional<QString> relativeInside(const QString &folder, const QString &path);
};
