/*
 * Computes a spectrum for the frames of a recording with the WORLD method and turns such spectra
 * into cepstra. getCepstr chains the two steps: getSpec makes the spectrum from the samples and
 * their F0 contour, then cepstrumOf analyses it frame by frame. Both steps must be given the same
 * fftLength, because the analysis is set up for frames of that size. Causes of failure go to the
 * log, and getCepstr answers with an empty list when either step yields nothing.
 */
#include "services/specservice.h"

#include "dsp/fastfouriertransformcepstralanalysis.h"
#include "dsp/spectrumextraction.h"
#include "log/log.h"

#include <utility>

namespace {

// Below this the window of a low voice no longer fits at 8000 Hz.
constexpr int kRecommendedFftLength = 1024;
// Improved-cepstrum steps and their acceleration.
constexpr int kCepstrumIterations = 3;
constexpr double kCepstrumAcceleration = 0.0;

} // namespace

SpecService::SpecService()
{
    LOG_DEBUG << "Start: SpecService constructor";
    LOG_DEBUG << "Finish: SpecService constructor";
}

SpecService::~SpecService()
{
    LOG_DEBUG << "Start: SpecService destructor";
    LOG_DEBUG << "Finish: SpecService destructor";
}

// f0 must be in Hz, not logarithmic, since the method compares it with a limit in Hz. It should
// also be a contour of the same samples at the same frameShift, so that its values fall on the
// frames analysed here.
std::vector<std::vector<double>> SpecService::getSpec(const std::vector<double> &inputWaveData,
                                                      const std::vector<double> &f0, int fftLength, int frameShift,
                                                      double sampleRate, bool f0Refinement)
{
    LOG_DEBUG << "Start: getSpec - inputWaveData.size=" << inputWaveData.size() << ", f0.size=" << f0.size()
              << ", fftLength=" << fftLength << ", frameShift=" << frameShift << ", sampleRate=" << sampleRate
              << ", f0Refinement=" << f0Refinement;
    std::vector<std::vector<double>> spectrum;
    // Only a warning: 512 is still tried, and whether the settings can be used at all is left to
    // the extractor's IsValid below.
    if (fftLength < kRecommendedFftLength) {
        LOG_WARNING << "FFT length " << fftLength << " may be too small for reliable spectrum extraction. "
                    << "Recommended minimum is " << kRecommendedFftLength << " for " << sampleRate
                    << " Hz sample rate. Attempting anyway...";
    }

    const dsp::SpectrumExtraction extraction(fftLength, frameShift, sampleRate, f0Refinement,
                                             dsp::SpectrumExtraction::kWorld);
    if (!extraction.IsValid()) {
        LOG_CRITICAL << "SpectrumExtraction initialization failed - FFT length: " << fftLength
                     << ", Frame shift: " << frameShift << ", Sample rate: " << sampleRate;
        LOG_CRITICAL << "Check if FFT length is appropriate for the sample rate (try 1024, 2048, or 4096)";
        // Nothing has been written to spectrum yet, so this returns an empty list.
        return spectrum;
    }
    if (!extraction.Run(inputWaveData, f0, &spectrum)) {
        LOG_CRITICAL << "Spectrum extraction failed during execution";
        LOG_CRITICAL << "Input size: " << inputWaveData.size() << ", F0 frames: " << f0.size();
        // At 16000 Hz an fftLength of 1024 gives a limit of 31.25 Hz, and 2048 halves it to 15.625
        // Hz. That is why the advice below names a longer FFT for low voices, or a higher minF0 to
        // keep low values out of the contour.
        LOG_CRITICAL << "Note: WORLD algorithm requires F0 > 2.0 * sampleRate / fftLength ("
                     << 2.0 * sampleRate / fftLength << " Hz)";
        LOG_CRITICAL << "Your current settings might produce F0 values below this threshold. "
                     << "Try increasing FFT length or minF0.";
        return spectrum;
    }
    LOG_DEBUG << "Finish: getSpec - result.size=" << spectrum.size();
    // front() on an empty vector is undefined, hence the check before logging the frame size.
    if (!spectrum.empty())
        LOG_DEBUG << "First spectrum frame size=" << spectrum.front().size();
    return spectrum;
}

std::vector<std::vector<double>> SpecService::getCepstr(const std::vector<double> &inputWaveData,
                                                        const std::vector<double> &f0, int fftLength,
                                                        int frameShift, double sampleRate, int numOrder,
                                                        bool f0Refinement)
{
    LOG_DEBUG << "Start: getCepstr - inputWaveData.size=" << inputWaveData.size() << ", f0.size=" << f0.size()
              << ", fftLength=" << fftLength << ", frameShift=" << frameShift << ", sampleRate=" << sampleRate
              << ", numOrder=" << numOrder << ", f0Refinement=" << f0Refinement;
    const std::vector<std::vector<double>> spectrum =
        getSpec(inputWaveData, f0, fftLength, frameShift, sampleRate, f0Refinement);
    // Stops before the cepstral analysis is set up. An extraction without frames ends here as well
    // and is logged the same way.
    if (spectrum.empty()) {
        LOG_WARNING << "Failed to get spectrum for cepstrum calculation";
        return {};
    }

    std::vector<std::vector<double>> cepstra = cepstrumOf(spectrum, fftLength, numOrder);
    if (cepstra.empty())
        return {};
    LOG_DEBUG << "Finish: getCepstr - result.size=" << cepstra.size();
    if (!cepstra.empty())
        LOG_DEBUG << "First cepstrum frame size=" << cepstra.front().size();
    return cepstra;
}

// Gives one cepstrum per spectrum frame in the same order, so cepstra[i] belongs to spectrum[i].
// An empty spectrum gives an empty list, which a caller can tell from a failure only by the log.
std::vector<std::vector<double>> SpecService::cepstrumOf(const std::vector<std::vector<double>> &spectrum,
                                                         int fftLength, int numOrder)
{
    // Set up once and used for all frames, since the settings do not change from frame to frame.
    const dsp::FastFourierTransformCepstralAnalysis analysis(fftLength, numOrder, kCepstrumIterations,
                                                             kCepstrumAcceleration);
    if (!analysis.IsValid()) {
        LOG_CRITICAL << "FastFourierTransformCepstralAnalysis initialization failed";
        return {};
    }
    std::vector<std::vector<double>> cepstra;
    cepstra.reserve(spectrum.size());
    // Working memory that Run is handed again for each frame. It is local to this call, so
    // separate calls do not share it.
    dsp::FastFourierTransformCepstralAnalysis::Buffer buffer;
    for (const std::vector<double> &frame : spectrum) {
        std::vector<double> cepstrum;
        // One failed frame discards the cepstra already computed. Leaving out just that frame
        // would shift the later ones against the spectrum and the F0 contour.
        if (!analysis.Run(frame, &cepstrum, &buffer)) {
            LOG_CRITICAL << "Cepstrum calculation failed for a frame";
            return {};
        }
        // Moving avoids copying the coefficients; cepstrum is declared inside the loop, so the
        // next frame starts with a fresh vector.
        cepstra.push_back(std::move(cepstrum));
    }
    return cepstra;
}
