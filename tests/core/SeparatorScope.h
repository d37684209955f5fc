#pragma once
// Sets the decimal separator for one test and restores it after, through
// the one setter start-up calls. The two-argument form forces the number
// text routines' SystemDecimalChar and the float conversion's
// DecimalSeparator apart, a state the setter never makes, to show what the
// routines would do in it.

#include "Common/Calculator/NumberText.h"
#include "Platform/FloatText.h"
#include "Platform/Locale.h"

class TSeparatorScope {
public:
    explicit TSeparatorScope(char System, char Conversion)
        : SavedSystem(Voltmere::SystemDecimalChar), SavedConversion(Voltmere::DecimalSeparator)
    {
        Voltmere::SystemDecimalChar = System;
        Voltmere::DecimalSeparator = Conversion;
    }
    explicit TSeparatorScope(char Both)
        : SavedSystem(Voltmere::SystemDecimalChar), SavedConversion(Voltmere::DecimalSeparator)
    {
        Voltmere::SetDecimalSeparator(Both);
    }
    ~TSeparatorScope()
    {
        Voltmere::SystemDecimalChar = SavedSystem;
        Voltmere::DecimalSeparator = SavedConversion;
    }
    TSeparatorScope(const TSeparatorScope&) = delete;
    TSeparatorScope& operator=(const TSeparatorScope&) = delete;

private:
    char SavedSystem;
    char SavedConversion;
};

// The failure text of a call, or "" when it succeeds.
template <typename F>
QString FailureOf(F&& Call)
{
    try {
        Call();
    } catch (const Voltmere::TFailure& Failure) {
        return QString::fromUtf8(Failure.what());
    }
    return {};
}
