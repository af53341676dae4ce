#pragma once

#include "services/audioformat.h"
#include "services/cuepointdata.h"
#include "services/helpers/wavefile.h"

#include <chrono>
#include <span>
#include <string>
#include <vector>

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
    // or the file cannot be built or written completely. failure, when given,
    // receives the cause of a failure in words for the user ("no space left
    // on device"), and "" after a success.
    std::string writeWaveFile(const std::string &fileName, std::span<const char> buffer,
                              const AudioFormat &format, std::string *failure = nullptr) const;

    // Removes the temporary files of saves cut short (a killed process) from
    // the recordings folder: regular files of the writer's own pattern whose
    // last change is at least minimumAge old, so that a save still running
    // in another instance keeps its file. Returns how many went.
    int removeStaleTemporaryFiles(std::chrono::seconds minimumAge) const;

private:
    // The take's records in memory; null (logged) when one cannot be made.
    static WaveFilePtr buildTake(std::span<const char> buffer, const AudioFormat &format);

    std::string rootPath;
};
