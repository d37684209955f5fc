#pragma once
// What the window says of its fields when asked (a tooltip, What's This):
// what a field is for, its unit and the range a battery can have, the range
// read from the same tables the readers refuse a value by, so the help and
// the refusal never disagree. And the page of the user's guide that tells of
// each page of the window.

#include "Common/Text/Ranges.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Voltmere {

// "Current of the first test.\nIn A: currents from 0.000001 to 100000 A."
// A field that takes one of several kinds (a load in A or in W) lists each.
std::string FieldTip(std::string_view Purpose, std::span<const TQuantityKind> Kinds);
std::string FieldTip(std::string_view Purpose, std::initializer_list<TQuantityKind> Kinds);
// "Depth of discharge the runtime runs to.\nIn %: a depth of discharge is
// from 1 to 100 %." For a value with a range of its own.
std::string FieldTip(std::string_view Purpose, const TValueRange& Range);
// For a field of text with a form of its own: "…\nAs 25:100, 0:85: …".
std::string FieldTip(std::string_view Purpose, std::string_view Form);

// The tip of a workbench page's input field by the field's name ("EditI1"),
// the same name on every page where it means the same, or of the
// datasheet's columns ("DatasheetHours", "DatasheetCapacity"); empty for a
// name this table does not know.
std::string WorkbenchFieldTip(std::string_view Field);

// The guide's file for the window's page Index (0 the first page, "With
// 'C-ratings'", then the workbench's five): "two-ratings.md", "tests.md", …;
// the guide's contents, "index.md", for any other.
std::string_view GuidePageOf(int Index);

} // namespace Voltmere
