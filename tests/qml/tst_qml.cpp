// Qt Quick Test runner for the tst_*.qml files in this folder, one file per
// run (see CMakeLists.txt). Its setup brings the process up as the
// application does (Material style, native types under their URIs), gives
// the tests a throw-away data directory ("testData"), a view of the log
// ("testLog"), the folder of the lessons that the build ships
// ("shippedLessons", absolute) and, where the run chose them, fakes of
// native objects ("fakes"; TARVIK_QML_FAKES=audio,...).

#include "log/filelogger.h"
#include "qmlfakes.h"
#include "startup.h"
#include "testdatadir.h"
#include "testlog.h"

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
        QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
        StartUp::applyStyle();
        m_dataDir = std::make_unique<TestDataDir>();
        m_fakes = QmlFakes::chosenFromEnvironment();
        if (!QmlFakes::registerChosen(m_fakes))
            qFatal("TARVIK_QML_FAKES names an unknown fake");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("testData"), m_dataDir.get());
        engine->rootContext()->setContextProperty(QStringLiteral("testLog"), &m_log);
        engine->rootContext()->setContextProperty(QStringLiteral("shippedLessons"),
                                                  QStringLiteral(TARVIK_SHIPPED_LESSONS));
        QmlFakes::install(engine, m_fakes);
    }

private:
    std::unique_ptr<TestDataDir> m_dataDir;
    TestLog m_log;
    QStringList m_fakes;
};

QUICK_TEST_MAIN_WITH_SETUP(tarvik_qml, QmlTestSetup)

#include "tst_qml.moc"
