#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

// Energy voice-activity measure over 16-bit mono samples. Frames of 128
// samples advance by 64 (frame i starts at sample 64 i since the last reset):
//   A[i]  mean absolute sample value of the frame [16-bit scale]
//   U[i]  centred 31-frame mean of A
//   D[i]  |A[i] - U[i]|
//   V[i]  centred 31-frame mean of D
// A steady signal, however loud, gives V near 0; a changing loudness (the
// course of a sung phrase) gives a larger V. V of frame i is final once frame
// i + 30 exists, so returned values lag the input by 30 frames. The detector
// only measures: the decision with its thresholds is made by its owner, which
// keeps the thresholds here.
class VADEnergyService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFrameLength = 128; // [samples]
    static constexpr int kHop = 64;          // [samples]
    static constexpr int kHalfWindow = 15;   // [frames] either side of the centre

    explicit VADEnergyService(QObject *parent = nullptr);

    // Appends the samples and returns the V values that became final, in frame
    // order; the k-th of m returned values belongs to frame nextVIndex() - m + k.
    std::vector<double> processAudioSamples(const int16_t *samples, int64_t count);

    // Clears the live series and the collecting calibration; the saved series
    // and the thresholds stay.
    void reset();
    void prepareForCalibration();
    void resetCalibration();

    // Copies A, U and V of the live series into the saved ones.
    void updateSavedMetrics();
    // Keeps saved frames [start, end); an empty range changes nothing.
    void cropSavedMetrics(int start, int end);
    // The live V series, zeros included; empties the live and the saved V.
    std::vector<double> getAndClearRecentVValues();

    // 3 times the 95th percentile of the values; 50000 for none.
    static double calculateThresholdFromValues(const std::vector<double> &values);
    // Collects up to 50 values; true for the one that completes the set.
    bool addCalibrationFrame(double value);

    const std::vector<double> &seriesA() const { return m_seriesA; }
    const std::vector<double> &seriesU() const { return m_seriesU; }
    const std::vector<double> &seriesD() const { return m_seriesD; }
    const std::vector<double> &seriesV() const { return m_seriesV; }
    const std::vector<double> &savedA() const { return m_savedA; }
    const std::vector<double> &savedU() const { return m_savedU; }
    const std::vector<double> &savedV() const { return m_savedV; }
    int nextUIndex() const { return m_nextUIndex; }
    int nextVIndex() const { return m_nextVIndex; }

    double calibratedThreshold() const { return m_calibratedThreshold; }
    void setCalibratedThreshold(double value) { m_calibratedThreshold = value; }
    double onThreshold() const { return m_onThreshold; }
    void setOnThreshold(double value) { m_onThreshold = value; }
    double offThreshold() const { return m_offThreshold; }
    void setOffThreshold(double value) { m_offThreshold = value; }

signals:
    void calibrationFinished(double threshold);

private:
    void formFrames();
    void updateUAndD();
    std::vector<double> updateV();

    std::vector<int16_t> m_sampleBuffer;
    std::vector<double> m_seriesA;
    std::vector<double> m_seriesU;
    std::vector<double> m_seriesD;
    std::vector<double> m_seriesV;
    std::vector<double> m_savedA;
    std::vector<double> m_savedU;
    std::vector<double> m_savedV;
    int m_nextUIndex = 0;
    int m_nextVIndex = 0;
    int m_calibrationCount = 0;
    std::vector<double> m_calibrationValues;
    double m_calibratedThreshold = 0.0;
    double m_onThreshold = 0.0;
    double m_offThreshold = 0.0;
};
