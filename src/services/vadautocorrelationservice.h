#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

// Periodicity voice-activity detector over 16-bit mono samples. Frames of 128
// samples advance by 64 (frame i starts at sample 64 i since the last reset).
// Each frame, scaled to [-1, 1) and Hamming-windowed, gives
//   R0[i] its energy (autocorrelation at lag 0),
//   C[i]  the best normalised autocorrelation r(lag) / R0 over the lags of an
//         F0 between minF0 and maxF0 (0 when R0 is below the energy gate),
//   U[i]  the mean of C over the frame and up to 15 frames before it,
// and the decision: speech starts when U exceeds the on-threshold and holds
// while U exceeds the off-threshold. Diagnostic "VAD-ACF" lines go to Qt's
// debug output only.
class VADAutocorrelationService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFrameLength = 128; // [samples]
    static constexpr int kHop = 64;          // [samples]
    static constexpr int kMeanFrames = 16;   // [frames] in the running mean U

    static constexpr double kDefaultSampleRate = 8000.0; // [Hz]
    static constexpr double kDefaultMinF0 = 80.0;        // [Hz]
    static constexpr double kDefaultMaxF0 = 200.0;       // [Hz]

    explicit VADAutocorrelationService(QObject *parent = nullptr);

    // Appends the samples and returns U of every new frame, in frame order;
    // the k-th of m returned values belongs to frame frameCount() - m + k.
    std::vector<double> processAudioSamples(const int16_t *samples, int64_t count);

    // Strictly above the off-threshold while speech lasts, else strictly above
    // the on-threshold.
    bool isSpeech(double value, bool wasSpeech) const;

    // Clears the live series and the decision; saved series and settings stay.
    void reset();
    void updateSavedMetrics();
    // Keeps saved frames [start, end); an empty range empties them.
    void cropSavedMetrics(int start, int end);

    void applyHammingWindow(std::vector<double> &frame) const;
    double calculateAutocorrelation(const std::vector<double> &frame, int lag) const;
    // Appends the frame's R0 to seriesR0 and returns its best normalised peak.
    double findMaxAutocorrelation(const std::vector<double> &frame, int lagMin, int lagMax);

    const std::vector<double> &seriesC() const { return m_seriesC; }
    const std::vector<double> &seriesR0() const { return m_seriesR0; }
    const std::vector<double> &seriesU() const { return m_seriesU; }
    const std::vector<double> &seriesD() const { return m_seriesD; }
    const std::vector<double> &savedC() const { return m_savedC; }
    const std::vector<double> &savedU() const { return m_savedU; }
    const std::vector<bool> &speechHistory() const { return m_speechHistory; }
    int frameCount() const { return m_frameCount; }
    bool speechState() const { return m_speechState; }

    double onThreshold() const { return m_onThreshold; }
    void setOnThreshold(double value) { m_onThreshold = value; }
    double offThreshold() const { return m_offThreshold; }
    void setOffThreshold(double value) { m_offThreshold = value; }
    double energyGate() const { return m_energyGate; }
    void setEnergyGate(double value) { m_energyGate = value; }
    double sampleRate() const { return m_sampleRate; }
    void setSampleRate(double value) { m_sampleRate = value; }
    double minF0() const { return m_minF0; }
    void setMinF0(double value) { m_minF0 = value; }
    double maxF0() const { return m_maxF0; }
    void setMaxF0(double value) { m_maxF0 = value; }

private:
    struct LagRange
    {
        int min = 0; // [samples]
        int max = 0; // [samples]
    };
    LagRange lagRange() const;
    void decideNewFrames(std::vector<double> &result);
    void logFrame(int frame, bool previous, bool decision) const;

    std::vector<int16_t> m_sampleBuffer;
    std::vector<double> m_seriesC;
    std::vector<double> m_seriesR0;
    std::vector<double> m_seriesU;
    std::vector<double> m_seriesD;
    std::vector<double> m_savedC;
    std::vector<double> m_savedU;
    int m_frameCount = 0;
    double m_onThreshold = 0.45;
    double m_offThreshold = 0.35;
    double m_energyGate = 0.0001;
    std::vector<bool> m_speechHistory;
    bool m_speechState = false;
    double m_sampleRate = kDefaultSampleRate;
    double m_minF0 = kDefaultMinF0;
    double m_maxF0 = kDefaultMaxF0;
};
