/*
 * Wraps one QAudioSource, held by value and bound to its device and format at construction, behind
 * the capture interface and tracks whether a stop was asked for.
 */
#pragma once

#include "services/audiodevice/audiocapturesource.h"

#include <QAudioSource>

class QtAudioCaptureSource : public AudioCaptureSource
{
    Q_OBJECT

public:
    QtAudioCaptureSource(const QAudioDevice &device, const QAudioFormat &format, QObject *parent);

    QIODevice *start() override;
    void stop() override;
    qint64 bytesAvailable() const override;

private:
    QAudioSource m_source;
    bool m_started = false; // between a successful start() and stop()
};
