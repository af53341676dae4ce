#include "api/helpers/extractionmemo.h"

#include "log/qtlog.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace {

// Bitwise: a NaN parameter matches itself, and -0 and 0 (which a tracker
// may treat alike, or not) are kept apart.
bool same(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The kept value for (file, key), moved to the front; or the fresh one,
// kept at the front when not empty and the oldest dropped beyond `capacity`.
template<typename Entries, typename Key, typename Extract>
auto remembered(Entries &entries, std::size_t capacity, const WaveFile *file, const Key &key,
                const Extract &extract, const char *what)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->file == file && it->key == key) {
            entries.splice(entries.begin(), entries, it);
            QLOG_DEBUG << "Reusing the" << what << "already extracted from this file";
            return entries.front().value;
        }
    }
    using Value = typename decltype(entries.front().value)::element_type;
    auto value = std::make_shared<const Value>(extract());
    if (!value->empty()) {
        entries.push_front({file, key, value});
        if (entries.size() > capacity)
            entries.pop_back();
    }
    return value;
}

} // namespace

bool ExtractionMemo::F0Key::operator==(const F0Key &other) const
{
    return tracker == other.tracker && same(frameShift, other.frameShift) && same(sampleRate, other.sampleRate) &&
           same(minF0, other.minF0) && same(maxF0, other.maxF0) && same(voicingThreshold, other.voicingThreshold);
}

bool ExtractionMemo::EnvelopeKey::operator==(const EnvelopeKey &other) const
{
    return f0 == other.f0 && fftLength == other.fftLength && frameShift == other.frameShift &&
           f0Refinement == other.f0Refinement;
}

std::shared_ptr<const std::vector<double>>
ExtractionMemo::f0(const WaveFile *file, const F0Key &key, const std::function<std::vector<double>()> &extract)
{
    return remembered(m_f0, kF0Tracks, file, key, extract, "F0 track");
}

std::shared_ptr<const ExtractionMemo::Frames>
ExtractionMemo::envelope(const WaveFile *file, const EnvelopeKey &key, const std::function<Frames()> &extract)
{
    return remembered(m_envelopes, kEnvelopes, file, key, extract, "spectral envelope");
}
