#pragma once

// Pitch extraction front end: one object per parameter set, validated once,
// running one of the trackers over a whole wave.
//
// Voicing threshold, per algorithm:
//   kRapt   voice bias added to the cost of the unvoiced hypothesis; higher
//           values give more voiced frames. Useful range -0.6 .. 0.7, 0 neutral.
//   kSwipe  pitch-strength threshold, useful range 0.2 .. 0.5. A value of 0 or
//           below selects the tracker's default of 0.3, so that the settings'
//           default of 0.0 still separates voiced from unvoiced frames.
//           Frames down to half the threshold are voiced when they continue
//           a voiced note, down to a quarter of it when they hold a steady
//           pitch for 60 ms (see dsp/swipe.h).
//   kDio    allowed range: five times it bounds the relative spread of a
//           channel's interval estimates and the aperiodicity (1 - normalised
//           correlation) of a voiced frame (see dsp/dio.h), useful range
//           0.04 .. 0.16; larger values give more voiced frames. A value of 0
//           or below selects the default of 0.1.
//   kHarvest periodicity a voiced frame needs (normalised correlation at
//           the candidate's period, see dsp/harvest.h), useful range
//           0.3 .. 0.8; higher values give fewer voiced frames. A value
//           outside 0 .. 1 (exclusive), such as the settings' 0.0, selects
//           the default of 0.5.
//   kReaper added to the unvoiced cost per second (default 0.45, see
//           dsp/reaper.h); higher values give more voiced frames. Useful range
//           -0.2 .. 0.3, 0 neutral.

#include <cstddef>
#include <vector>

namespace dsp {

class PitchExtraction
{
public:
    // The numbers are the algorithm indices callers store and pass on.
    enum Algorithm { kRapt = 0, kSwipe = 1, kReaper = 2, kDio = 3, kHarvest = 4 };

    // frameShift [samples], sampleRate [Hz], lowerF0 and upperF0 [Hz].
    // Valid when frameShift > 0, 6000 < sampleRate <= 98000, lowerF0 > 10,
    // lowerF0 < upperF0 < sampleRate / 2 and the algorithm is implemented.
    PitchExtraction(int frameShift, double sampleRate, double lowerF0, double upperF0, double voicingThreshold,
                    Algorithm algorithm);

    bool IsValid() const { return m_valid; }

    // Run applies the level gate unless this is off (for measuring what the
    // gate costs; callers that show pitch keep it on).
    void SetLevelGate(bool on) { m_levelGate = on; }

    // Tracks F0 over `wave` (unscaled sample values, e.g. -32768 .. 32767 for
    // 16-bit audio). On success f0 holds ceil(wave.size() / frameShift)
    // values, frame i centred on sample i * frameShift, F0 [Hz] or 0 when
    // unvoiced. kReaper fills epochs with the glottal epochs it found [s,
    // increasing] and sets polarity to +1, or -1 when the wave is inverted
    // (closures as negative peaks); the other trackers clear epochs and set
    // polarity to 0. Either may be null.
    // Frames more than 25 dB below the singing around them whose level keeps
    // falling (a release tail) are unvoiced whatever the tracker finds
    // there; soft singing that holds its level stays (see dsp/levelgate.h).
    // Returns false, leaving the outputs untouched, when the object is not
    // valid, f0 is null, the wave is empty or holds a non-finite value, or
    // (RAPT) the wave is shorter than the correlation window plus two frames.
    bool Run(const std::vector<double> &wave, std::vector<double> *f0, std::vector<double> *epochs,
             int *polarity) const;

    // Frames Run produces for `samples` samples: ceil(samples / frameShift).
    std::size_t frameCount(std::size_t samples) const;

private:
    struct Track
    {
        std::vector<double> f0;
        std::vector<double> epochs;
        int polarity = 0;
    };
    Track track(const std::vector<double> &wave) const;
    // A tracker's options with this object's rate, shift and F0 range.
    template <typename Options>
    Options framing() const;

    int m_frameShift;
    double m_sampleRate;
    double m_lowerF0;
    double m_upperF0;
    double m_voicingThreshold;
    Algorithm m_algorithm;
    bool m_valid = false;
    bool m_levelGate = true;
};

} // namespace dsp
