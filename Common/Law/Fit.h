#pragma once
// A datasheet's ratings fitted by one law: the least-squares line of log H
// on log I (I = C / H), n = -slope, with R², each rating's residual and each
// adjacent pair's own exponent.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Common/Law/Law.h"

namespace Voltmere {

struct TFittedRating {
    long double Hours = 0, Capacity = 0; // as given
    long double Current = 0;             // Capacity / Hours
    long double Fitted = 0;              // the capacity the fitted law gives at Hours
    long double ResidualPercent = 0;     // (Capacity / Fitted - 1) * 100
};

// The exponent of two ratings next to each other in order of hours. Nothing
// when that pair has none (equal hours or equal currents).
struct TPairExponent {
    long double FromHours = 0, ToHours = 0;
    std::size_t From = 0, To = 0; // the two ratings, as indices into TFit::Ratings
    std::optional<long double> N;
    bool FarFromFit = false; // more than 0.1 from the fitted n
};

struct TFit {
    TLaw Law;                          // n = -slope; passes through the fitted line at the longest rating's hours
    long double RSquared = 1;          // of log H on log I; 1 for two ratings
    std::vector<TFittedRating> Ratings; // in the order given
    std::vector<TPairExponent> Pairs;   // adjacent ratings in order of hours
    std::size_t Worst = 0;             // index into Ratings of the largest |residual|
    std::vector<std::string> Warnings; // R² below 0.99, pairs far from the fit (far pairs next to
                                       // each other make one warning over the hours they span)
};

// The least-squares line of log H on log I over at least two ratings. With
// exactly two it is the two-rating exponent. Fails when all currents are
// equal (no line), as two equal currents do; with fewer than two ratings
// (invalid operation); when more than two give a flat line, n = 0, which
// gives no capacity to compare the ratings with (division by zero); and
// with an overflow where a fitted capacity or residual lies beyond range.
TFit FitRatings(std::span<const TRating> Ratings);

} // namespace Voltmere
