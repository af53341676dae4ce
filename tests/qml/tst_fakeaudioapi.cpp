// FakeAudioApi stands in for AudioApi in the QML tests and the screenshots:
// whatever the real object offers the interface, the fake must offer with the
// same signature, or a page could pass its tests and fail on the real object.

#include "api/audioapi.h"
#include "fakeaudioapi.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QtTest>

namespace {

QString kindOf(const QMetaMethod &method)
{
    switch (method.methodType()) {
    case QMetaMethod::Signal:
        return QStringLiteral("signal");
    case QMetaMethod::Slot:
        return QStringLiteral("slot");
    case QMetaMethod::Method:
        return QStringLiteral("invokable");
    case QMetaMethod::Constructor:
        break;
    }
    return QStringLiteral("constructor");
}

// What the interface sees of a class's own methods: kind, return type and
// signature of each non-private one, one entry per default argument left out.
QStringList methodsOf(const QMetaObject &meta)
{
    QStringList methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.access() != QMetaMethod::Private)
            methods << QStringLiteral("%1 %2 %3")
                           .arg(kindOf(method), QLatin1String(method.typeName()),
                                QLatin1String(method.methodSignature()));
    }
    return methods;
}

// Type, name, access and change signal of each of a class's own properties.
QStringList propertiesOf(const QMetaObject &meta)
{
    QStringList properties;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        properties << QStringLiteral("%1 %2%3%4 notify %5")
                          .arg(QLatin1String(property.typeName()), QLatin1String(property.name()),
                               property.isReadable() ? QStringLiteral(" read") : QString(),
                               property.isWritable() ? QStringLiteral(" write") : QString(),
                               QLatin1String(property.notifySignal().methodSignature()));
    }
    return properties;
}

QStringList missingFrom(const QStringList &offered, const QStringList &required)
{
    QStringList missing;
    for (const QString &entry : required)
        if (!offered.contains(entry))
            missing << entry;
    return missing;
}

} // namespace

class TestFakeAudioApi : public QObject
{
    Q_OBJECT

private slots:
    void offersEverythingAudioApiOffers_data();
    void offersEverythingAudioApiOffers();
};

void TestFakeAudioApi::offersEverythingAudioApiOffers_data()
{
    QTest::addColumn<QStringList>("real");
    QTest::addColumn<QStringList>("fake");

    const QMetaObject &real = AudioApi::staticMetaObject;
    const QMetaObject &fake = FakeAudioApi::staticMetaObject;
    QTest::addRow("methods") << methodsOf(real) << methodsOf(fake);
    QTest::addRow("properties") << propertiesOf(real) << propertiesOf(fake);
}

void TestFakeAudioApi::offersEverythingAudioApiOffers()
{
    QFETCH(QStringList, real);
    QFETCH(QStringList, fake);

    QVERIFY(!real.isEmpty());
    const QStringList missing = missingFrom(fake, real);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("FakeAudioApi lacks: ") + missing.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TestFakeAudioApi)
#include "tst_fakeaudioapi.moc"
