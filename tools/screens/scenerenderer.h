#pragma once

#include "shot.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class TestDataDir;

// Renders scenes offscreen: each shot gets a fresh engine and a window (the
// scene shell) that stands in for the application window, holding the scene
// in the shot's mode, palette, font scale and language. A scene in the
// windows/ folder is a window itself (the main window), shown without the shell. A picture is taken
// once the scene has settled; the states a scene lists in `interactions`
// (hovered, pressed, focused, tooltip) are produced one at a time with real
// input and pasted into the picture over their own area.
class SceneRenderer
{
public:
    // shellPath: the shell QML file; scenesDir: where <scene>.qml files live;
    // translationDirs: where tarvik_<language>.qm is looked for; appDir: the
    // application's folder, whose built lesson set scenes may copy
    // (`sceneAppDir`).
    SceneRenderer(QString shellPath, QString scenesDir, QStringList translationDirs, QString appDir,
                  TestDataDir *data);
    ~SceneRenderer();

    // Writes the shot's PNG into outDir; false (with a message on stderr) on failure.
    bool render(const Shot &shot, const QString &outDir);

private:
    struct Interaction
    {
        QPointer<QQuickItem> target;
        QString state;
        QPointer<QQuickItem> area;
    };

    std::unique_ptr<QObject> createItemScene(QQmlEngine *engine, const QString &scenePath, const Shot &shot) const;
    static std::unique_ptr<QObject> createWindowScene(QQmlEngine *engine, const QString &scenePath, const Shot &shot);
    void useLanguage(const QString &language);
    static void useFontScale(double fontScale);
    static void growToContent(QQuickWindow *window, QObject *scene, int minimumHeight);
    QImage capture(QQuickWindow *window, QObject *scene) const;
    static QList<Interaction> interactionsOf(QObject *scene);
    static bool apply(QQuickWindow *window, const Interaction &interaction);
    static void undo(QQuickWindow *window, const Interaction &interaction);
    static QImage settle(QQuickWindow *window, QObject *scene, int firstWaitMs);
    static void holdEndlessAnimations(QQuickWindow *window);

    QString m_shellPath;
    QString m_scenesDir;
    QStringList m_translationDirs;
    QString m_appDir;
    TestDataDir *m_data;
    std::unique_ptr<QTranslator> m_translator;
    QString m_language;
};
