#include "services/wavfileservice.h"

#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavechunkbuilders.h"
#include "services/helpers/wavereader.h"
#include "services/helpers/wavewriter.h"
#include "log/log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace {

CuePointType cuePointTypeOf(const std::string &label)
{
    if (label.empty())
        return NUCLEUS;
    const auto first = std::tolower(static_cast<unsigned char>(label.front()));
    if (first == 'p')
        return PRE_NUCLEUS;
    if (first == 't')
        return POST_NUCLEUS;
    return NUCLEUS;
}

// Labels and region lengths by cue point identifier, gathered in one pass so
// that a file with many cue points and sub-chunks costs linear time. Per
// LIST only the first labl of an identifier counts, even with an empty text;
// the first non-empty one over the lists in order gives the label. The first
// ltxt of an identifier in list order gives the length, also when it is 0.
struct CueAnnotations
{
    std::unordered_map<uint32_t, std::string> labels;
    std::unordered_map<uint32_t, uint32_t> lengths;
};

CueAnnotations collectAnnotations(const WaveFile &waveFile)
{
    CueAnnotations annotations;
    for (const ListChunk &list : waveFile.listChunks) {
        std::unordered_set<uint32_t> seenInList;
        for (const LablChunk &labl : list.lablChunks) {
            const uint32_t id = littleEndianBytesToUInt32(labl.cuePointID);
            if (!seenInList.insert(id).second || annotations.labels.contains(id))
                continue;
            std::string text = waveText(labl.text);
            if (!text.empty())
                annotations.labels.emplace(id, std::move(text));
        }
        for (const LtxtChunk &ltxt : list.ltxtChunks)
            annotations.lengths.try_emplace(littleEndianBytesToUInt32(ltxt.cuePointID),
                                            littleEndianBytesToUInt32(ltxt.sampleLength));
    }
    return annotations;
}

// The longest name a file may have on the platforms served [bytes].
constexpr std::size_t kMaxFileNameBytes = 255;

// Only a bare name: a separator or ".." could put the take outside the
// recordings folder, and "" or "." would make a hidden ".wav" or "..wav"
// that no listing shows.
bool isBareFileName(const std::string &fileName)
{
    return !fileName.empty() && fileName != "."
           && fileName.find_first_of(std::string("/\\\0", 3)) == std::string::npos
           && fileName.find("..") == std::string::npos;
}

bool ensureFolder(const std::filesystem::path &folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

} // namespace

WavFileService::WavFileService(const std::string &rootPath)
    : rootPath(rootPath)
{
    LOG_DEBUG << "Start: WavFileService constructor - rootPath=" << rootPath;
    LOG_DEBUG << "Finish: WavFileService constructor";
}

std::vector<double> WavFileService::readWaveData(const WaveFile *waveFile)
{
    LOG_DEBUG << "Start: readWaveData";
    if (!waveFile || !waveFile->dataChunk) {
        LOG_WARNING << "WaveFile or DataChunk is null";
        return {};
    }
    // Without a format chunk the bit depth is unknown: 0 makes the conversion
    // refuse it with its own warning.
    const uint16_t bitDepth =
        waveFile->formatChunk ? littleEndianBytesToUInt16(waveFile->formatChunk->significantBitsPerSample) : 0;
    const DataChunk &data = *waveFile->dataChunk;
    const size_t byteCount =
        std::min<size_t>(littleEndianBytesToUInt32(data.chunkDataSize), data.waveformData.size());
    std::vector<double> samples = waveformDataToVector({data.waveformData.data(), byteCount}, bitDepth);
    LOG_DEBUG << "Finish: readWaveData - samples.size=" << samples.size();
    return samples;
}

std::vector<CuePointData> WavFileService::readCuePoints(const WaveFile *waveFile)
{
    LOG_DEBUG << "Start: readCuePoints";
    if (!waveFile || !waveFile->cueChunk) {
        LOG_WARNING << "WaveFile or CueChunk is null";
        return {};
    }
    const CueChunk &cue = *waveFile->cueChunk;
    const size_t count = std::min<size_t>(littleEndianBytesToUInt32(cue.cuePointsCount), cue.cuePoints.size());
    LOG_DEBUG << "Found " << count << " cue points";
    const CueAnnotations annotations = collectAnnotations(*waveFile);
    std::vector<CuePointData> cuePoints;
    cuePoints.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        CuePointData entry;
        entry.id = littleEndianBytesToUInt32(cue.cuePoints[i].cuePointID);
        entry.position = littleEndianBytesToUInt32(cue.cuePoints[i].playOrderPosition);
        if (const auto label = annotations.labels.find(entry.id); label != annotations.labels.end())
            entry.label = label->second;
        if (const auto length = annotations.lengths.find(entry.id); length != annotations.lengths.end())
            entry.length = length->second;
        entry.type = cuePointTypeOf(entry.label);
        LOG_DEBUG << "Cue Point " << i << ": ID=" << entry.id << " Label=" << entry.label
                  << " Position=" << entry.position << " Length=" << entry.length
                  << " Type=" << static_cast<int>(entry.type);
        cuePoints.push_back(std::move(entry));
    }
    std::stable_sort(cuePoints.begin(), cuePoints.end(),
                     [](const CuePointData &a, const CuePointData &b) { return a.position < b.position; });
    LOG_DEBUG << "Finish: readCuePoints - cuePoints.size=" << cuePoints.size();
    return cuePoints;
}

std::string WavFileService::writeWaveFile(const std::string &fileName, std::span<const char> buffer,
                                          const AudioFormat &format) const
{
    LOG_DEBUG << "Start: writeWaveFile - fileName=" << fileName << ", buffer.size=" << buffer.size()
              << ", channels=" << format.channels << ", sampleRate=" << format.sampleRate
              << ", bitsPerSample=" << format.bitsPerSample;
    if (!isBareFileName(fileName)) {
        LOG_WARNING << "Refused file name outside the records folder: " << fileName;
        return {};
    }
    if (fileName.size() + 4 > kMaxFileNameBytes) {
        LOG_WARNING << "Refused file name too long for a take: " << fileName;
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(rootPath) / "data" / "records";
    if (!ensureFolder(folder)) {
        LOG_CRITICAL << "Failed to create records folder " << folder.string();
        return {};
    }
    const std::string filePath = (folder / (fileName + ".wav")).string();

    auto header = makeWaveHeader(static_cast<uint32_t>(buffer.size()));
    if (!header) {
        LOG_CRITICAL << "Failed to create wave header";
        return {};
    }
    auto formatChunk = makeFormatChunk(static_cast<uint16_t>(format.channels),
                                       static_cast<uint32_t>(format.sampleRate),
                                       static_cast<uint16_t>(format.bitsPerSample));
    if (!formatChunk) {
        LOG_CRITICAL << "Failed to create format chunk";
        return {};
    }
    auto dataChunk = makeDataChunk(buffer);
    if (!dataChunk) {
        LOG_CRITICAL << "Failed to create data chunk";
        return {};
    }
    WaveFilePtr waveFile =
        makeWaveFile(std::move(header), std::move(formatChunk), std::move(dataChunk), nullptr, {}, {});
    if (!waveFile) {
        LOG_CRITICAL << "Failed to create wave file structure";
        return {};
    }
    const bool saved = saveWaveFile(waveFile.get(), filePath);
    waveFile.reset();
    if (!saved)
        return {};
    LOG_DEBUG << "Finish: writeWaveFile - filePath=" << filePath;
    return filePath;
}
