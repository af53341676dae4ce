#pragma once

#include "services/audioformat.h"
#include "services/cuepointdata.h"

#include <span>
#include <string>
#include <vector>

struct WaveFile;

// Between the WAV format functions and the rest of the program: samples and
// cue points of an opened file, and writing a take into the recordings folder.
class WavFileService
{
public:
    explicit WavFileService(const std::string &rootPath);

    // One value per stored sample, in file order, unscaled; empty for a null
    // file or one without data. The file stays owned by the caller.
    static std::vector<double> readWaveData(const WaveFile *waveFile);

    // The cue points with their region lengths and labels, sorted by position.
    static std::vector<CuePointData> readCuePoints(const WaveFile *waveFile);

    // Writes buffer (raw PCM) as <rootPath>/data/records/<fileName>.wav and
    // returns that path, or "" when the name would leave the recordings folder
    // or the file cannot be built or written completely.
    std::string writeWaveFile(const std::string &fileName, std::span<const char> buffer,
                              const AudioFormat &format) const;

private:
    std::string rootPath;
};
