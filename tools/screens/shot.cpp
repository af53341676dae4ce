/*
 * Names a picture after its variant and expands variant lists into single shots.
 */
#include "shot.h"

QString Shot::fileName() const
{
    if (!outputName.isEmpty())
        return outputName;
    // Scene Gallery at 360x640, dark, otherwise default, becomes
    // Gallery_360x640_dark_blue_1.0_en.png.
    return QStringLiteral("%1_%2x%3_%4_%5_%6_%7.png")
        .arg(scene)
        .arg(size.width())
        .arg(size.height())
        .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
        .arg(primary)
        .arg(QString::number(fontScale, 'f', 1))
        .arg(language);
}

QList<Shot> ShotSet::shots() const
{
    // Language varies fastest and scene slowest. One empty list makes the result empty, so callers
    // fill in defaults first.
    QList<Shot> result;
    for (const QString &scene : scenes) {
        for (const QSize &size : sizes) {
            for (const bool dark : darkModes) {
                for (const QString &primary : primaries) {
                    for (const double fontScale : fontScales) {
                        for (const QString &language : languages)
                            result.append({scene, size, dark, primary, fontScale, language, {}});
                    }
                }
            }
        }
    }
    return result;
}
