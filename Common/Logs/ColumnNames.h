#pragma once
// The names loggers, cyclers, battery testers and electronic loads give
// their columns, as data: a new instrument's header is a row here, not a
// branch in the reader. LogLayout.cpp folds a header's name ("DChg. Cap.",
// "Test_Time(s)", "~Time[h]") and looks it up here, after taking off a unit
// written in brackets, after a "/" or as the last word.

#include <span>
#include <string_view>

#include "Common/Logs/LogLayout.h"

namespace Voltmere {

struct TColumnName {
    // Folded: lower case ASCII and accented letters, every run of other
    // characters a single space ("step type", "kapazität", "amp hr").
    std::string_view Name;
    TQuantity Quantity;
    // A better claim on the quantity (3: a test's total time, a discharge's
    // own counter; 2: the plain name; 1: a weaker one, as a date beside a
    // test time). 0 marks a column to leave alone whatever its unit says;
    // 0 with a quantity, the weakest claim of all, taken only where no
    // other column claims the quantity (a step's own time: a file with no
    // other time restarts it with each step, which the reader reads on).
    int Score;
    // The unit the name itself carries ("amp hr", "voltage volt"), as
    // LogLayout's units spell it; empty where the header or the quantity says.
    std::string_view Unit = {};
    // How the column's cells say a step; for step columns only.
    TStepCodes Codes = TStepCodes::Words;
    // A current whose name says that what is drawn is positive.
    bool DrawnPositive = false;
};

// Every name, a family of instruments or a language at a time.
std::span<const TColumnName> ColumnNames();

// The entry of a folded name, or nullptr.
const TColumnName* FindColumnName(std::string_view Folded);

} // namespace Voltmere
