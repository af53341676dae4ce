#pragma once

#include <string>

// Every user setting with its default. Choices offered as enumerations by the
// settings object are kept here by name, never by index, so the file stays
// readable and stable when the lists change.
struct AppSettings
{
    // General
    std::string language = "ru";
    std::string languageTitle = "Русский";
    double tonalErrorPower = 3.0;
    std::string theme = "system";
    double fontSizeMultiplier = 1.0;
    std::string primaryColor = "blue";
    bool showNavigationMenu = false;
    bool autoStopRecording = true;
    bool autoCalibrate = true;
    int vadCalibrationDurationMs = 2000;
    int autoStopSilenceDuration = 2000;
    int vadMethod = 0;
    // Every faithful take of the lesson set, sung at the lessons' level,
    // starts and ends by itself up to a threshold of 50; 20 leaves room for
    // a singer some 8 dB quieter. A quiet room stays far below it (its
    // calibrated threshold is 1).
    double vadThreshold = 20.0;
    double autoCorrThreshold = 0.3;
    double autoCorrThresholdK = 1.0;
    double autoCorrMinF0 = 80.0;
    double autoCorrMaxF0 = 300.0;
    double autoCorrEnergyThreshold = 0.02;
    // The automatic stop measures the voiced span, which leaves out the
    // lesson's lead-in and tail and the quiet ends of notes: a faithful take
    // spans 57-97 % of the lesson, half of the phrase mostly less than half.
    double minimumRecordLengthPercent = 0.5;
    bool showVadA = false;
    bool showVadU = false;
    bool showVadV = false;
    bool showVadCorr = false;
    bool showF0 = true;
    bool showLogPitch = true;
    bool showProcessedPitch = true;
    bool useOnlyN = true;

    // Pitch
    std::string algorithm = "RAPT";
    double frameShift = 32.0; // [samples]
    double sampleRate = 8000.0; // [Hz]
    // 60 rather than 80: a floor of 80 Hz dropped a bass's C2 to D#2
    // (65 .. 78 Hz); 60 leaves room below C2 for a flat or wide vibrato.
    double minF0 = 60.0; // [Hz]
    // 1000 rather than 500: a ceiling of 500 Hz read every soprano and
    // child note from C5 up an octave low (or unvoiced).
    double maxF0 = 1000.0; // [Hz]
    double voicingThreshold = 0.0;
    std::string pitchNormalization = "max";
    std::string pitchInterpolationType = "Linear";
    std::string pitchSmoothing = "Median";
    int pitchSmoothingWindowSize = 16; // [frames]
    double pitchGaussianSmoothingSigma = 1.0;
    double pitchSplineSmoothingPenalty = 1.0;

    // Spectrum
    bool showSpectrum = false;
    bool showCepstrum = false;
    int specFftLength = 1024; // [samples]
    bool specF0Refinement = true;
    bool specUseLogScale = true;
    std::string specColorScheme = "Viridis";
    int cepstrNumOrder = 25;

    // Amplitude
    bool showAmplitude = true;
    bool showAmplitudeDerivative = true;
    int amplitudeWindow = 1024; // [samples]
    int amplitudeShift = 512; // [samples]
    std::string amplitudeSmoothing = "Median";
    int amplitudeSmoothingWindowSize = 16; // [frames]
    double amplitudeGaussianSmoothingSigma = 1.0;

    // UMP
    bool showUMP = true;
    std::string umpSmoothing = "None";
    int umpSmoothingWindowSize = 5;
    double umpGaussianSmoothingSigma = 1.0;
    double umpSplineSmoothingPenalty = 1.0;

    // DP
    bool showDtwAlignment = true;
    // The streams the alignment compares by default: the pitch contours and
    // the cepstrum (the sung vowel), which pin faithful takes tightest. The
    // pitch derivative, the amplitude streams and the 513-value spectrum
    // separated right from wrong melodies no better, or worse, and the
    // spectrum was most of the alignment's time and memory
    // (bench/README.md, "Scoring fairness").
    bool dpUsePitch = true;
    double dpPitchCoef = 1.0;
    bool dpUsePitchDerivative = false;
    double dpPitchDerivativeCoef = 1.0;
    bool dpUsePitchLog = true;
    double dpPitchLogCoef = 1.0;
    // Off: weighting the cepstrum by the voicing kept wrong melodies a little
    // more similar, faithful takes a little less, and silence cheaper.
    bool dpUsePitchLogAsMask = false;
    int pitchLogSmoothingWindowSize = 32;
    int pitchLogSmoothingMovingAverageSize = 64;
    bool transformPitchLogToBinary = false;
    double transformPitchLogThreshold = 0.1;
    bool dpUseAmplitude = false;
    double dpAmplitudeCoef = 1.0;
    bool dpUseAmplitudeDerivative = false;
    double dpAmplitudeDerivativeCoef = 1.0;
    bool dpUseSpectrum = false;
    double dpSpectrumCoef = 1.0;
    bool dpUseCepstrum = true;
    double dpCepstrumCoef = 1.0;
    double dpMatchCoef = 1.0;
    double dpInsertionCoef = 1.0;
    // Each deletion (a lesson frame matched to the take frame already used)
    // scales the cost so far: a long run of them, which squeezes part of
    // the lesson onto one take frame and lets a wrong melody look similar,
    // becomes dear, while a faster tempo's spread deletions stay cheap.
    // Not too dear: at 1.003 and more a take sung 15 % faster by another
    // voice already lost its shape (62 % at 1.005), so 1.002 is the largest
    // that keeps every faithful take of the lesson set at 95 % or more.
    // Above about 1.01 the lesson's longer lead-in alone grows the cost
    // out of reach.
    double dpDeletionCoef = 1.002;
    bool dpUseFixedStartEndDP = false;
    // Well above the costliest faithful take and below the cheapest silence
    // or noise from the microphone: those are dropped rather than stored
    // as 0 %.
    double dtwDistanceLimit = 10.0;

    // Beeps and guided mode (General)
    bool playSignalBeforeRecording = true;
    bool playSignalAfterRecording = true;
    double beepBeforeFreq = 660.0; // [Hz]
    int beepBeforeDuration = 80; // [ms]
    double beepBeforeAmplitude = 0.4;
    double beepAfterDoubleFreq1 = 880.0; // [Hz]
    int beepAfterDoubleDur1 = 60; // [ms]
    double beepAfterDoubleFreq2 = 660.0; // [Hz]
    int beepAfterDoubleDur2 = 120; // [ms]
    double beepAfterDoubleAmplitude = 0.5;
    bool guidedModeEnabled = true;
    int guidedListenTimeoutMs = 4000;
    int guidedPrePlayListenDelayMs = 150;

    bool operator==(const AppSettings &) const = default;
};
