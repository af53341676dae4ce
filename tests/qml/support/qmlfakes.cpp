/*
 * Puts fakes in place of native QML types and lets a scene find the instances. Registration is
 * process-wide, while install() ties one registry to one engine, as a dynamic property that of()
 * reads from C++ and as a context property for QML. The registry holds fakes weakly, in the order
 * addAudio() received them.
 */
#include "qmlfakes.h"

#include "fakeaudioapi.h"

#include <QQmlContext>
#include <QtQml/qqml.h>

namespace {
const char registryProperty[] = "tarvikFakes";
}

QmlFakes::QmlFakes(QObject *parent)
    : QObject(parent)
{
}

QStringList QmlFakes::available()
{
    return {QStringLiteral("audio")};
}

bool QmlFakes::registerChosen(const QStringList &names)
{
    // An unknown name does not end the loop: for "audio,x" the audio fake is registered and the
    // result is still false.
    bool known = true;
    for (const QString &name : names) {
        if (name == QLatin1String("audio")) {
            qmlRegisterType<FakeAudioApi>("by.tarvik.audio", 1, 0, "AudioApi");
            continue;
        }
        qWarning("Unknown QML fake \"%s\"; known: %s", qPrintable(name), qPrintable(available().join(u", ")));
        known = false;
    }
    return known;
}

QStringList QmlFakes::chosenFromEnvironment()
{
    const QString value = qEnvironmentVariable("TARVIK_QML_FAKES");
    QStringList names;
    for (const QString &name : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names.append(name.trimmed());
    return names;
}

QmlFakes *QmlFakes::install(QQmlEngine *engine, const QStringList &names)
{
    // A module whose qmldir names no plugin: found before the real one, it
    // keeps the real types of its URI from being registered.
    for (const QString &name : names)
        engine->addImportPath(QStringLiteral("qrc:/tarvik/fakes/") + name);
    auto *registry = new QmlFakes(engine);
    engine->setProperty(registryProperty, QVariant::fromValue<QObject *>(registry));
    engine->rootContext()->setContextProperty(QStringLiteral("fakes"), registry);
    return registry;
}

QmlFakes *QmlFakes::of(const QObject *object)
{
    const QQmlEngine *engine = qmlEngine(object);
    // Null also for an engine that install() has not touched: its unset property yields an invalid
    // variant, hence a null pointer.
    return engine ? qobject_cast<QmlFakes *>(engine->property(registryProperty).value<QObject *>()) : nullptr;
}

QList<QObject *> QmlFakes::audio() const
{
    QList<QObject *> alive;
    for (const QPointer<FakeAudioApi> &fake : m_audio) {
        if (fake)
            alive.append(fake.data());
    }
    return alive;
}

QObject *QmlFakes::lastAudio() const
{
    const QList<QObject *> alive = audio();
    return alive.isEmpty() ? nullptr : alive.last();
}

QObject *QmlFakes::find(QObject *root, const QString &objectName) const
{
    return root ? root->findChild<QObject *>(objectName) : nullptr;
}

void QmlFakes::addAudio(FakeAudioApi *fake)
{
    m_audio.append(fake);
    // QPointers are already cleared when destroyed() is emitted, so a binding that rereads the
    // list then no longer sees this fake.
    connect(fake, &QObject::destroyed, this, &QmlFakes::audioChanged);
    emit audioChanged();
}
