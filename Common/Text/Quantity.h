#pragma once
// Quantities as a user writes them and as the workbench writes them back.
// Values here are exact decimals as typed ("127.7", "2,25"), with "." or ","
// as the mark whatever the locale; what is written always uses ".".

#include <optional>
#include <string>
#include <string_view>

namespace Voltmere {

// A quantity as a user writes it: a decimal number with "." or "," as its
// mark whatever the locale, spaces around it allowed. Nothing if it is not a
// number, or not strictly above zero and finite.
std::optional<long double> ReadQuantity(std::string_view Text);

// A text to quote back in a message: the first 40 characters and "…" when
// longer, so a pasted megabyte does not come back whole. Characters are
// counted in UTF-8, so a cut never splits one. The one place that cuts: the
// command-line tool's messages call it too.
std::string EchoText(std::string_view Text);

// Why Text is not a quantity, naming it: "C2 '12x' is not a number above zero".
std::string QuantityProblem(std::string_view Name, std::string_view Text);

// A load as the command line takes it: a current ("20", "20A", "2,5 a")
// or a power ("600W", "600 w"), which needs a nominal voltage to be a
// current. Nothing unless the number is a quantity as ReadQuantity takes it.
struct TLoadText {
    long double Value = 0;
    bool Watts = false;
};
std::optional<TLoadText> ReadLoad(std::string_view Text);

// A quantity with at most Decimals decimals, rounded half away from zero,
// trailing zeros dropped ("127.7", "20", "0.05"); one too large for its
// digits to fit 64 bits as SignificantText writes it ("1e+30").
std::string QuantityText(long double Value, int Decimals = 2);

// A residual or other change in percent as QuantityText writes it, with its
// sign and a " %": "+4.6 %", "-3.7 %"; one that rounds to zero has no sign,
// "0 %".
std::string SignedPercentText(long double Percent, int Decimals);

// A value with up to Digits significant digits and "." whatever the locale
// ("127.7", "0.000125", "1.5e+30"): how a given value is quoted back.
std::string SignificantText(long double Value, int Digits = 10);

// The fewest significant digits that read back as exactly Value: a value
// typed with up to 18 significant digits comes back as the decimal typed,
// without trailing zeros ("127.7", "0.000125", "100000"), in exponent form
// below 1e-5 and from 1e15 up ("1e-07").
// How a value read from a table is written into a battery file.
std::string ShortestText(long double Value);

} // namespace Voltmere
