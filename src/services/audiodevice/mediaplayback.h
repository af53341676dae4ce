#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

// File playback on the default output device.
class MediaPlayback : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setSource(const QUrl &source) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // [ms] into the source.
    virtual qint64 position() const = 0;

signals:
    void playbackStateChanged(QMediaPlayer::PlaybackState state);
    // The player gave up on the source or lost its output.
    void failed(const QString &reason);
};
