#pragma once

// The start of a benchmark of Qt Quick scenes: offscreen, on the software
// scene graph the CI runs, with the application's own set-up and style.

#include "startup.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <benchmark/benchmark.h>

// Runs the registered benchmarks; `setUp` runs once the application exists,
// `tearDown` after the last benchmark, while it still exists: scenes kept
// between benchmarks are dropped there, since windows and pixmaps cannot
// outlive the application.
inline int runQuickBenchmarks(int argc, char **argv, void (*setUp)() = nullptr, void (*tearDown)() = nullptr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    StartUp::configureApplication();
    if (setUp)
        setUp();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (tearDown)
        tearDown();
    return 0;
}
