#pragma once
// Fixed-point text: a quantity held as a 64-bit value scaled by
// 10^Decimals, written with a "." whatever the system's separator, and the
// rounding that makes one. The first page's fields and every figure the
// workbench writes with a fixed number of decimals go through these.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace Voltmere {

// Fixed-point text with exactly Decimals digits after a "." (whatever the
// system separator): (1, 50) gives '5.0', (2, -5) gives '-0.05'.
std::string ScaledToStr(int Decimals, std::int64_t Value);

// The same text written into Out, which holds at least ScaledCharsMax
// characters (Decimals up to 24); gives its length. For output written
// straight into a buffer.
inline constexpr std::size_t ScaledCharsMax = 48;
std::size_t ScaledToChars(int Decimals, std::int64_t Value, char* Out);

// The decimal digits of a Value below 10^8, without leading zeros ('0' for
// zero), as the bytes of one 64-bit word in the order of the text, and how
// many of them there are. All eight at once, without a branch: a table of
// a million rows writes seven numbers a row.
struct TDigits {
    std::uint64_t Bytes = 0;
    std::size_t Length = 0;
};

inline TDigits DecimalDigits(std::uint32_t Value)
{
    static_assert(std::endian::native == std::endian::little, "the digits are laid out for a little-endian word");
    // Two 4-digit halves in 32-bit lanes, the leading half in the low one;
    // each split into two 2-digit halves in 16-bit lanes (n / 100 as
    // n * 5243 >> 19, exact below 43699), then into single digits in bytes
    // (n / 10 as n * 103 >> 10, exact below 179): the first digit in the
    // lowest byte, which is the first in memory. No lane carries into the
    // next: 9999 * 5243 and 99 * 103 stay within their lanes.
    // Below 10^4, the usual case, the low lane alone.
    if (Value < 10000) {
        std::uint64_t V = Value;
        std::uint64_t Q = V * 5243 >> 19;
        V = Q | (V - Q * 100) << 16;
        Q = (V * 103 >> 10) & 0x000F000FULL;
        V = Q | (V - Q * 10) << 8;
        const int Zeros = std::countr_zero(V | 1ULL << 24) / 8;
        return {(V + 0x30303030ULL) >> (8 * Zeros), static_cast<std::size_t>(4 - Zeros)};
    }
    std::uint64_t V = Value / 10000 | static_cast<std::uint64_t>(Value % 10000) << 32;
    std::uint64_t Q = (V * 5243 >> 19) & 0x0000007F0000007FULL;
    V = Q | (V - Q * 100) << 16;
    Q = (V * 103 >> 10) & 0x000F000F000F000FULL;
    V = Q | (V - Q * 10) << 8;
    // Leading zeros are the low zero bytes; the last digit always stays.
    const int Zeros = std::countr_zero(V | 1ULL << 56) / 8;
    return {(V + 0x3030303030303030ULL) >> (8 * Zeros), static_cast<std::size_t>(8 - Zeros)};
}

// The digits of two values below 10^4 at once, one in each 32-bit lane of
// the same word: what DecimalDigits gives for each.
inline void DecimalDigitsOfTwo(std::uint32_t A, std::uint32_t B, TDigits& OfA, TDigits& OfB)
{
    std::uint64_t V = A | static_cast<std::uint64_t>(B) << 32;
    std::uint64_t Q = (V * 5243 >> 19) & 0x0000007F0000007FULL;
    V = Q | (V - Q * 100) << 16;
    Q = (V * 103 >> 10) & 0x000F000F000F000FULL;
    V = Q | (V - Q * 10) << 8;
    const std::uint64_t LaneA = V & 0xFFFFFFFFULL, LaneB = V >> 32;
    const int ZerosA = std::countr_zero(LaneA | 1ULL << 24) / 8;
    const int ZerosB = std::countr_zero(LaneB | 1ULL << 24) / 8;
    OfA = {(LaneA + 0x30303030ULL) >> (8 * ZerosA), static_cast<std::size_t>(4 - ZerosA)};
    OfB = {(LaneB + 0x30303030ULL) >> (8 * ZerosB), static_cast<std::size_t>(4 - ZerosB)};
}

// Writes all 8 bytes at Out (which has room for them); gives the length.
inline std::size_t PutDigits(const TDigits& Digits, char* Out)
{
    std::memcpy(Out, &Digits.Bytes, 8);
    return Digits.Length;
}

// A value in hundredths as ScaledToChars (2, ...) writes it ('1.15',
// '-0.05'), in the same two steps as TTenthsDigits: for |Value| < 10^10
// (false otherwise). Writes up to 12 bytes at Out whatever the length.
struct THundredthsDigits {
    TDigits Whole;
    std::uint32_t Cents = 0;
    bool Negative = false;
};

inline bool TryHundredthsDigits(std::int64_t Value, THundredthsDigits& Digits)
{
    if (Value <= -10000000000 || Value >= 10000000000)
        return false;
    const auto Magnitude = static_cast<std::uint64_t>(Value < 0 ? -Value : Value);
    Digits = {DecimalDigits(static_cast<std::uint32_t>(Magnitude / 100)), static_cast<std::uint32_t>(Magnitude % 100),
              Value < 0};
    return true;
}

inline std::size_t PutHundredthsDigits(const THundredthsDigits& Digits, char* Out)
{
    Out[0] = '-';
    std::size_t Length = Digits.Negative ? 1 : 0;
    Length += PutDigits(Digits.Whole, Out + Length);
    Out[Length] = '.';
    Out[Length + 1] = static_cast<char>('0' + Digits.Cents / 10);
    Out[Length + 2] = static_cast<char>('0' + Digits.Cents % 10);
    return Length + 3;
}

// Rounds half away from zero; fails when the result does not fit 64 bits.
std::int64_t RoundAway(long double X);

// Min wins over Max, so an empty range gives Min.
inline std::int64_t LimitScaled(std::int64_t Value, std::int64_t Min, std::int64_t Max)
{
    if (Value < Min)
        return Min;
    if (Value > Max)
        return Max;
    return Value;
}

} // namespace Voltmere
