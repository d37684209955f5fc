// The exponent the double-precision way against the extended chain whose
// digits it must give. Whenever TryExponentHundredthsInDouble vouches for a
// row, the chain (ExponentOfTenths, stored, rounded) must succeed with the
// same hundredths; and the rows at once (ExponentHundredthsInDouble) must
// give what they give one by one. Two ways to the rows, by the first byte:
//
//   even: any tenths, 8 bytes a value, most of them folded into the fields'
//         ranges (the rest as they come: zero, negative, huge);
//   odd:  rows built next to a rounding step: t1, t2 and a step k from the
//         input, then C1 / C2 the closest fractions to the ratio the step
//         asks for (the continued fraction's convergents within 99999),
//         nudged by the input. Most come within 1e-7 of k + 0.5, some far
//         closer: where the margin of the short way is tested.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/ExponentInDouble.h"
#include "FuzzCheck.h"
#include "Platform/Failure.h"

using namespace Voltmere;
using namespace VoltmereFuzz;

namespace {

std::string Describe(const TRatingTenths& R)
{
    return std::to_string(R.T1) + "," + std::to_string(R.C1) + "," + std::to_string(R.T2) + "," + std::to_string(R.C2);
}

std::uint64_t Take(const std::uint8_t*& Data, std::size_t& Size, std::size_t Bytes)
{
    std::uint64_t Value = 0;
    for (std::size_t I = 0; I < Bytes && Size > 0; ++I, ++Data, --Size)
        Value = Value << 8 | *Data;
    return Value;
}

void CheckRow(const TRatingTenths& R)
{
    std::int64_t Short = 0;
    if (!TryExponentHundredthsInDouble(R, Short))
        return;
    std::int64_t Chain = 0;
    try {
        Chain = HundredthsOfStored(ExponentOfTenths(R));
    } catch (const TFailure& Failure) {
        Fail("a row the short way vouches for does not fail in the chain", Describe(R), Failure.what());
    }
    Check(Short == Chain, "the short way gives the chain's hundredths", Describe(R),
          std::to_string(Short) + " against " + std::to_string(Chain));
}

void CheckRows(const std::vector<TRatingTenths>& Rows)
{
    std::vector<std::int64_t> Hundredths(Rows.size(), -1);
    std::unique_ptr<bool[]> Flags(new bool[Rows.size() + 1]);
    ExponentHundredthsInDouble(Rows.data(), Rows.size(), Hundredths.data(), Flags.get());
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        CheckRow(Rows[I]);
        std::int64_t One = -1;
        const bool OneCertain = TryExponentHundredthsInDouble(Rows[I], One);
        Check(Flags[I] == OneCertain && (!OneCertain || Hundredths[I] == One), "rows at once as one by one",
              Describe(Rows[I]), std::to_string(Hundredths[I]));
    }
}

std::int64_t AnyTenths(std::uint64_t Bits, std::int64_t Most)
{
    // Three in four folded into 0..Most, the rest as they come.
    if ((Bits & 3) != 0)
        return static_cast<std::int64_t>((Bits >> 2) % static_cast<std::uint64_t>(Most + 1));
    return static_cast<std::int64_t>(Bits);
}

void AnyRows(const std::uint8_t* Data, std::size_t Size)
{
    std::vector<TRatingTenths> Rows;
    while (Size >= 4 && Rows.size() < 200) {
        TRatingTenths R;
        R.T1 = AnyTenths(Take(Data, Size, 8), 2000);
        R.C1 = AnyTenths(Take(Data, Size, 8), 99999);
        R.T2 = AnyTenths(Take(Data, Size, 8), 2000);
        R.C2 = AnyTenths(Take(Data, Size, 8), 99999);
        Rows.push_back(R);
    }
    CheckRows(Rows);
}

// Fractions p / q next to Beta with 1 <= p, q <= 99999: the last convergents
// of its continued fraction and the largest semiconvergent within bounds.
std::vector<std::pair<std::int64_t, std::int64_t>> ClosestFractions(long double Beta)
{
    constexpr std::int64_t Most = 99999;
    std::vector<std::pair<std::int64_t, std::int64_t>> Out;
    std::int64_t P0 = 0, Q0 = 1, P1 = 1, Q1 = 0;
    long double X = Beta;
    for (int Step = 0; Step < 40 && X < 1e18L; ++Step) {
        // A partial quotient beyond the bound takes the fraction beyond it.
        const auto A = std::min(static_cast<std::int64_t>(X), Most + 1);
        const std::int64_t P2 = A * P1 + P0, Q2 = A * Q1 + Q0;
        if (P2 > Most || Q2 > Most) {
            const std::int64_t M = std::min(P1 != 0 ? (Most - P0) / P1 : A, Q1 != 0 ? (Most - Q0) / Q1 : A);
            if (M >= 1)
                Out.emplace_back(P0 + M * P1, Q0 + M * Q1);
            break;
        }
        Out.emplace_back(P2, Q2);
        P0 = P1, Q0 = Q1, P1 = P2, Q1 = Q2;
        const long double Fraction = X - static_cast<long double>(A);
        if (Fraction <= 0)
            break;
        X = 1 / Fraction;
    }
    return Out;
}

void RowsNearSteps(const std::uint8_t* Data, std::size_t Size)
{
    std::vector<TRatingTenths> Rows;
    while (Size >= 6 && Rows.size() < 60) {
        const std::int64_t T1 = 1 + static_cast<std::int64_t>(Take(Data, Size, 2) % 2000);
        const std::int64_t T2 = 1 + static_cast<std::int64_t>(Take(Data, Size, 2) % 2000);
        // Steps of exponents from -5 to 5, most of them those of batteries.
        const auto Pick = static_cast<std::int64_t>(Take(Data, Size, 2));
        const std::int64_t K = Pick % 4 != 0 ? 95 + Pick / 4 % 60 : Pick / 4 % 1000 - 500;
        const auto Nudge = static_cast<std::int64_t>(Take(Data, Size, 1) % 5) - 2;
        if (T1 == T2)
            continue;
        const long double LnTimes = logl(static_cast<long double>(T2) / static_cast<long double>(T1));
        const long double LnRatio = 100 * LnTimes / (static_cast<long double>(K) + 0.5L);
        if (!(std::fabs(LnRatio) < 25))
            continue;
        const long double Beta = expl(LnRatio) * static_cast<long double>(T1) / static_cast<long double>(T2);
        if (!(Beta > 1e-5L && Beta < 1e5L))
            continue;
        for (const auto& [C1, C2] : ClosestFractions(Beta)) {
            Rows.push_back({T1, C1, T2, C2});
            if (C2 + Nudge >= 1 && C2 + Nudge <= 99999 && Nudge != 0)
                Rows.push_back({T1, C1, T2, C2 + Nudge});
        }
    }
    CheckRows(Rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 1)
        return 0;
    if (Data[0] % 2 == 0)
        AnyRows(Data + 1, Size - 1);
    else
        RowsNearSteps(Data + 1, Size - 1);
    return 0;
}
