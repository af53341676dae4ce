/*
 * Compares two UMP contours of equal length and returns the scores as a map. Both lists become
 * plain numbers, are thinned on request to the points that lie in a nucleus on both sides, and go
 * to UMPService with the exponent from the settings. Input that cannot be compared gives a map
 * holding only "valid" = false, so a caller must test that entry before reading a score. Nothing
 * is kept between calls.
 */
#include "api/analysisapi.h"

#include "api/helpers/settings.h"
#include "api/helpers/variantlists.h"
#include "log/qtlog.h"
#include "services/umpservice.h"

#include <algorithm>
#include <cmath>

namespace {

// Flag i is set when point i lies in a nucleus (type 1) of the cue list.
std::vector<bool> nucleusMask(const QVariantList &cuePoints, std::size_t count)
{
    std::vector<bool> flags(count, false);
    for (const QVariant &element : cuePoints) {
        const QVariantMap map = element.toMap();
        const auto type = map.constFind(QStringLiteral("type"));
        // A cue without a type, or with one that is not the number 1, is passed over and does not
        // fail the comparison.
        if (type == map.constEnd())
            continue;
        bool ok = false;
        const int value = type->toInt(&ok);
        if (!ok || value != 1)
            continue;
        const uint32_t position = variantlists::toUnsigned(map.value(QStringLiteral("position")));
        const uint32_t length = variantlists::toUnsigned(map.value(QStringLiteral("length")));
        if (position >= count)
            continue;
        // position is below count here, so the subtraction cannot wrap and the range ends inside
        // the mask: with count 10, position 7 and length 5 the end is 10, not 12.
        const std::size_t end = position + std::min<std::size_t>(length, count - position);
        std::fill(flags.begin() + position, flags.begin() + static_cast<std::ptrdiff_t>(end), true);
    }
    return flags;
}

} // namespace

AnalysisApi::AnalysisApi(QObject *parent)
    : QObject(parent)
{
}

QVariantMap AnalysisApi::compareUMP(const QVariantList &referenceUmp, const QVariantList &userUmp,
                                    const QVariantList &referenceCuePoints, const QVariantList &userCuePoints,
                                    double fullMin, double fullMax, bool useOnlyN)
{
    QLOG_DEBUG << "Start: AnalysisApi::compareUMP - reference.size=" << referenceUmp.size()
               << ", user.size=" << userUmp.size();
    const QVariantMap invalid{{QStringLiteral("valid"), false}};
    std::vector<double> reference = variantlists::toValues(referenceUmp);
    std::vector<double> user = variantlists::toValues(userUmp);
    // Points are paired by index, so unequal lengths cannot be compared.
    if (reference.empty() || reference.size() != user.size())
        return invalid;

    if (useOnlyN) {
        const std::vector<bool> referenceFlags = nucleusMask(referenceCuePoints, reference.size());
        const std::vector<bool> userFlags = nucleusMask(userCuePoints, user.size());
        std::vector<double> keptReference;
        std::vector<double> keptUser;
        for (std::size_t i = 0; i < reference.size(); ++i) {
            // Both values are kept or both dropped, so the shortened contours stay paired index by
            // index.
            if (referenceFlags[i] && userFlags[i]) {
                keptReference.push_back(reference[i]);
                keptUser.push_back(user[i]);
            }
        }
        if (keptReference.empty()) {
            QLOG_WARNING << "compareUMP: useOnlyN=true but no matching NUCLEUS frames found";
            return invalid;
        }
        reference = std::move(keptReference);
        user = std::move(keptUser);
    }

    double p = Settings::loadSettings().tonalErrorPower;
    // Written as a negation so that NaN takes the default as well as zero and negative values.
    if (!(p > 0.0))
        p = 3.0;
    const UMPComparison comparison = UMPService::compareUMP(reference, user, fullMin, fullMax, p);
    if (!comparison.valid)
        return invalid;
    QLOG_DEBUG << "Finish: AnalysisApi::compareUMP - refRange=" << comparison.referenceRange
               << ", userRange=" << comparison.userRange << ", rangeSim=" << comparison.rangeSimilarity
               << ", shapeSim=" << comparison.shapeSimilarity << ", meanTonalError=" << comparison.meanTonalError
               << ", p=" << p;
    return {{QStringLiteral("valid"), true},
            {QStringLiteral("referenceRange"), comparison.referenceRange},
            {QStringLiteral("userRange"), comparison.userRange},
            {QStringLiteral("rangeSimilarity"), comparison.rangeSimilarity},
            {QStringLiteral("shapeSimilarity"), comparison.shapeSimilarity},
            {QStringLiteral("meanTonalError"), comparison.meanTonalError}};
}
