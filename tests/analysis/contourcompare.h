/*
 * Turns two lists of doubles into one pass or fail verdict for a Qt test. COMPARE_CONTOUR copies
 * both arguments, contoursMatch checks the sizes and then passes each pair to valuesMatch, and
 * formatContour builds the text of a failure. QVERIFY2 returns from the enclosing function when it
 * fails, so the macro belongs directly in a test function's body.
 */
#pragma once

// Tolerant comparison of contours for the analysis tests, with a readable
// failure message. NaN matches NaN and infinities match exactly.

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

inline QString formatContour(const std::vector<double> &values)
{
    QStringList parts;
    // Ten significant digits: values that differ only beyond them, such as 0.5 and 0.5 + 1e-11,
    // print alike although a tolerance of 1e-12 tells them apart.
    for (const double v : values)
        parts << QString::number(v, 'g', 10);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

inline bool valuesMatch(double actual, double expected, double tolerance)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    // Equal infinities need ==, since their difference is NaN and would fail the tolerance check
    // below.
    if (std::isinf(expected))
        return actual == expected;
    // The bound itself still matches; a NaN or infinite actual value against a finite expected one
    // fails here.
    return std::fabs(actual - expected) <= tolerance;
}

inline bool contoursMatch(const std::vector<double> &actual, const std::vector<double> &expected,
                          double tolerance = 1e-9)
{
    // Must come before the loop, which indexes expected by actual's size.
    if (actual.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!valuesMatch(actual[i], expected[i], tolerance))
            return false;
    return true;
}

// Evaluates each argument once: the message must not run the code under test again.
#define COMPARE_CONTOUR(actual, expected, tolerance)                                                         \
    do {                                                                                                     \
        const std::vector<double> actualValues_ = (actual);                                                  \
        const std::vector<double> expectedValues_ = (expected);                                              \
        QVERIFY2(contoursMatch(actualValues_, expectedValues_, (tolerance)),                                 \
                 qPrintable(QStringLiteral("actual ") + formatContour(actualValues_)                        \
                            + QStringLiteral(", expected ") + formatContour(expectedValues_)));             \
    } while (false)
