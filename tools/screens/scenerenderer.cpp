/*
 * Turns a Shot into a PNG by loading its QML scene in a new engine, waiting until the window stops
 * changing and grabbing it. render() drives the steps: it sets language and font for the whole
 * application, creates the scene with or without the shell, lets it grow if it asks to, and hands
 * it to capture(). capture() plays the scene's interactions one by one and pastes each over the
 * base picture. Every grab goes through settle(), which runs the event loop between grabs. Only
 * the language and its translator are carried from one shot to the next.
 */
#include "scenerenderer.h"

#include "qmlfakes.h"
#include "testdatadir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSValue>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

// Time between two grabs. A scene therefore takes at least two steps, 200 ms, to count as settled.
constexpr int settleStepMs = 100;
// The limit holds for each settle() call, not for a whole shot, so a restless scene with several
// interactions can use it up several times.
constexpr int settleLimitMs = 8000;
// The tooltip shows after 600 ms of hover.
constexpr int tooltipWaitMs = 900;
// A point off the window, used to end a hover and to release a press away from its item.
const QPointF outside(-100, -100);

// Runs an event loop instead of sleeping, because animations, timers and loading advance only
// while events are processed.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(const QString &message)
{
    std::fprintf(stderr, "tarvik_screens: %s\n", qPrintable(message));
}

