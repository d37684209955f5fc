#pragma once
// The equation as the window draws it: Peukert's formula with the user's
// numbers put in. In a marked text "/" switches to red and "\" back to black;
// the markers themselves are not drawn.

#include <string>
#include <string_view>

namespace Voltmere {

// The field texts the equation is built from; Result is the result field's.
struct TFieldTexts {
    std::string T1, C1, T2, C2, Result;
};

struct TEquationTexts {
    std::string T1, T2, I1, I2; // the numbers, or their placeholders
    std::string P;              // "Peukert's exponent n = "
    std::string N, D;           // plain numerator and denominator, for measuring
    std::string R;              // " = " and the result, or " ="
    std::string MN, MD;         // marked numerator and denominator, for drawing
};

// Built afresh on every paint. Fails when a row's current cannot be computed
// (a text that does not convert, a zero time, a current beyond 64 bits).
TEquationTexts EquationTexts(const TFieldTexts& Fields);

// The fraction of two discharge tests, n = (log T2 - log T1) / (log I1 - log
// I2): the ratings' fraction with the tests' hours and currents as read (up
// to six significant digits, "." as the mark), or "t1", "t2", "I1", "I2"
// while a field holds no quantity. Result
// is the exponent text, empty while there is none. Never fails.
struct TTestFieldTexts {
    std::string I1, T1, I2, T2, Result;
};
TEquationTexts TestsEquationTexts(const TTestFieldTexts& Fields);

// One line for reading aloud or printing:
// "n = (log 20 - log 5) / (log 20 - log 6) = 1.15", without " =" while the
// result is empty.
std::string PlainEquation(const TEquationTexts& Texts);

} // namespace Voltmere
