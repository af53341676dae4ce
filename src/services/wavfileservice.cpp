/*
 * Translates parsed WAV chunks into samples and cue points, and saves recordings as .wav files in
 * data/records below the root path. The reading methods work on a WaveFile that is already in
 * memory and answer missing chunks with an empty result. Writing checks the name, makes sure of
 * the folder, builds the chunks and only then saves; a failure at any step returns an empty path
 * and hands the reason to the caller. A separate cleanup removes old temporary files from the same
 * folder.
 */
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

// Only the first letter counts, in either case: "P1" and "pre" are both a pre-nucleus, and an
// empty or any other label is a nucleus. The cast to unsigned char is needed because tolower is
// undefined for negative values, which non-ASCII bytes can be.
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
            // The insert must be evaluated first: it marks the identifier as seen in this list
            // even if its text turns out to be empty, so a second labl in the same list cannot
            // replace it. A later list still can, until a label is stored.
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
    // The explicit length 3 makes the zero byte one of the characters searched for; without it the
    // string would end before that byte. Two dots are refused anywhere, so "a..b" fails as well.
    return !fileName.empty() && fileName != "."
           && fileName.find_first_of(std::string("/\\\0", 3)) == std::string::npos
           && fileName.find("..") == std::string::npos;
}

bool ensureFolder(const std::filesystem::path &folder, std::error_code &error)
{
    if (std::filesystem::is_directory(folder, error))
        return true;
    // Whatever the first check reported is dropped, so only the creation itself can fail the next
    // test. The return value of create_directories is not used, as it is also false for a folder
    // that already exists; the check after it decides.
    error.clear();
    std::filesystem::create_directories(folder, error);
    if (error)
        return false;
    if (std::filesystem::is_directory(folder, error))
        return true;
    // Something else stands where the folder should be.
    if (!error)
        error = std::make_error_code(std::errc::not_a_directory);
    return false;
}

// A system message as the tail of a sentence: "no space left on device".
std::string causeText(const std::error_code &error)
{
    std::string text = error.message();
    if (!text.empty())
        text.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
    return text;
}

// A caller that does not want the reason passes null, so the callers here need no check of their
// own.
void tell(std::string *failure, std::string text)
{
    if (failure)
        *failure = std::move(text);
}

} // namespace

// Only the path is stored; the folder is created by the first writeWaveFile.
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
    // The size declared in the chunk and the bytes actually held can differ, and the smaller one
    // counts: 1000 declared with 600 held converts 600, so the conversion never reads past the
    // buffer.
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
    // The declared count is limited to the entries present in the same way, which keeps the index
    // below in range.
    const size_t count = std::min<size_t>(littleEndianBytesToUInt32(cue.cuePointsCount), cue.cuePoints.size());
    LOG_DEBUG << "Found " << count << " cue points";
    // The lookup tables are built once before the loop; searching the lists for each cue point
    // would make the cost grow with the product of both numbers.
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
        // The type is derived from the label, so this has to follow the label lookup.
        entry.type = cuePointTypeOf(entry.label);
        LOG_DEBUG << "Cue Point " << i << ": ID=" << entry.id << " Label=" << entry.label
                  << " Position=" << entry.position << " Length=" << entry.length
                  << " Type=" << static_cast<int>(entry.type);
        // The entry is moved from here, so the log line above must come first.
        cuePoints.push_back(std::move(entry));
    }
    // Cue points may stand in the file in any order. The stable sort puts them in order of
    // position and keeps file order for equal positions.
    std::stable_sort(cuePoints.begin(), cuePoints.end(),
                     [](const CuePointData &a, const CuePointData &b) { return a.position < b.position; });
    LOG_DEBUG << "Finish: readCuePoints - cuePoints.size=" << cuePoints.size();
    return cuePoints;
}

