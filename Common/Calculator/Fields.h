#pragma once
// The input fields: leaving a field cleans, clamps and rounds its text into a
// canonical one (empty, or digits with at most one "." and never a trailing
// ".0"). A canonical text maps onto itself, so leaving a field twice changes
// nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Characters.h"
#include "Platform/FloatText.h"

namespace Voltmere {

// Scaled ranges with one decimal: 0.1 to 200 hours, 0 to 9999.9 ampere-hours.
inline constexpr std::int64_t MinTime = 1;
inline constexpr std::int64_t MaxTime = 2000;
inline constexpr std::int64_t MinCapacity = 0;
inline constexpr std::int64_t MaxCapacity = 99999;

// A field that holds nothing but spaces is empty once left. Inline: the CSV
// mode asks it of every field.
inline bool IsBlankField(std::string_view Text)
{
    return IsBlank(Text, FieldSpaces);
}

// A field once left: its canonical text and, from the same one conversion,
// the value behind it in tenths (0 for an empty field). The currents and the
// exponent work from Tenths; nothing reads Text back.
struct TNormalised {
    std::string Text;
    std::int64_t Tenths = 0;
};

// Time fields (t1, t2) and capacity fields (C1, C2); fail as StrToScaled does.
TNormalised NormaliseTimeField(std::string_view Text);
TNormalised NormaliseCapacityField(std::string_view Text);

// The value alone, in tenths, for a field that is not blank (a caller that
// writes the text itself, as the CSV mode does, with TenthsToChars).
std::int64_t NormaliseTimeTenths(std::string_view Text);
std::int64_t NormaliseCapacityTenths(std::string_view Text);

// The canonical text alone.
std::string NormaliseTime(std::string_view Text);
std::string NormaliseCapacity(std::string_view Text);

// The canonical text of a value in tenths, written into Out (at least
// ScaledCharsMax characters); gives its length. '5', '12.5'.
std::size_t TenthsToChars(std::int64_t Tenths, char* Out);

// A field text read back as tenths: true for a plain one-decimal number
// (digits with at most one "." or system separator and at most one digit
// after it), which every canonical text is. Its value as an extended float
// is then exactly Tenths / 10, the value FieldToFloat gives.
bool TryFieldTenths(std::string_view Text, std::int64_t& Tenths);

// The label in front of a rating's capacity: 'C5 rating :', or "C? rating :"
// while the time field is empty.
std::string RatingCaption(std::string_view NormalisedTime);

// A field text as the arithmetic reads it. The program writes its own texts
// with "."; a text the user left with the system separator converts too.
// Fails with "'Text' is not a valid floating point value".
TFloatText FieldToFloat(std::string_view Text);

} // namespace Voltmere
