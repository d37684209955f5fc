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

// The one owner of the decimal separator. The number text routines write it
// (SystemDecimalChar) and the float conversion expects it (DecimalSeparator);
// both hold what this sets, so they always agree. Start-up of the window and
// of the command-line tool, the tests, benchmarks and fuzzers call it.
void SetDecimalSeparator(char Separator);

// The separator of the locale the environment selects, as the front ends
// use it: a locale without one (NoSeparator) reads "." here; the window asks
// SystemDecimalSeparator itself, since it refuses to start in such a locale.
char UsableDecimalSeparator();

} // namespace Voltmere
