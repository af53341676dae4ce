#include "guideset.h"

namespace {

struct Picture
{
    const char *scene;
    const char *file;
};

// In the order the guide tells its story: a user with a few lessons behind
// them opens the library, picks a lesson, sings it and finds the take among
// the recordings.
constexpr Picture kPictures[] = {
    {"GuideHome", "01-home.png"},
    {"GuideLibrary", "02-library.png"},
    {"GuideLessons", "03-lessons.png"},
    {"GuideLesson", "04-lesson.png"},
    {"GuideResult", "05-lesson-result.png"},
    {"GuideRecordings", "06-recordings.png"},
    {"GuideSettings", "07-settings.png"},
};

} // namespace

QList<Shot> GuideSet::shots()
{
    QList<Shot> result;
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        for (const Picture &picture : kPictures) {
            Shot shot;
            shot.scene = QLatin1String(picture.scene);
            shot.size = QSize(600, 891);
            shot.language = language;
            shot.outputName = language + QLatin1Char('/') + QLatin1String(picture.file);
            result.append(shot);
        }
    }
    return result;
}
