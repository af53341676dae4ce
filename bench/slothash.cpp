// Fingerprints every value that the extracting slots of WavFileApi return for
// a set of WAV files, so that a change meant to keep results to the bit (a
// cache, a cheaper road) can be checked before and after:
//
//   tarvik_slothash <folder> [<folder> ...]
//
// Every .wav below the folders, sorted, goes through one WavFileApi in a
// fixed order of calls (the practice page's streams with the default
// settings, then variations of tracker, range, shift, FFT length and
// refinement, some repeated so that a reuse is exercised), and each lesson
// is aligned to every other file with getDP. Prints one FNV-1a hash per
// slot and one over everything; values are hashed by their bit patterns.

#include "api/helpers/appsettings.h"
#include "api/wavfileapi.h"
#include "log/logger.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointF>
#include <QStandardPaths>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Running hash that depends on the order of add() calls. Each call continues from the state the
// last one left, so nothing can be taken out again or fed in later without changing the result.
class Fnv
{
public:
    void add(double value)
    {
        std::uint64_t bits = 0;
        // memcpy reads the bits without breaking aliasing rules. Comparing bits is stricter than
        // ==: 0.0 and -0.0 hash differently, and so do two NaNs with different payloads.
        std::memcpy(&bits, &value, sizeof bits);
        // Shifting takes the low byte first whatever the byte order of the machine. For 1.0, which
        // is 0x3FF0000000000000, that feeds six zero bytes, then 0xF0, then 0x3F. The
        // multiplication wraps modulo 2^64, as the hash needs.
        for (int i = 0; i < 8; ++i) {
            m_hash ^= (bits >> (8 * i)) & 0xffU;
            m_hash *= 0x100000001b3ULL;
        }
    }
    void add(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::QPointF:
            add(value.toPointF().x());
            add(value.toPointF().y());
            break;
        case QMetaType::QVariantList:
            // The size goes in first so that nesting counts: [[1],[2]] feeds 2,1,1,1,2 while
            // [[1,2]] feeds 1,2,1,2. Without it both would feed just 1,2. An empty list still adds
            // a 0.
            add(static_cast<double>(value.toList().size()));
            for (const QVariant &item : value.toList())
                add(item);
            break;
        // QVariantMap is ordered by key, so the order of insertion does not matter. Keys are
        // hashed too, so renaming one changes the result even when its value stays the same.
        case QMetaType::QVariantMap:
            for (auto it = value.toMap().cbegin(); it != value.toMap().cend(); ++it) {
                for (QChar c : it.key())
                    add(static_cast<double>(c.unicode()));
                add(it.value());
            }
            break;
        case QMetaType::QString:
            for (QChar c : value.toString())
                add(static_cast<double>(c.unicode()));
            break;
        default:
            // Numbers of other types are widened, so int 3 and double 3.0 hash alike and a change
            // between them goes unnoticed. An invalid variant adds 0.0 rather than nothing.
            add(value.toDouble());
        }
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

struct Hashes
{
    std::map<std::string, Fnv> perSlot;
    Fnv all;
    // Feeds the value to both hashes. A new slot name starts a fresh Fnv through operator[]. The
    // name itself is not hashed, so renaming a slot moves its line in the output but leaves the
    // total alone.
    void add(const std::string &slot, const QVariant &value)
    {
        perSlot[slot].add(value);
        all.add(value);
    }
};

// What one file yields in pageStreams(), kept because getDP needs the streams of two files at
// once.
struct Streams
{
    QVariantList pitch, logPitch, pitchDerivative, amplitude, amplitudeDerivative, spectrum, cepstrum;
};

// The order of the calls is part of the fingerprint: moving one changes the total even if every
// result stays equal. Callers may drop the returned streams, since they are hashed before the
// return.
Streams pageStreams(WavFileApi &api, const QVariant &file, const AppSettings &s, Hashes &hashes)
{
    const QString tracker = QString::fromStdString(s.algorithm);
    Streams streams;
    streams.pitch = api.getScoringPitch(file);
    hashes.add("getScoringPitch", streams.pitch);
    streams.logPitch = api.getPitch(file, tracker, s.frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold,
                                    "LOG_F0", "None", "None", "None", 0, 0, 0);
    hashes.add("getPitch LOG_F0", streams.logPitch);
    streams.pitchDerivative = api.getPitchDerivative(file, tracker, s.frameShift, s.sampleRate, s.minF0, s.maxF0,
                                                     s.voicingThreshold, "LOG_F0");
    hashes.add("getPitchDerivative", streams.pitchDerivative);
    streams.amplitude = api.getAmplitude(file, s.amplitudeWindow, s.amplitudeShift, "Median", 16, 1.0);
    hashes.add("getAmplitude", streams.amplitude);
    streams.amplitudeDerivative =
        api.getAmplitudeDerivative(file, s.amplitudeWindow, s.amplitudeShift, "Median", 16, 1.0);
    hashes.add("getAmplitudeDerivative", streams.amplitudeDerivative);
    // The cast drops any fraction of the frame shift, whereas the pitch calls above receive the
    // setting as it is.
    streams.cepstrum = api.getCepstr(file, s.specFftLength, static_cast<int>(s.frameShift), s.sampleRate,
                                     s.cepstrNumOrder, tracker, s.minF0, s.maxF0, s.voicingThreshold,
                                     s.specF0Refinement);
    hashes.add("getCepstr", streams.cepstrum);
    streams.spectrum = api.getSpec(file, s.specFftLength, static_cast<int>(s.frameShift), s.sampleRate, tracker,
                                   s.minF0, s.maxF0, s.voicingThreshold, s.specF0Refinement);
    hashes.add("getSpec", streams.spectrum);
    return streams;
}

// Runs after pageStreams() on the same file, so these calls meet whatever state the api object
// kept from it. Each variation has its own slot name, so a difference points to the settings that
// caused it.
void variations(WavFileApi &api, const QVariant &file, const AppSettings &s, Hashes &hashes)
{
    const QString tracker = QString::fromStdString(s.algorithm);
    // The same pitch again with other post-processing, other formats and
    // other trackers, ranges and shifts.
    hashes.add("getPitch F0", api.getPitch(file, tracker, s.frameShift, s.sampleRate, s.minF0, s.maxF0,
                                           s.voicingThreshold, "F0", "min_max", "Cubic", "Gaussian", 5, 2.0, 10.0,
                                           true, true));
    hashes.add("getPitch PITCH", api.getPitch(file, tracker, s.frameShift, s.sampleRate, s.minF0, s.maxF0,
                                              s.voicingThreshold, "PITCH", "mean", "None"));
    hashes.add("getPitch DIO", api.getPitch(file, "DIO", s.frameShift, s.sampleRate, s.minF0, s.maxF0, 0.1,
                                            "F0", "max", "None", "None", 5, 2.0, 10.0, false));
    hashes.add("getPitch range", api.getPitch(file, tracker, s.frameShift, s.sampleRate, 100.0, 600.0,
                                              s.voicingThreshold, "F0", "max", "None", "None", 5, 2.0, 10.0, false));
    hashes.add("getPitch shift", api.getPitch(file, tracker, 80.0, s.sampleRate, s.minF0, s.maxF0,
                                              s.voicingThreshold, "F0", "max", "None", "None", 5, 2.0, 10.0, false));
    hashes.add("getPitch threshold", api.getPitch(file, tracker, s.frameShift, s.sampleRate, s.minF0, s.maxF0,
                                                  0.3, "F0", "max", "None", "None", 5, 2.0, 10.0, false));
    hashes.add("getPitchDerivative F0", api.getPitchDerivative(file, "DIO", s.frameShift, s.sampleRate, s.minF0,
                                                               s.maxF0, 0.1, "F0", false));
    const int shift = static_cast<int>(s.frameShift);
    hashes.add("getSpec plain", api.getSpec(file, s.specFftLength, shift, s.sampleRate, tracker, s.minF0, s.maxF0,
                                            s.voicingThreshold, false, false));
    hashes.add("getSpec 2048", api.getSpec(file, 2048, shift, s.sampleRate, tracker, s.minF0, s.maxF0,
                                           s.voicingThreshold, s.specF0Refinement));
    hashes.add("getSpec DIO", api.getSpec(file, s.specFftLength, shift, s.sampleRate, "DIO", s.minF0, s.maxF0, 0.1,
                                          true));
    hashes.add("getCepstr order", api.getCepstr(file, s.specFftLength, shift, s.sampleRate, 12, tracker, s.minF0,
                                                s.maxF0, s.voicingThreshold, s.specF0Refinement, false));
    hashes.add("getCepstr plain", api.getCepstr(file, s.specFftLength, shift, s.sampleRate, s.cepstrNumOrder,
                                                tracker, s.minF0, s.maxF0, s.voicingThreshold, false));
    // Same call as the first in pageStreams(), now after other settings have run. Its hash is not
    // meant to equal the getScoringPitch line: that slot takes two results per file, this one
    // takes one.
    hashes.add("getScoringPitch again", api.getScoringPitch(file));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Sends the standard locations to Qt's test directories, so the user's own files there are
    // left alone. It has to come before the api object is created, in case a path is looked up
    // early.
    QStandardPaths::setTestModeEnabled(true);
    Logger::setSink(nullptr);
    // Discards all Qt messages, warnings included. Take this out when looking into a failing run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [<folder> ...]\n", argv[0]);
        return 2;
    }
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        // Name filters ignore case by default, so .WAV files match too. Folders that overlap list
        // a file twice, and it is then processed twice.
        QDirIterator it(QString::fromLocal8Bit(argv[i]), {QStringLiteral("*.wav")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QFileInfo(it.next()).absoluteFilePath());
    }
    // The iterator promises no order, yet the hashes depend on it and the first files become the
    // lessons. Adding or renaming a file can therefore change every hash.
    files.sort();

