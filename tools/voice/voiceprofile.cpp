#include "voiceprofile.h"

namespace voice {

VoiceProfile voiceProfile(VoiceType type)
{
    // Formant scales after the vocal tract lengths of adult singers (about
    // 19 cm for a bass down to 15 cm for a soprano); lighter voices open
    // their folds for a larger share of the period and sound breathier.
    switch (type) {
    case VoiceType::Bass: return {"bass", 0.94, 32.0, 5.1, 0.030, 0.0040, 0.022, 0.40, 0.10};
    case VoiceType::Baritone: return {"baritone", 1.00, 34.0, 5.4, 0.035, 0.0035, 0.020, 0.41, 0.10};
    case VoiceType::Tenor: return {"tenor", 1.05, 36.0, 5.8, 0.035, 0.0030, 0.018, 0.42, 0.10};
    case VoiceType::Alto: return {"alto", 1.12, 36.0, 5.3, 0.055, 0.0035, 0.022, 0.46, 0.13};
    case VoiceType::MezzoSoprano: return {"mezzo-soprano", 1.15, 38.0, 5.5, 0.055, 0.0030, 0.020, 0.47, 0.13};
    case VoiceType::Soprano: return {"soprano", 1.18, 40.0, 5.8, 0.060, 0.0030, 0.020, 0.48, 0.14};
    }
    return {};
}

} // namespace voice
