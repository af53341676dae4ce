// Qt Quick Test runner for every tst_*.qml file in this folder. Its setup
// registers the native types under their import URIs exactly as the
// application does and gives the tests a throw-away data directory.

#include "log/filelogger.h"
#include "startup.h"
#include "testdatadir.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQuickTest/quicktest.h>

#include <memory>

class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        FileLogger::getInstance().reopen();
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
        QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
        m_dataDir = std::make_unique<TestDataDir>();
        StartUp::registerNativeTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("testData"), m_dataDir.get());
    }

private:
    std::unique_ptr<TestDataDir> m_dataDir;
};

QUICK_TEST_MAIN_WITH_SETUP(tarvik_qml, QmlTestSetup)

#include "tst_qml.moc"