// Delivers the event synchronously. `button` is the one that changed and `buttons` those held
// after the event, so a release names the left button but passes no held ones.
void sendMouse(QQuickWindow *window, QEvent::Type type, const QPointF &position, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, window->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// Mapped through the item's parents into scene coordinates, which are what the window expects as a
// mouse position.
QPointF centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

SceneRenderer::SceneRenderer(QString shellPath, QString scenesDir, QStringList translationDirs, QString appDir,
                             TestDataDir *data)
    : m_shellPath(std::move(shellPath))
    , m_scenesDir(std::move(scenesDir))
    , m_translationDirs(std::move(translationDirs))
    , m_appDir(std::move(appDir))
    , m_data(data)
{
}

// The application only borrows the translator, so it is uninstalled before its owner frees it.
SceneRenderer::~SceneRenderer()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

// Returns false when the scene file is missing, does not load or its picture cannot be saved; each
// of these has been reported by then.
bool SceneRenderer::render(const Shot &shot, const QString &outDir)
{
    const QString itemScene = QDir(m_scenesDir).filePath(shot.scene + QStringLiteral(".qml"));
    const QString windowScene = QDir(m_scenesDir).filePath(QStringLiteral("windows/") + shot.scene + QStringLiteral(".qml"));
    // An item scene wins when both files exist; the windows/ folder is used only if there is no
    // item scene of that name.
    const bool isWindow = !QFileInfo::exists(itemScene) && QFileInfo::exists(windowScene);
    if (!isWindow && !QFileInfo::exists(itemScene)) {
        report(QStringLiteral("no scene %1 (%2)").arg(shot.scene, itemScene));
        return false;
    }
    // Language and font belong to the application, so they are set before any QML is created and
    // its bindings first evaluate with this shot's values.
    useLanguage(shot.language);
    useFontScale(shot.fontScale);
    // Every shot starts from the defaults: a window scene saves what its
    // settings object is given, and the next shot would read it.
    m_data->removeAll(QStringLiteral("settings.ini"));

    // Declared before `root`, so that at the end of the function the scene's objects are destroyed
    // before their engine.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("sceneData"), m_data);
    // Scenes with a settings object give it this language, or its own
    // translation would stand over the shot's.
    engine.rootContext()->setContextProperty(QStringLiteral("sceneLanguage"), shot.language);
    engine.rootContext()->setContextProperty(QStringLiteral("sceneAppDir"), m_appDir);
    QmlFakes::install(&engine, QmlFakes::available());

    const std::unique_ptr<QObject> root = isWindow ? createWindowScene(&engine, windowScene, shot)
                                                   : createItemScene(&engine, itemScene, shot);
    // For a window scene the window is itself the scene; for an item scene the shell exposes it as
    // `scene`. A failed creation leaves both null, and the message has already been printed.
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QObject *scene = window && !isWindow ? window->property("scene").value<QObject *>() : window;
    if (!scene)
        return false;
    // A scene without this property yields an invalid variant, which reads as false, so growing
    // has to be asked for.
    if (scene->property("growToContent").toBool())
        growToContent(window, scene, shot.size.height());

    // Windows are opaque: the pictures are 8-bit RGB without alpha.
    const QImage picture = capture(window, scene).convertToFormat(QImage::Format_RGB888);
    const QString path = QDir(outDir).filePath(shot.fileName());
    // A shot's file name may contain a folder, as the guide's "<language>/<NN-name>.png" does, so
    // the parent folder is made for each picture.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (picture.isNull() || !picture.save(path)) {
        report(QStringLiteral("cannot write ") + path);
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Passes the variant as initial properties, so the shell already has its mode, font scale and size
// when its bindings are first evaluated, instead of changing afterwards.
std::unique_ptr<QObject> SceneRenderer::createItemScene(QQmlEngine *engine, const QString &scenePath,
                                                        const Shot &shot) const
{
    QQmlComponent shell(engine, QUrl::fromLocalFile(m_shellPath));
    const QVariantMap properties{
        {QStringLiteral("sceneUrl"), QUrl::fromLocalFile(scenePath)},
        {QStringLiteral("dark"), shot.dark},
        {QStringLiteral("primaryName"), shot.primary},
        {QStringLiteral("fontScale"), shot.fontScale},
        {QStringLiteral("width"), shot.size.width()},
        {QStringLiteral("height"), shot.size.height()},
    };
    std::unique_ptr<QObject> root(shell.createWithInitialProperties(properties));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    // The shell can load while the scene inside it does not, so both are checked.
    if (!window || !window->property("scene").value<QObject *>()) {
        report(QStringLiteral("%1 did not load %2").arg(shot.scene, shell.errorString()));
        return nullptr;
    }
    return root;
}

// A window scene is the application's own window (no shell): the shot's
// mode, palette, font scale and language go in through its settings, as a user would
// set them.
std::unique_ptr<QObject> SceneRenderer::createWindowScene(QQmlEngine *engine, const QString &scenePath,
                                                          const Shot &shot)
{
    QQmlComponent component(engine, QUrl::fromLocalFile(scenePath));
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        report(QStringLiteral("%1 is not a window: %2").arg(shot.scene, component.errorString()));
        return nullptr;
    }
    // The settings object exists only once the window has been created, so the variant is applied
    // afterwards. A window without `settingsApi` gets the shot's size but none of the other
    // values.
    if (QObject *settings = window->property("settingsApi").value<QObject *>()) {
        settings->setProperty("theme", shot.dark ? QStringLiteral("dark") : QStringLiteral("light"));
        settings->setProperty("primaryColor", shot.primary);
        settings->setProperty("fontSizeMultiplier", shot.fontScale);
        settings->setProperty("language", shot.language);
    }
    window->resize(shot.size);
    return root;
}

// Swaps the installed catalogue when the language changes. The folders are tried in order and the
// first catalogue that loads is used.
void SceneRenderer::useLanguage(const QString &language)
{
    if (language == m_language)
        return;
    // Remembered even if no catalogue is found, so a run of shots in that language reports it
    // once.
    m_language = language;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    for (const QString &dir : std::as_const(m_translationDirs)) {
        if (translator->load(QStringLiteral("tarvik_") + language, dir)) {
            QCoreApplication::installTranslator(translator.get());
            // Moving the owner does not move the translator, so the pointer just installed stays
            // valid.
            m_translator = std::move(translator);
            return;
        }
    }
    // English needs no catalogue, so its absence is not worth a message.
    if (language != QLatin1String("en"))
        report(QStringLiteral("no catalogue tarvik_%1.qm; the texts stay untranslated").arg(language));
}

void SceneRenderer::useFontScale(double fontScale)
{
    // As the settings do it: 14 pixels times the multiplier, halves away from zero.
    QFont font = QGuiApplication::font();
    // A scale of 1.25 gives 17.5 and so 18 pixels.
    font.setPixelSize(int(std::lround(14 * fontScale)));
    QGuiApplication::setFont(font);
}

// Layouts know their height only once laid out at the window's width, so
// the window grows after the scene has settled, until the height holds.
void SceneRenderer::growToContent(QQuickWindow *window, QObject *scene, int minimumHeight)
{
    // A new height can change the layout again, hence several rounds, but no more than four in
    // case the two keep chasing each other. With a minimum of 640 and a content height of 812.3
    // the window becomes 813 high; content shorter than 640 leaves it at 640.
    for (int round = 0; round < 4; ++round) {
        settle(window, scene, 0);
        const int height = qMax(minimumHeight, qCeil(scene->property("implicitHeight").toReal()));
        if (height == window->height())
            return;
        window->setHeight(height);
    }
}

// Takes the resting picture first, then puts each state on top of it, so one picture shows several
// states that a single pointer could not produce together.
QImage SceneRenderer::capture(QQuickWindow *window, QObject *scene) const
{
    QImage picture = settle(window, scene, 0);
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    const qreal ratio = window->effectiveDevicePixelRatio();
    for (const Interaction &interaction : interactionsOf(scene)) {
        // An unknown state sent no input, so there is nothing to undo either.
        if (!apply(window, interaction))
            continue;
        // A hover whose tooltip is still pending looks settled after 200 ms, so the tooltip state
        // waits out the delay first.
        const QImage state = settle(window, scene, interaction.state == QLatin1String("tooltip") ? tooltipWaitMs : 0);
        // `area` lets a scene show a state that reaches beyond its target; without one the
        // target's own rectangle is copied.
        const QQuickItem *area = interaction.area ? interaction.area.data() : interaction.target.data();
        const QRectF rect = area->mapRectToScene(area->boundingRect());
        const QRectF pixels(rect.topLeft() * ratio, rect.size() * ratio);
        painter.drawImage(pixels, state, pixels);
        // Undone before the next state is applied, so that states do not mix; the next settle()
        // waits for the way back as well.
        undo(window, interaction);
    }
    painter.end();
    return picture;
}

// Reads the scene's `interactions` list. A scene without that property gives an empty list and so
// no extra grabs.
QList<SceneRenderer::Interaction> SceneRenderer::interactionsOf(QObject *scene)
{
    QList<Interaction> interactions;
    QVariant value = scene->property("interactions");
    // An array held in a QML `var` property can arrive wrapped in a QJSValue, which has to be
    // unwrapped before toList() can read it.
    if (value.canConvert<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    const QVariantList list = value.toList();
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        Interaction interaction{qobject_cast<QQuickItem *>(map.value(QStringLiteral("target")).value<QObject *>()),
                                map.value(QStringLiteral("state")).toString(),
                                qobject_cast<QQuickItem *>(map.value(QStringLiteral("area")).value<QObject *>())};
        // Entries without an item are dropped here, so apply() and capture() can use the target
        // without checking it.
        if (!interaction.target) {
            report(QStringLiteral("an interaction (%1) without a target item").arg(interaction.state));
            continue;
        }
        interactions.append(interaction);
    }
    return interactions;
}

bool SceneRenderer::apply(QQuickWindow *window, const Interaction &interaction)
{
    const QPointF centre = centreOf(interaction.target);
    if (interaction.state == QLatin1String("hovered") || interaction.state == QLatin1String("tooltip")) {
        sendMouse(window, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        return true;
    }
    if (interaction.state == QLatin1String("pressed")) {
        // The pointer arrives before it presses, as a real mouse does, so the item is hovered by
        // then.
        sendMouse(window, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        sendMouse(window, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        return true;
    }
    if (interaction.state == QLatin1String("focused")) {
        // The Tab reason matters: Qt Quick Controls show their focus mark for keyboard focus, not
        // for focus from other causes.
        interaction.target->forceActiveFocus(Qt::TabFocusReason);
        return true;
    }
    report(QStringLiteral("unknown interaction state \"%1\"").arg(interaction.state));
    return false;
}

void SceneRenderer::undo(QQuickWindow *window, const Interaction &interaction)
{
    // Released away from the item, a press ends without a click.
    if (interaction.state == QLatin1String("pressed"))
        sendMouse(window, QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
    sendMouse(window, QEvent::MouseMove, outside, Qt::NoButton, Qt::NoButton);
    // Giving focus to the root item takes it from the target, so its focus mark is gone from the
    // later states.
    if (interaction.state == QLatin1String("focused"))
        window->contentItem()->forceActiveFocus(Qt::OtherFocusReason);
}

// An animation that loops for ever (a pulse, a busy dot) would keep every
// grab different from the last: it is paused where it stands, once the
// finite ones have had their first step.
void SceneRenderer::holdEndlessAnimations(QQuickWindow *window)
{
    const QList<QObject *> objects = window->findChildren<QObject *>();
    for (QObject *object : objects) {
        // The class is private to Qt, so it is recognised by name rather than by a cast.
        if (!object->inherits("QQuickAbstractAnimation"))
            continue;
        // Animation.Infinite is a negative loop count. settle() calls this before each grab, so an
        // endless animation that starts late is caught too.
        if (object->property("loops").toInt() < 0 && object->property("running").toBool())
            object->setProperty("paused", true);
    }
}

// Settled: two grabs in a row are identical (animations have ended) and the
// scene, if it says so through a `settled` property, is ready.
QImage SceneRenderer::settle(QQuickWindow *window, QObject *scene, int firstWaitMs)
{
    // This first wait does not count towards the settle limit.
    wait(firstWaitMs);
    QImage previous;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < settleLimitMs) {
        wait(settleStepMs);
        holdEndlessAnimations(window);
        // A scene without the property is judged by its pictures alone. While the property is
        // false no grab is taken.
        const QVariant settled = scene->property("settled");
        if (settled.isValid() && !settled.toBool())
            continue;
        QImage image = window->grabWindow();
        if (!previous.isNull() && image == previous)
            return image;
        previous = std::move(image);
    }
    report(QStringLiteral("the scene did not settle within %1 ms; taking it as it is").arg(settleLimitMs));
    // If the scene never reported itself ready there is no earlier grab, so one is taken now.
    return previous.isNull() ? window->grabWindow() : previous;
}
