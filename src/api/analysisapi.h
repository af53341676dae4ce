#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// Scores a take's UMP contour against its lesson's: range and shape
// similarity and the mean tonal error, with the exponent from the settings.
class AnalysisApi : public QObject
{
    Q_OBJECT

public:
    explicit AnalysisApi(QObject *parent = nullptr);

public slots:
    // Contours as lists of points (or numbers); cue lists as getUMP's
    // "cuePoints" (UMP points). With useOnlyN only the points inside a
    // nucleus of both sides are compared. {"valid": false} alone when the
    // comparison cannot be made.
    QVariantMap compareUMP(const QVariantList &referenceUmp, const QVariantList &userUmp,
                           const QVariantList &referenceCuePoints, const QVariantList &userCuePoints, double fullMin,
                           double fullMax, bool useOnlyN = false);
};
