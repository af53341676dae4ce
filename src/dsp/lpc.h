#pragma once

// Linear prediction: autocorrelation, the Levinson-Durbin recursion, the
// prediction residual and the quadratic form behind the Itakura distance.
// A predictor is stored as a[0..p] with a[0] = 1, so that the residual is
// e[n] = sum_j a[j] x[n - j].

#include <span>
#include <vector>

namespace dsp {

// r[lag] = sum_n x[n] x[n + lag] for lag = 0 .. r.size() - 1 (lags beyond
// x give 0).
void autocorrelation(std::span<const double> x, std::span<double> r);

// Predictor a[0..p] from the autocorrelation r[0..p] (a at least as long as
// r; an empty r or a shorter a leaves a untouched and returns 0).
// Returns the residual energy left by the predictor (r[0] times the product
// of 1 - k^2 over the reflection coefficients). The recursion stops early,
// leaving the higher coefficients 0, when the residual energy reaches 0
// (e.g. for a silent or perfectly predictable stretch).
double levinson(std::span<const double> r, std::span<double> a);

// a' R a for the symmetric Toeplitz matrix R built from r (r at least as
// long as a): the residual energy the predictor a leaves on a stretch whose
// autocorrelation is r.
double toeplitzQuadraticForm(std::span<const double> a, std::span<const double> r);

// Prediction residual of x through the predictor a, samples before x taken as 0.
std::vector<double> predictionResidual(std::span<const double> x, std::span<const double> a);

} // namespace dsp
