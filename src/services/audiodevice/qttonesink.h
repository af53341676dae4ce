#pragma once

#include "services/audiodevice/tonesink.h"

#include <QAudioSink>

class QtToneSink : public ToneSink
{
    Q_OBJECT

public:
    QtToneSink(const QAudioDevice &device, const QAudioFormat &format, QObject *parent);

    void start(QIODevice *source) override;
    void stop() override;
    QAudio::State state() const override;
    QAudio::Error error() const override;

private:
    static constexpr qint64 kAheadUs = 2'000'000; // [us] the most of a tone given to the output at once

    QAudioSink m_sink;
};
