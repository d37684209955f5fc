#pragma once
// The system's decimal separator, read from the numeric locale (LC_NUMERIC,
// as LC_ALL, LC_NUMERIC and LANG select it) without changing the process's
// own locale.

namespace Voltmere {

// "!" marks a locale without a separator. A separator that is not a single
// byte cannot stand in a single-byte text, so such a locale gets ".".
inline constexpr char NoSeparator = '!';

// LocaleName as newlocale takes it; "" is the one the environment selects.
// A locale that is not installed falls back to "C", whose separator is ".".
char DecimalSeparatorOf(const char* LocaleName);

inline char SystemDecimalSeparator() { return DecimalSeparatorOf(""); }

} // namespace Voltmere
