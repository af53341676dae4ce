#include "startup.h"

#include "api/helpers/settings.h"
#include "log/filelogger.h"
#include "services/wavfileservice.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <chrono>
#include <csignal>

void StartUp::ignoreFileSizeSignal()
{
    struct sigaction action{};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

void StartUp::openLog()
{
    FileLogger::getInstance().reopen();
}

void StartUp::configureApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("morvath.by"));
    QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/tarvik/res/icons/tarvik.png")));
    registerIconFonts();
    applyStyle();
}

void StartUp::applyStyle()
{
    // The interface is drawn for this style alone; the platform's own would
    // bring other fonts, captions and tooltips.
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void StartUp::registerIconFonts()
{
    // Brands, regular, solid: the solid face is registered last so it wins
    // where the faces share a family name.
    const QStringList fonts = {
        QStringLiteral(":/qt/qml/tarvik/res/fonts/fa-brands-400.ttf"),
        QStringLiteral(":/qt/qml/tarvik/res/fonts/fa-regular-400.ttf"),
        QStringLiteral(":/qt/qml/tarvik/res/fonts/fa-solid-900.ttf"),
    };
    for (const QString &path : fonts) {
        if (QFontDatabase::addApplicationFont(path) != -1)
            continue;
        QString legacy = path;
        legacy.replace(QStringLiteral(":/qt/qml/"), QStringLiteral(":/"));
        if (QFontDatabase::addApplicationFont(legacy) != -1)
            continue;
        QFontDatabase::addApplicationFont(QStringLiteral(":/res/fonts/") + path.section(QLatin1Char('/'), -1));
    }
}


void StartUp::removeInterruptedSaves()
{
    // A minute is far longer than any save takes, so a second instance's
    // running save is never taken for an interrupted one.
    const WavFileService records(Settings::getAppDataDir().toStdString());
    records.removeStaleTemporaryFiles(std::chrono::minutes(1));
}

int StartUp::runEngine(const QUrl &mainWindow)
{
    QQmlApplicationEngine engine;
    // Queued: the exit request must reach a running event loop, or it is lost
    // and the process would sit without a window.
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, QCoreApplication::instance(),
        [] { QCoreApplication::exit(-1); }, Qt::QueuedConnection);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(mainWindow);
    return QCoreApplication::exec();
}

QUrl StartUp::mainWindowUrl()
{
    // Qt 6.4 has no loadFromModule(): the module's Main is loaded by its URL.
    return QUrl(QStringLiteral("qrc:/qt/qml/tarvik/ui/Main.qml"));
}
