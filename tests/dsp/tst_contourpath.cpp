// The cheapest contour through per-frame candidates: continuity against a
// single better-scoring octave, voicing flicker, and the unvoiced state.

#include "dsp/contourpath.h"

#include <QtTest>

#include <vector>

using namespace dsp;

namespace {

// Frames with two slots each: (f0, cost) pairs; f0 0 leaves a slot empty.
ContourCandidates twoSlots(const std::vector<std::vector<std::pair<double, double>>> &frames)
{
    ContourCandidates c;
    c.frames = frames.size();
    c.width = 2;
    for (const auto &frame : frames) {
        for (std::size_t k = 0; k < 2; ++k) {
            c.f0.push_back(k < frame.size() ? frame[k].first : 0.0);
            c.cost.push_back(k < frame.size() ? frame[k].second : 0.0);
        }
    }
    return c;
}

} // namespace

class TestContourPath : public QObject
{
    Q_OBJECT

private slots:
    // One frame whose octave scores a little better does not break the line.
    void continuityBeatsOneFrame()
    {
        const ContourCandidates c = twoSlots({{{200.0, 0.2}, {400.0, 0.5}},
                                              {{200.0, 0.2}, {400.0, 0.5}},
                                              {{200.0, 0.4}, {400.0, 0.1}},
                                              {{200.0, 0.2}, {400.0, 0.5}}});
        QCOMPARE(cheapestContour(c, ContourCosts{}), (std::vector<double>{200.0, 200.0, 200.0, 200.0}));
        // Without a jump cost each frame takes its own best.
        ContourCosts free;
        free.jumpPerOctave = 0.0;
        QCOMPARE(cheapestContour(c, free), (std::vector<double>{200.0, 200.0, 400.0, 200.0}));
    }

    void voicing()
    {
        // A single frame with no candidate inside a note is bridged by neither
        // state: it must be unvoiced, and its neighbours stay voiced.
        const ContourCandidates gap
            = twoSlots({{{200.0, 0.1}}, {{200.0, 0.1}}, {}, {{200.0, 0.1}}, {{200.0, 0.1}}, {{200.0, 0.1}}});
        QCOMPARE(cheapestContour(gap, ContourCosts{}), (std::vector<double>{200.0, 200.0, 0.0, 200.0, 200.0, 200.0}));
        // A lone frame a little cheaper than unvoiced is not worth two voicing changes.
        const ContourCandidates flicker = twoSlots({{}, {}, {{300.0, 0.9}}, {}, {}});
        QCOMPARE(cheapestContour(flicker, ContourCosts{}), std::vector<double>(5, 0.0));
        // Candidates costing more than the unvoiced state stay unvoiced.
        const ContourCandidates poor = twoSlots({{{250.0, 1.5}}, {{250.0, 1.5}}, {{250.0, 1.5}}});
        QCOMPARE(cheapestContour(poor, ContourCosts{}), std::vector<double>(3, 0.0));
    }

    // The jump cost per frame shrinks with the step, so a glide costs the same per second.
    void costsForStep()
    {
        QCOMPARE(contourCostsForStep(8000.0, 32).jumpPerOctave, 12.5);
        QCOMPARE(contourCostsForStep(8000.0, 80).jumpPerOctave, 5.0);
        QCOMPARE(contourCostsForStep(44100.0, 441).jumpPerOctave, 5.0);
        QCOMPARE(contourCostsForStep(8000.0, 0).jumpPerOctave, ContourCosts{}.jumpPerOctave);
    }

    void emptyAndMalformed()
    {
        QVERIFY(cheapestContour(ContourCandidates{}, ContourCosts{}).empty());
        ContourCandidates shortData;
        shortData.frames = 3;
        shortData.width = 2;
        shortData.f0 = {100.0};
        shortData.cost = {0.0};
        QCOMPARE(cheapestContour(shortData, ContourCosts{}), std::vector<double>(3, 0.0));
    }
};

QTEST_APPLESS_MAIN(TestContourPath)
#include "tst_contourpath.moc"
