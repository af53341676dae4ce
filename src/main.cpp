#include "api/helpers/settings.h"
#include "filelogger.h"
#include "registertypes.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QUrl>

namespace {

void registerIconFonts()
{
    const QStringList fonts = {
        QStringLiteral(":/qt/qml/tarvik/res/fonts/fa-brands-400.ttf"),
        QStringLiteral(":/qt/qml/tarvik/res/fonts/fa-regular-400.ttf"),
        QStringLiteral(":/qt/qml/tarvik/res/fonts/fa-solid-900.ttf"),
    };
    for (const QString &path : fonts) {
        if (QFontDatabase::addApplicationFont(path) != -1)
            continue;
        QString fallback = path;
        fallback.replace(QStringLiteral(":/qt/qml/"), QStringLiteral(":/"));
        if (QFontDatabase::addApplicationFont(fallback) != -1)
            continue;
        QFontDatabase::addApplicationFont(QStringLiteral(":/res/fonts/") + path.section(QLatin1Char('/'), -1));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    FileLogger::getInstance().reopen();

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("by.morvath"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("morvath.by"));
    QGuiApplication::setApplicationName(QStringLiteral("Solvane"));
    QGuiApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/tarvik/res/icons/tarvik.png")));
    registerIconFonts();

    Settings::seedBundledAppImageFiles();
    registerNativeTypes();

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(-1); },
        Qt::QueuedConnection);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/tarvik/ui/Main.qml")));

    return QGuiApplication::exec();
}
