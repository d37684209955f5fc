#pragma once
// The two-rating mode of the command-line tool: four values taken as if
// typed into the window's fields and the fields left, then the window's
// result, its equation in words, or a runtime at a given load. Plain C++;
// failures are TFailure, reported by EmitReport (Status.h).

#include <string>
#include <string_view>

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/Fields.h"
#include "Common/Law/Law.h"

namespace Voltmere {

// The four values in the order the tool takes them: t1 C1 t2 C2.
struct TRatings {
    std::string T1, C1, T2, C2;
};

// The same once normalised: texts and tenths from one conversion each.
struct TNormalisedRatings {
    TNormalised T1, C1, T2, C2;
    TRatingTenths Tenths() const { return {T1.Tenths, C1.Tenths, T2.Tenths, C2.Tenths}; }
    // The law through the second rating as the fields round it, n unrounded:
    // what the load, the rate and the monitor are worked out on.
    TLaw Law() const;
};

inline constexpr const char* RatingNames[4] = {"t1", "C1", "t2", "C2"};

// The name of the first value that holds nothing but spaces, or empty. Such
// a field gives the window no result, which a script must not mistake for one.
std::string_view EmptyRating(const TRatings& Typed);

// Each value normalised as its field would be, in the order t1, C1, t2, C2;
// the first that fails ends it.
TNormalisedRatings NormaliseRatings(const TRatings& Typed);

// The lines the tool prints; each ends with a line break.
std::string ResultLines(const TNormalisedRatings& Ratings);
std::string ExplainLines(const TNormalisedRatings& Ratings);
// Runtime and delivered capacity at a constant load by Peukert's law through
// the second rating, t = t2 * (C2 / (I * t2))^n, with n unrounded. Fails
// with a plain message when either is too large to show.
std::string LoadLines(const TNormalisedRatings& Ratings, long double Amperes);

} // namespace Voltmere
