#pragma once

#include <QIODevice>
#include <QObject>
#include <QString>

// One capture session on an input device in a fixed format. The recording
// and calibration logic reads chunks from the device that start() returns,
// each time it signals readyRead.
class AudioCaptureSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts capturing; null when the input cannot be opened.
    virtual QIODevice *start() = 0;
    virtual void stop() = 0;
    // Bytes that can be read from the started device now.
    virtual qint64 bytesAvailable() const = 0;

signals:
    // The started capture ended by itself: the device failed or went away.
    void failed(const QString &reason);
};
