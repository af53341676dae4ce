#pragma once

// The surroundings of a bench that runs the application's objects over many
// takes: a temporary working directory (application.log lands there), a
// throw-away data directory, and no log output on either side of the log.

#include "datadirfixture.h"
#include "log/logger.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

class QuietDataDir
{
public:
    // After the application object exists.
    QuietDataDir()
    {
        QDir::setCurrent(m_workDir.path());
        Logger::setSink(nullptr);
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        DataDirFixture::setUpApplication();
        m_dataDir.emplace();
    }

    QuietDataDir(const QuietDataDir &) = delete;
    QuietDataDir &operator=(const QuietDataDir &) = delete;

    const DataDirFixture &dataDir() const { return *m_dataDir; }

private:
    QTemporaryDir m_workDir;
    std::optional<DataDirFixture> m_dataDir; // made once the application is set up
};
