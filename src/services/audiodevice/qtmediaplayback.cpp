/*
 * Plays a URL by forwarding each call to a QMediaPlayer and passing its state changes and error
 * texts on as this class's signals. Player and audio output are children of this object and are
 * deleted with it.
 */
#include "services/audiodevice/qtmediaplayback.h"

QtMediaPlayback::QtMediaPlayback(QObject *parent)
    : MediaPlayback(parent)
    , m_player(new QMediaPlayer(this))
    , m_audioOutput(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_audioOutput);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MediaPlayback::playbackStateChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &reason) { emit failed(reason); });
}

void QtMediaPlayback::setSource(const QUrl &source)
{
    m_player->setSource(source);
}

void QtMediaPlayback::play()
{
    m_player->play();
}

void QtMediaPlayback::stop()
{
    m_player->stop();
}

qint64 QtMediaPlayback::position() const
{
    return m_player->position();
}
