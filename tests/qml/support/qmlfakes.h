#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

class FakeAudioApi;

// Fakes of the native objects for QML tests and screenshots. A process
// chooses them by name ("audio" puts FakeAudioApi in the place of AudioApi
// under by.tarvik.audio): registerChosen() before any engine exists, then
// install() on each engine. The real module of a faked URI is shadowed by a
// plugin-less module on the engine's import path, so its own types are never
// registered (once registered, a module is closed to further types). Each
// engine gets a registry, the context property `fakes`, listing the fakes
// created in it.
class QmlFakes : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> audio READ audio NOTIFY audioChanged FINAL)
    Q_PROPERTY(QObject *lastAudio READ lastAudio NOTIFY audioChanged FINAL)

public:
    explicit QmlFakes(QObject *parent = nullptr);

    // The names every fake answers to; registerChosen() refuses others.
    static QStringList available();
    // Registers the chosen fakes under the real types' URIs and names, once
    // per process, before any engine imports those URIs. Returns false and
    // logs a warning for a name it does not know.
    static bool registerChosen(const QStringList &names);
    // The names from the environment variable TARVIK_QML_FAKES (comma-separated).
    static QStringList chosenFromEnvironment();
    // Shadows the chosen fakes' real modules on `engine` (call after adding
    // qrc:/qt/qml) and publishes the engine's registry as `fakes`.
    static QmlFakes *install(QQmlEngine *engine, const QStringList &names);
    // The registry of the engine that created `object`, or null.
    static QmlFakes *of(const QObject *object);

    QList<QObject *> audio() const;
    QObject *lastAudio() const;
    // The object named `objectName` below `root` (any depth), or null: how
    // a scene reaches into a page as a test's findChild does.
    Q_INVOKABLE QObject *find(QObject *root, const QString &objectName) const;
    void addAudio(FakeAudioApi *fake);

signals:
    void audioChanged();

private:
    QList<QPointer<FakeAudioApi>> m_audio;
};
