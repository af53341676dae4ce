// Paint times of the two charts at the window size CI runs, on the software
// scene graph the offscreen platform uses: a new 10 s spectrum (2,500 frames
// x 513 bins, packed) until it is on screen, and the line chart with seven
// datasets of 2,500 points at the page's line width, and a 10 s waveform of
// 80,000 samples as the analysis view shows it. A window grab renders
// the scene synchronously, so each iteration is one full frame.

#include "quickbench.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 900;

QByteArray spectrum(int frames, int bins, int seed)
{
    QByteArray bytes(frames * bins * static_cast<int>(sizeof(float)), Qt::Uninitialized);
    auto *values = reinterpret_cast<float *>(bytes.data());
    for (int f = 0; f < frames; ++f)
        for (int b = 0; b < bins; ++b)
            values[f * bins + b] = static_cast<float>(0.5 + 0.5 * std::sin(0.01 * f * (seed + 1) + 0.05 * b));
    return bytes;
}

QVariantList contours(int datasets, int points, int seed)
{
    QVariantList list;
    for (int d = 0; d < datasets; ++d) {
        QVariantList dataset;
        for (int i = 0; i < points; ++i) {
            const double y = std::sin(0.013 * i * (d + 1) + seed) + 0.1 * d;
            dataset.append(QVariantMap{{QStringLiteral("x"), i}, {QStringLiteral("y"), y}});
        }
        list.append(QVariant(dataset));
    }
    return list;
}

// A sung tone with noise at 8 kHz, as the analysis view's waveform chart
// gets it: one native list of (sample, value) points.
QVariantList waveform(int samples, int seed)
{
    QVariantList list;
    list.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        const double t = i / 8000.0;
        const double noise = 0.05 * std::sin(12345.678 * (i + seed) * (i + seed));
        list.append(QPointF(i, (0.2 + 0.6 * std::sin(M_PI * t / 10.0)) * std::sin(2 * M_PI * 196.0 * t) + noise));
    }
    return list;
}

struct Scene
{
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> chart;

    explicit Scene(const QByteArray &qml)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Chart.qml")));
        chart.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!chart)
            qFatal("%s", qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        window->resize(kWidth, kHeight);
        chart->setParentItem(window->contentItem());
        chart->setSize(QSizeF(kWidth, kHeight));
        window->show();
        // A Canvas only paints once the scene graph of its window exists,
        // which the first rendered frame brings.
        bool rendered = false;
        QObject::connect(window.get(), &QQuickWindow::afterRendering, window.get(), [&rendered] { rendered = true; });
        QElapsedTimer waited;
        waited.start();
        while (!rendered && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!rendered)
            qFatal("the benchmark window never rendered a frame");
    }
};

void BM_SpectrogramNewData(benchmark::State &state)
{
    Scene scene("import QtQuick\nimport tarvik\nSpectrogram2DGraph { packedBins: 513 }\n");
    const QByteArray data[2] = {spectrum(2500, 513, 0), spectrum(2500, 513, 1)};
    int i = 0;
    for (auto _ : state) {
        scene.chart->setProperty("spectrumData", data[i++ % 2]);
        benchmark::DoNotOptimize(scene.window->grabWindow());
    }
}
BENCHMARK(BM_SpectrogramNewData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The page holds its contours as script arrays (converted once, when the
// native call returned them) and assigns them to the chart: the chart's
// paint, with the frame that shows it.
constexpr char kLineChart[] = R"(
import QtQuick
import tarvik
WaveFormGraph {
    property var sets: []
    function show(i) { waveData = sets[i] }
    lineWidth: 2.5
    showYAxis: true
}
)";

void showSet(QQuickItem *chart, int index)
{
    QMetaObject::invokeMethod(chart, "show", Q_ARG(QVariant, index));
}

void lineChart(benchmark::State &state, int points)
{
    Scene scene(kLineChart);
    scene.chart->setProperty("sets", QVariantList{contours(7, points, 0), contours(7, points, 1)});
    int i = 0;
    for (auto _ : state) {
        showSet(scene.chart.get(), i++ % 2);
        benchmark::DoNotOptimize(scene.window->grabWindow());
    }
}

void BM_LineChartNewData(benchmark::State &state)
{
    lineChart(state, 2500);
}
BENCHMARK(BM_LineChartNewData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The analysis view's waveform chart: 80,000 points across the window.
void BM_WaveformNewData(benchmark::State &state)
{
    Scene scene(kLineChart);
    scene.chart->setProperty("sets", QVariantList{waveform(80000, 0), waveform(80000, 1)});
    int i = 0;
    for (auto _ : state) {
        showSet(scene.chart.get(), i++ % 2);
        benchmark::DoNotOptimize(scene.window->grabWindow());
    }
}
BENCHMARK(BM_WaveformNewData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The fixed cost of a frame of the chart: panel, axis and two-point curves.
void BM_LineChartFrameOnly(benchmark::State &state)
{
    lineChart(state, 2);
}
BENCHMARK(BM_LineChartFrameOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same when the native lists cross into the chart at each change: the
// conversion of 17,500 point maps into script objects comes on top.
void BM_LineChartFromNativeLists(benchmark::State &state)
{
    Scene scene(kLineChart);
    const QVariantList data[2] = {contours(7, 2500, 0), contours(7, 2500, 1)};
    int i = 0;
    for (auto _ : state) {
        scene.chart->setProperty("waveData", data[i++ % 2]);
        benchmark::DoNotOptimize(scene.window->grabWindow());
    }
}
BENCHMARK(BM_LineChartFromNativeLists)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return runQuickBenchmarks(argc, argv);
}
