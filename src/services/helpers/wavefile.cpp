/*
 * Routes the release of a WaveFile to waveCloseFile and cuts text fields at their first zero byte.
 */
#include "services/helpers/wavefile.h"

#include "services/helpers/wavereader.h"

#include <algorithm>

void WaveFileCloser::operator()(WaveFile *waveFile) const
{
    waveCloseFile(waveFile);
}

std::string waveText(const std::vector<char> &text)
{
    const auto end = std::find(text.begin(), text.end(), '\0');
    return std::string(text.begin(), end);
}
