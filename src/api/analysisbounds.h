#pragma once

#include "api/helpers/appsettings.h"

// The one length rule of the comparison: how long a lesson and a take may
// run [s] so that every stream the settings align is extracted and the
// alignment is made within the analysis object's bounds. A file the rule
// accepts never loses a stream on the way; one it refuses is refused before
// anything of it is extracted.
class AnalysisBounds
{
public:
    explicit AnalysisBounds(const AppSettings &settings);

    // Any file of the comparison: its samples, its frames and its spectral
    // streams.
    double fileLimit() const { return m_fileLimit; }
    // A lesson must align with a take of its own length.
    double lessonLimit() const;
    // A take against a lesson of `lessonSeconds`: at most four times the
    // lesson or a minute, and no more than the alignment takes.
    double takeLimit(double lessonSeconds) const;

private:
    double fileLimitOf(const AppSettings &settings) const;

    // Frames a second of the densest aligned stream, and the values of one
    // frame summed over the aligned streams.
    double m_framesPerSecond = 0.0;
    double m_frameWidth = 0.0;
    double m_fileLimit = 0.0;
};
