// Renders the interface's scenes offscreen into PNG files, to look at what a
// change did: compact, normal and wide windows, light and dark, palettes,
// font scales and languages. Without --scene it renders the standard set
// (standard.json beside the scenes); with --scene, each named scene in every
// combination of the given variants (one default each); with --guide, the
// user guide's pictures as <language>/<NN-name>.png.
//
//   tarvik_screens [--out DIR] [--scene NAME]... [--size WxH]... [--theme light|dark]...
//                  [--primary NAME]... [--font-scale X]... [--language CODE]... [--guide] [--list]

#include "guideset.h"
#include "qmlfakes.h"
#include "scenerenderer.h"
#include "shot.h"
#include "standardset.h"
#include "startup.h"
#include "testdatadir.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cstdio>

namespace {

// parseOptions() fills this once and main() only reads it. With `list` set, outDir goes unused,
// since nothing is written.
struct Options
{
    QString outDir;
    QList<Shot> shots;
    bool list = false;
};

// Always returns false, so a parser can report and give up in one statement, as in "return
// fail(...)".
bool fail(const QString &message)
{
    std::fprintf(stderr, "tarvik_screens: %s\n", qPrintable(message));
    return false;
}

// Gathers the repeated options into a ShotSet and leaves the combining to ShotSet::shots(). A list
// the user left empty gets one default, because an empty list would make the whole product empty.
// Two scenes with two sizes and nothing else give 2 x 2 = 4 shots. On a bad value `shots` stays
// untouched.
bool shotsFromArguments(const QCommandLineParser &parser, QList<Shot> *shots)
{
    ShotSet set;
    set.scenes = parser.values(QStringLiteral("scene"));
    for (const QString &text : parser.values(QStringLiteral("size"))) {
        const QSize size = StandardSet::parseSize(text);
        if (!size.isValid())
            return fail(QStringLiteral("bad size \"%1\"").arg(text));
        set.sizes.append(size);
    }
    for (const QString &theme : parser.values(QStringLiteral("theme"))) {
        if (theme != QLatin1String("light") && theme != QLatin1String("dark"))
            return fail(QStringLiteral("bad theme \"%1\"").arg(theme));
        set.darkModes.append(theme == QLatin1String("dark"));
    }
    for (const QString &text : parser.values(QStringLiteral("font-scale"))) {
        bool ok = false;
        const double scale = text.toDouble(&ok);
        // The scale multiplies a pixel size later on, so zero and negative numbers are refused
        // along with text that is no number.
        if (!ok || scale <= 0)
            return fail(QStringLiteral("bad font scale \"%1\"").arg(text));
        set.fontScales.append(scale);
    }
    set.primaries = parser.values(QStringLiteral("primary"));
    set.languages = parser.values(QStringLiteral("language"));
    // The defaults come from Shot's own initialisers, so a variant left out here means the same as
    // in a plain Shot: 640x950, light, blue, 1.0, en.
    const Shot defaults;
    if (set.sizes.isEmpty())
        set.sizes.append(defaults.size);
    if (set.darkModes.isEmpty())
        set.darkModes.append(defaults.dark);
    if (set.primaries.isEmpty())
        set.primaries.append(defaults.primary);
    if (set.fontScales.isEmpty())
        set.fontScales.append(defaults.fontScale);
    if (set.languages.isEmpty())
        set.languages.append(defaults.language);
    *shots = set.shots();
    return true;
}

// Picks one source of shots: --guide wins over --scene, and with neither the standard set is read.
// Variant options such as --size count only together with --scene.
bool parseOptions(const QStringList &arguments, Options *options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the interface's scenes into PNG files."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("out"), QStringLiteral("Folder for the pictures (default: screens)."), QStringLiteral("dir"),
         QStringLiteral("screens")},
        {QStringLiteral("scene"), QStringLiteral("Scene to render (repeatable)."), QStringLiteral("name")},
        {QStringLiteral("size"), QStringLiteral("Window size, e.g. 360x640 (repeatable)."), QStringLiteral("WxH")},
        {QStringLiteral("theme"), QStringLiteral("light or dark (repeatable)."), QStringLiteral("mode")},
        {QStringLiteral("primary"), QStringLiteral("Palette name (repeatable)."), QStringLiteral("name")},
        {QStringLiteral("font-scale"), QStringLiteral("Font-size multiplier (repeatable)."), QStringLiteral("x")},
        {QStringLiteral("language"), QStringLiteral("Language code, e.g. ru (repeatable)."), QStringLiteral("code")},
        {QStringLiteral("guide"), QStringLiteral("Render the user guide's pictures.")},
        {QStringLiteral("list"), QStringLiteral("Only list the pictures that would be written.")},
    });
    // process() ends the program itself on --help or an unknown option, so the lines below see
    // only options that parsed.
    parser.process(arguments);
    options->outDir = parser.value(QStringLiteral("out"));
    options->list = parser.isSet(QStringLiteral("list"));
    if (parser.isSet(QStringLiteral("guide"))) {
        options->shots = GuideSet::shots();
        return true;
    }
    if (parser.isSet(QStringLiteral("scene")))
        return shotsFromArguments(parser, &options->shots);
    QString error;
    options->shots = StandardSet::read(QStringLiteral(TARVIK_SCREENS_DIR "/standard.json"), &error);
    // StandardSet::read() sets its error whenever it returns an empty list, so emptiness alone
    // tells failure.
    return options->shots.isEmpty() ? fail(error) : true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform plugin is chosen while QGuiApplication is constructed, so the variable must be
    // set before that. Another platform named by the user is kept; a plain "offscreen" is
    // replaced, to add the screen configuration.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TARVIK_SCREENS_SCREEN_CONFIG);
    QGuiApplication app(argc, argv);
    Options options;
    // Exit codes: 2 for bad arguments or an unreadable standard set, 1 when a picture or the
    // output folder failed, 0 otherwise.
    if (!parseOptions(app.arguments(), &options))
        return 2;
    // Listing returns before the data directory, the fakes and the output folder are set up.
    if (options.list) {
        for (const Shot &shot : std::as_const(options.shots))
            std::printf("%s\n", qPrintable(shot.fileName()));
        return 0;
    }

    // The application's own set-up, with a throw-away data directory and
    // the fakes in place of devices.
    QStandardPaths::setTestModeEnabled(true);
    // Test mode has to be on by now, so that standard paths asked for from here on lead to the
    // test locations.
    StartUp::configureApplication();
    TestDataDir data;
    QmlFakes::registerChosen(QmlFakes::available());

    if (!QDir().mkpath(options.outDir)) {
        fail(QStringLiteral("cannot create ") + options.outDir);
        return 1;
    }
    // The renderer keeps the pointer to `data`, which is declared earlier and so outlives it.
    // Catalogues are looked for beside the program first, then in the application's folder.
    SceneRenderer renderer(QStringLiteral(TARVIK_SCREENS_DIR "/SceneShell.qml"), QStringLiteral(TARVIK_SCREENS_DIR "/scenes"),
                           {QCoreApplication::applicationDirPath(), QStringLiteral(TARVIK_APP_DIR)},
                           QStringLiteral(TARVIK_APP_DIR), &data);
    // A failed shot is counted and the rest are still rendered; one failure is enough for exit
    // code 1.
    int failures = 0;
    for (const Shot &shot : std::as_const(options.shots)) {
        if (!renderer.render(shot, options.outDir))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
