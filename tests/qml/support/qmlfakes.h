#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

class FakeAudioApi;

// Fakes of the native objects for QML tests and screenshots. A process
// chooses them by name before any engine exists ("audio" puts FakeAudioApi
// in the place of AudioApi under by.tarvik.audio); each engine then gets a
// registry, the context property `fakes`, that lists the fakes created in it.
class QmlFakes : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> audio READ audio NOTIFY audioChanged FINAL)
    Q_PROPERTY(QObject *lastAudio READ lastAudio NOTIFY audioChanged FINAL)

public:
    explicit QmlFakes(QObject *parent = nullptr);

    // The names every fake answers to; registerChosen() refuses others.
    static QStringList available();
    // Registers the chosen fakes under the real types' URIs and names. Must
    // run before an engine imports those URIs. Returns false and logs a
    // warning for a name it does not know.
    static bool registerChosen(const QStringList &names);
    // The names from the environment variable TARVIK_QML_FAKES (comma-separated).
    static QStringList chosenFromEnvironment();
    // Creates the registry of `engine` and publishes it as `fakes`.
    static QmlFakes *install(QQmlEngine *engine);
    // The registry of the engine that created `object`, or null.
    static QmlFakes *of(const QObject *object);

    QList<QObject *> audio() const;
    QObject *lastAudio() const;
    void addAudio(FakeAudioApi *fake);

signals:
    void audioChanged();

private:
    QList<QPointer<FakeAudioApi>> m_audio;
};
