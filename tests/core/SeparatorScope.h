#pragma once
// Sets the two decimal separators for one test and restores them after: the
// one the number text routines write (SystemDecimalChar) and the one the
// float conversion expects (DecimalSeparator). Start-up sets both from the
// locale; tests choose them.

#include "Common/NumberText.h"
#include "Platform/FloatText.h"

class TSeparatorScope {
public:
    explicit TSeparatorScope(char System, char Conversion)
        : SavedSystem(Voltmere::SystemDecimalChar), SavedConversion(Voltmere::DecimalSeparator)
    {
        Voltmere::SystemDecimalChar = System;
        Voltmere::DecimalSeparator = Conversion;
    }
    explicit TSeparatorScope(char Both) : TSeparatorScope(Both, Both) {}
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
