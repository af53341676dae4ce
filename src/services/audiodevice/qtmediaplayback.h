#pragma once

#include "services/audiodevice/mediaplayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// A media player with its own audio output on the default device.
class QtMediaPlayback : public MediaPlayback
{
    Q_OBJECT

public:
    explicit QtMediaPlayback(QObject *parent);

    void setSource(const QUrl &source) override;
    void play() override;
    void stop() override;
    qint64 position() const override;

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_audioOutput;
};
