#pragma once

#include <QAudio>
#include <QIODevice>
#include <QObject>

// Output of one generated tone on the default output device.
class ToneSink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Plays the source's bytes; state() and error() tell whether it started.
    virtual void start(QIODevice *source) = 0;
    virtual void stop() = 0;
    virtual QAudio::State state() const = 0;
    virtual QAudio::Error error() const = 0;

signals:
    void stateChanged(QAudio::State state);
};