    const AppSettings s;
    // One object serves all files, so that anything it keeps from one file is still there for the
    // next.
    WavFileApi api;
    Hashes hashes;
    // These three vectors run parallel to files: index i in each belongs to files[i], which the
    // alignment loop below relies on.
    std::vector<Streams> streams;
    std::vector<QVariantList> cues;
    std::vector<int> sizes;
    for (const QString &path : files) {
        const QVariant file = api.openWavFile(path);
        hashes.add("getCuePoints", api.getCuePoints(file));
        cues.push_back(api.getCuePoints(file));
        sizes.push_back(static_cast<int>(api.getWaveData(file).size()));
        streams.push_back(pageStreams(api, file, s, hashes));
        variations(api, file, s, hashes);
        // The page reopens its lesson on every settings change.
        pageStreams(api, api.openWavFile(path), s, hashes);
    }
    // Each of the first files as a lesson, every file as its take.
    const std::size_t lessons = std::min<std::size_t>(static_cast<std::size_t>(files.size()), 4);
    // At most four lessons, each against all files including itself: 10 files give 40 alignments,
    // 2 files give 4.
    for (std::size_t l = 0; l < lessons; ++l) {
        for (std::size_t t = 0; t < static_cast<std::size_t>(files.size()); ++t) {
            const Streams &a = streams[l];
            const Streams &b = streams[t];
            // All seven streams of the lesson, then the seven of the take, then the take's pitch
            // once more and the lesson's cues. The streams share one type, so the compiler will
            // not notice two swapped arguments.
            const QVariantMap dp = api.getDP(a.amplitude, a.amplitudeDerivative, a.pitch, a.logPitch,
                                             a.pitchDerivative, a.spectrum, a.cepstrum, b.amplitude,
                                             b.amplitudeDerivative, b.pitch, b.logPitch, b.pitchDerivative,
                                             b.spectrum, b.cepstrum, b.pitch, cues[l]);
            hashes.add("getDP", dp);
            // Scores the pitch entry of the alignment with the cues and sample count of the
            // lesson, not of the take. If the key is absent, value() gives an invalid variant and
            // the list is empty.
            hashes.add("getScoringUMP", api.getScoringUMP(dp.value("pitch").toList(), cues[l], sizes[l]));
        }
    }
    std::printf("%lld files\n", static_cast<long long>(files.size()));
    // Slots come out sorted by name, not in call order, which keeps two outputs easy to compare
    // line by line.
    for (const auto &[slot, hash] : hashes.perSlot)
        std::printf("%-24s %016llx\n", slot.c_str(), static_cast<unsigned long long>(hash.value()));
    // With no files found, no slot lines appear and this prints the starting value
    // cbf29ce484222325, still with exit code 0.
    std::printf("%-24s %016llx\n", "all", static_cast<unsigned long long>(hashes.all.value()));
    return 0;
}
