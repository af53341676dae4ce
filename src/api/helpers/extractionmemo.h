#pragma once

#include "services/pitchalgorithm.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <vector>

struct WaveFile;

// What the slots of one WavFileApi have extracted from its opened files, so
// that the later slots of the same handle reuse it instead of extracting
// again: the F0 track per tracker and parameters, and the spectral envelope
// per its parameters. A result is only ever the value a fresh extraction
// gives, so reuse changes no bit; an empty (failed) extraction is not kept.
// Files are told apart by their handle, which stays valid (and unique) for
// the owner's life. Envelopes are megabytes, so only the most recently used
// few are kept; F0 tracks are small and capped only against runaway use.
class ExtractionMemo
{
public:
    using Frames = std::vector<std::vector<double>>;

    struct F0Key
    {
        PitchAlgorithm tracker = PitchAlgorithm::RAPT;
        double frameShift = 0.0; // [samples]
        double sampleRate = 0.0; // [Hz]
        double minF0 = 0.0;      // [Hz]
        double maxF0 = 0.0;      // [Hz]
        double voicingThreshold = 0.0;
        bool operator==(const F0Key &other) const;
    };

    struct EnvelopeKey
    {
        F0Key f0;
        int fftLength = 0;  // [samples]
        int frameShift = 0; // [samples]
        bool f0Refinement = false;
        bool operator==(const EnvelopeKey &other) const;
    };

    static constexpr std::size_t kEnvelopes = 4;
    static constexpr std::size_t kF0Tracks = 64;

    // F0 [Hz] per frame (0 unvoiced) of `file` for `key`: the kept track, or
    // what `extract` gives (kept when not empty).
    std::shared_ptr<const std::vector<double>> f0(const WaveFile *file, const F0Key &key,
                                                  const std::function<std::vector<double>()> &extract);
    // The spectral envelope of `file` for `key`, likewise.
    std::shared_ptr<const Frames> envelope(const WaveFile *file, const EnvelopeKey &key,
                                           const std::function<Frames()> &extract);

    std::size_t envelopeCount() const { return m_envelopes.size(); }

private:
    template<typename Key, typename Value>
    struct Entry
    {
        const WaveFile *file;
        Key key;
        std::shared_ptr<const Value> value;
    };

    // Most recently used first.
    std::list<Entry<F0Key, std::vector<double>>> m_f0;
    std::list<Entry<EnvelopeKey, Frames>> m_envelopes;
};
