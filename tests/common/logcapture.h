#pragma once

// Reads what the code under test wrote to "application.log" in the working
// directory since the capture was made, so tests can assert exact log texts.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class LogCapture
{
public:
    LogCapture() { m_start = currentSize(); }

    // Lines written since construction, without their newline.
    QStringList lines() const
    {
        QFile file(QStringLiteral("application.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        file.seek(m_start);
        const QString text = QString::fromUtf8(file.readAll());
        QStringList result = text.split(QLatin1Char('\n'));
        if (!result.isEmpty() && result.constLast().isEmpty())
            result.removeLast();
        return result;
    }

    // Message parts (everything after "[function] ") of the new lines.
    QStringList messages() const
    {
        static const QRegularExpression head(
            QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [^ ]*:\d+ \[[^\]]*\] )"));
        QStringList result;
        for (const QString &line : lines()) {
            const auto match = head.match(line);
            result << (match.hasMatch() ? line.mid(match.capturedLength()) : line);
        }
        return result;
    }

    bool contains(const QString &message) const { return messages().contains(message); }

    bool containsPart(const QString &part) const
    {
        for (const QString &message : messages())
            if (message.contains(part))
                return true;
        return false;
    }

private:
    static qint64 currentSize()
    {
        QFile file(QStringLiteral("application.log"));
        return file.exists() ? file.size() : 0;
    }

    qint64 m_start = 0;
};
