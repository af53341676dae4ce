#include "registertypes.h"

#include "api/fileapi.h"
#include "api/statisticsapi.h"
#include "qmllogger.h"

#include <QtQml/qqml.h>

void registerNativeTypes()
{
    // Start-up order: AudioApi, FileApi, WavFileApi, AnalysisApi, SettingsApi,
    // StatisticsApi, then the QmlLogger singleton.
    qmlRegisterType<FileApi>("by.tarvik.file", 1, 0, "FileApi");
    qmlRegisterType<StatisticsApi>("by.tarvik.statistics", 1, 0, "StatisticsApi");
    qmlRegisterSingletonType<QmlLogger>("by.tarvik.logger", 1, 0, "QmlLogger", QmlLogger::create);
}