std::string WavFileService::writeWaveFile(const std::string &fileName, std::span<const char> buffer,
                                          const AudioFormat &format, std::string *failure) const
{
    LOG_DEBUG << "Start: writeWaveFile - fileName=" << fileName << ", buffer.size=" << buffer.size()
              << ", channels=" << format.channels << ", sampleRate=" << format.sampleRate
              << ", bitsPerSample=" << format.bitsPerSample;
    // Clearing the text first means that a reason left from an earlier call does not survive a
    // successful one.
    tell(failure, {});
    if (!isBareFileName(fileName)) {
        LOG_WARNING << "Refused file name outside the records folder: " << fileName;
        tell(failure, "the file name is not allowed");
        return {};
    }
    // The 4 bytes are the ".wav" added below: a name of 251 bytes just fits, one of 252 is
    // refused. The size is in bytes, so a non-ASCII character in UTF-8 counts more than once.
    if (fileName.size() + 4 > kMaxFileNameBytes) {
        LOG_WARNING << "Refused file name too long for a take: " << fileName;
        tell(failure, "the file name is too long");
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(rootPath) / "data" / "records";
    std::error_code folderError;
    if (!ensureFolder(folder, folderError)) {
        LOG_CRITICAL << "Failed to create records folder " << folder.string();
        tell(failure, "the recordings folder cannot be created (" + causeText(folderError) + ")");
        return {};
    }
    const std::string filePath = (folder / (fileName + ".wav")).string();
    WaveFilePtr waveFile = buildTake(buffer, format);
    // Any chunk that cannot be built is reported to the caller as lack of memory; the log names
    // the chunk.
    if (!waveFile) {
        tell(failure, "there is not enough memory for it");
        return {};
    }
    std::error_code writeError;
    // saveWaveFile gets a plain pointer and the ownership stays here, so the take is released
    // right after, whether or not it was saved.
    const bool saved = saveWaveFile(waveFile.get(), filePath, writeError);
    waveFile.reset();
    if (!saved) {
        tell(failure, causeText(writeError));
        return {};
    }
    LOG_DEBUG << "Finish: writeWaveFile - filePath=" << filePath;
    return filePath;
}

int WavFileService::removeStaleTemporaryFiles(std::chrono::seconds minimumAge) const
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(rootPath) / "data" / "records";
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    // A folder that is missing or cannot be opened counts as having nothing to remove.
    if (error)
        return 0;
    // Files changed after this moment are left alone, since a save may still be writing them. With
    // a minimum age of one hour, a file changed ten minutes ago stays.
    const auto newest = fs::file_time_type::clock::now() - minimumAge;
    int removed = 0;
    for (const fs::directory_entry &entry : entries) {
        std::error_code entryError;
        // The name is tested first, so other files cost no further query. The separate symlink
        // test is needed because is_regular_file follows a link and reports on its target.
        if (!isTemporaryTakeName(entry.path().filename().string()) || !entry.is_regular_file(entryError)
            || entry.is_symlink(entryError))
            continue;
        const auto changed = entry.last_write_time(entryError);
        if (entryError || changed > newest)
            continue;
        // remove also returns false when the file has already gone; that case is logged as a
        // warning and not counted.
        if (fs::remove(entry.path(), entryError)) {
            LOG_INFO << "Removed the temporary file of an interrupted save: " << entry.path().string();
            ++removed;
        } else {
            LOG_WARNING << "Could not remove the temporary file of an interrupted save: " << entry.path().string();
        }
    }
    return removed;
}

// A take consists of header, format and data only; the remaining arguments of makeWaveFile are
// passed empty. Each part is tested before the next is made, and the first missing one ends the
// build with null. The finished parts are moved into makeWaveFile, so they must not be used
// afterwards.
WaveFilePtr WavFileService::buildTake(std::span<const char> buffer, const AudioFormat &format)
{
    auto header = makeWaveHeader(static_cast<uint32_t>(buffer.size()));
    if (!header) {
        LOG_CRITICAL << "Failed to create wave header";
        return nullptr;
    }
    auto formatChunk = makeFormatChunk(static_cast<uint16_t>(format.channels),
                                       static_cast<uint32_t>(format.sampleRate),
                                       static_cast<uint16_t>(format.bitsPerSample));
    if (!formatChunk) {
        LOG_CRITICAL << "Failed to create format chunk";
        return nullptr;
    }
    auto dataChunk = makeDataChunk(buffer);
    if (!dataChunk) {
        LOG_CRITICAL << "Failed to create data chunk";
        return nullptr;
    }
    WaveFilePtr waveFile =
        makeWaveFile(std::move(header), std::move(formatChunk), std::move(dataChunk), nullptr, {}, {});
    if (!waveFile)
        LOG_CRITICAL << "Failed to create wave file structure";
    return waveFile;
}
