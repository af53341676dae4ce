#pragma once

#include "shot.h"

#include <QString>

// The standard set of pictures, kept in standard.json beside the scenes:
//
//   { "sets": [ { "scenes": ["Gallery"], "sizes": ["360x640", "640x950"],
//                 "themes": ["light", "dark"], "primaries": ["blue"],
//                 "fontScales": [1.0], "languages": ["en"] }, ... ] }
//
// Every key but "scenes" may be left out (one default variant).
namespace StandardSet {

// Reads the file; on a fault returns an empty list and sets `error`.
QList<Shot> read(const QString &path, QString *error);

// "640x950" -> 640 x 950; an invalid size for anything else.
QSize parseSize(const QString &text);

} // namespace StandardSet
