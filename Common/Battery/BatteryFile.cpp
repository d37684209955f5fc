/*
 * Turns the JSON text of a battery file into a TBatteryDocument and back, and moves a document's
 * contents to and from the texts the window's pages hold. Reading checks members by kind and
 * range, and keeps the JSON objects as read beside the texts taken from them. Writing merges the
 * current texts back into those kept objects, so members unknown to this code and the order of
 * members survive a round trip. TakePages therefore has to work on the document that was read, not
 * on a fresh one, or those members are lost. Paths travel in the pages: OpenPaths belongs after
 * PagesOf, and KeepPaths before TakePages.
 */
#include "Common/Battery/BatteryFile.h"

#include "Common/Text/Figures.h"
#include "Common/Text/Quantity.h"
#include "Platform/FloatText.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

namespace Voltmere {

namespace {

[[noreturn]] void FailAt(const TJson& Where, const std::string& Why)
{
    if (Where.Line == 0)
        throw TFailure(Why);
    throw TFailure("line " + std::to_string(Where.Line) + ", column " + std::to_string(Where.Column) + ": " + Why);
}

// A value as a message shows it: a number's digits, a string in quotes,
// otherwise its kind.
std::string Shown(const TJson& Value)
{
    if (Value.Kind() == TJsonKind::Number)
        return EchoText(Value.Text());
    if (Value.Kind() == TJsonKind::String)
        return DoubleQuoted(EchoText(Value.Text()));
    return KindName(Value);
}

// Where a member stands, for a message: "\"hours\" in row 3 of \"datasheet\"".
std::string Place(std::string_view Member, const std::string& Within)
{
    // Within is empty for members of the root object, which need no further place.
    return Within.empty() ? DoubleQuoted(Member) : DoubleQuoted(Member) + " in " + Within;
}

// Missing, null and "" all come back as the empty string. Callers cannot tell them apart, and
// TextJson later leaves all three out of the file.
std::string StringMember(const TJson& Object, std::string_view Name, const std::string& Within = {})
{
    const TJson* Value = Object.Find(Name);
    if (Value == nullptr || Value->IsNull())
        return {};
    if (Value->Kind() != TJsonKind::String)
        FailAt(*Value, Place(Name, Within) + " must be a string, not " + KindName(*Value));
    return Value->Text();
}

// A field's value: a number above zero, or a string holding the text as
// typed; missing or null is an empty field.
std::string ValueMember(const TJson& Object, std::string_view Name, const std::string& Within = {})
{
    const TJson* Value = Object.Find(Name);
    if (Value == nullptr || Value->IsNull())
        return {};
    // A string is taken as it stands, even when it is no quantity, so unfinished input such as
    // "12x" comes back to its field unchanged. The range check below is for bare numbers.
    if (Value->Kind() == TJsonKind::String)
        return Value->Text();
    if (Value->Kind() != TJsonKind::Number || !ReadQuantity(Value->Text()))
        FailAt(*Value, Place(Name, Within) + " must be a number above zero, not " + Shown(*Value));
    return Value->Text();
}

// A cell or field of the day's page: a number (its digits) or a string (the
// text as typed); missing or null is an empty one.
std::string CellMember(const TJson& Object, std::string_view Name, const std::string& Within)
{
    const TJson* Value = Object.Find(Name);
    if (Value == nullptr || Value->IsNull())
        return {};
    // Unlike ValueMember, this asks for no range: a bare 0 or -5 passes, as a number or as the
    // text of one.
    if (Value->Kind() != TJsonKind::String && Value->Kind() != TJsonKind::Number)
        FailAt(*Value, Place(Name, Within) + " must be a number or a string, not " + KindName(*Value));
    return Value->Text();
}

// The array of objects under Name (none when missing or null), each
// named "Item N of \"Name\"" in a message.
std::vector<const TJson*> Entries(const TJson& Root, std::string_view Name, std::string_view Item)
{
    // The pointers lead into Root's own array, so they hold only while Root is neither changed nor
    // moved from.
    std::vector<const TJson*> Found;
    const TJson* Array = Root.Find(Name);
    if (Array == nullptr || Array->IsNull())
        return Found;
    if (!Array->IsArray())
        FailAt(*Array, DoubleQuoted(Name) + " must be an array, not " + KindName(*Array));
    for (std::size_t I = 0; I < Array->Items().size(); ++I) {
        const TJson& Entry = Array->Items()[I];
        // A null element is refused here, although a null in place of the whole array counts as no
        // entries.
        if (!Entry.IsObject())
            FailAt(Entry, std::string(Item) + " " + std::to_string(I + 1) + " of " + DoubleQuoted(Name)
                              + " must be an object, not " + KindName(Entry));
        Found.push_back(&Entry);
    }
    return Found;
}

// Index counts from zero, the message from one: index 2 of "datasheet" with the item "row" gives:
// row 3 of "datasheet".
std::string EntryName(std::string_view Item, std::size_t Index, std::string_view Array)
{
    return std::string(Item) + " " + std::to_string(Index + 1) + " of " + DoubleQuoted(Array);
}

// Versions above BatteryVersion are accepted; WriteBatteryDocument then keeps the higher number. A
// value that is whole but not written in plain digits, such as 2.0 or 1e1, is refused.
std::int64_t VersionOf(const TJson& Root)
{
    const TJson* Version = Root.Find("version");
    if (Version == nullptr)
        FailAt(Root, "the battery file has no \"version\"");
    const std::string& Text = Version->Text();
    // Digits only: no sign, fraction or exponent, and few enough to count.
    const bool Whole = Version->Kind() == TJsonKind::Number && !Text.empty() && Text.size() <= 9
                       && std::all_of(Text.begin(), Text.end(), IsDigit) && Text != "0";
    if (!Whole)
        FailAt(*Version, "\"version\" must be a whole number from 1 up, not " + Shown(*Version));
    // At most nine digits get here, so the largest value is 999999999 and stoll cannot overflow.
    return std::stoll(Text);
}

// For members that are text by nature. An empty one becomes null, which Merged takes as "leave
// this member out". Digits stay a string, so a battery named "12" does not turn into a number as
// it would through FieldJson.
TJson TextJson(const std::string& Text)
{
    return Text.empty() ? TJson() : TJson::String(Text);
}

// The members of Source in their order, each known one given its value
// from Known (or left out when that is null), then the known members
// Source did not have, in Known's order.
TJson Merged(const TJson& Source, const std::vector<std::pair<std::string_view, TJson>>& Known)
{
    // For example, a Source of {x, hours, y} with Known holding hours as null and amperes as 5
    // gives {x, y, amperes}: x and y are copied, hours goes, and amperes is added at the end.
    TJson Out = TJson::Object();
    std::vector<bool> Placed(Known.size(), false);
    for (const TJsonMember& Member : Source.Members()) {
        const auto It = std::find_if(Known.begin(), Known.end(),
                                     [&](const auto& Entry) { return Entry.first == Member.Name; });
        if (It == Known.end()) {
            // A member this code does not know is copied whole, with everything nested in it.
            Out.Members().push_back(Member);
            continue;
        }
        // Marked even when the value is null and the member is dropped: the second loop is for
        // names that Source did not have.
        Placed[static_cast<std::size_t>(It - Known.begin())] = true;
        if (!It->second.IsNull())
            Out.Members().push_back({Member.Name, It->second});
    }
    for (std::size_t I = 0; I < Known.size(); ++I)
        if (!Placed[I] && !Known[I].second.IsNull())
            Out.Members().push_back({std::string(Known[I].first), Known[I].second});
    return Out;
}

TJson TestJson(const TTestEntry& Entry)
{
    return Merged(Entry.Source, {{"amperes", FieldJson(Entry.Texts.Amperes)}, {"hours", FieldJson(Entry.Texts.Hours)}});
}

TJson RatingJson(const TRatingEntry& Entry)
{
    return Merged(Entry.Source,
                  {{"hours", FieldJson(Entry.Texts.Hours)}, {"capacity", FieldJson(Entry.Texts.Capacity)}});
}

TJson LogJson(const TLogEntry& Entry)
{
    const TLogTexts& Log = Entry.Texts;
    // Stays null when there are no warnings, so the member is left out rather than written as an
    // empty array.
    TJson Warnings;
    if (!Log.Warnings.empty()) {
        Warnings = TJson::Array();
        for (const std::string& Warning : Log.Warnings)
            Warnings.Items().push_back(TJson::String(Warning));
    }
    // A Discharge of 0 is left out, since the reader takes 1 and up and the written text must read
    // back. "used" is written when it is false, or when the file already had the member; a used
    // log that did not mention it goes on saying nothing.
    return Merged(Entry.Source, {{"path", TextJson(Log.Path)},
                                 {"discharge", Log.Discharge > 0 ? FieldJson(std::to_string(Log.Discharge)) : TJson()},
                                 // A log is used unless it says otherwise.
                                 {"used", !Log.Used || Entry.Source.Find("used") ? TJson::Boolean(Log.Used) : TJson()},
                                 {"amperes", FieldJson(Log.Amperes)},
                                 {"hours", FieldJson(Log.Hours)},
                                 {"ampereHours", FieldJson(Log.AmpereHours)},
                                 {"wattHours", FieldJson(Log.WattHours)},
                                 {"endVolts", FieldJson(Log.EndVolts)},
                                 {"layout", TextJson(Log.Layout)},
                                 {"warnings", Warnings},
                                 {"leftOut", TextJson(Log.LeftOut)}});
}

TLogEntry ReadLogEntry(const TJson& Entry, const std::string& Within)
{
    TLogEntry Log;
    Log.Texts.Path = StringMember(Entry, "path", Within);
    if (const TJson* Discharge = Entry.Find("discharge"); Discharge != nullptr && !Discharge->IsNull()) {
        const std::string& Digits = Discharge->Text();
        std::size_t Number = 0;
        // from_chars stops at the first character that is not a digit, so End has to be compared
        // with the end of the text. "2.0" and "1e3" stop early and are refused, and a minus sign
        // fails at once because Number is unsigned.
        const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
        // The kind is tested as well because a string "2" would parse just like the number 2.
        // Values above 1000000 are refused too.
        if (Discharge->Kind() != TJsonKind::Number || Error != std::errc() || End != Digits.data() + Digits.size()
            || Number < 1 || Number > 1000000)
            FailAt(*Discharge, Place("discharge", Within) + " must be a whole number from 1, not " + Shown(*Discharge));
        Log.Texts.Discharge = Number;
    }
    if (const TJson* Used = Entry.Find("used"); Used != nullptr && !Used->IsNull()) {
        if (Used->Kind() != TJsonKind::True && Used->Kind() != TJsonKind::False)
            FailAt(*Used, Place("used", Within) + " must be true or false, not " + Shown(*Used));
        // Without the member, Used keeps the value a new TLogEntry starts with.
        Log.Texts.Used = Used->Kind() == TJsonKind::True;
    }
    Log.Texts.Amperes = ValueMember(Entry, "amperes", Within);
    Log.Texts.Hours = ValueMember(Entry, "hours", Within);
    Log.Texts.AmpereHours = ValueMember(Entry, "ampereHours", Within);
    Log.Texts.WattHours = ValueMember(Entry, "wattHours", Within);
    Log.Texts.EndVolts = ValueMember(Entry, "endVolts", Within);
    Log.Texts.Layout = StringMember(Entry, "layout", Within);
    Log.Texts.LeftOut = StringMember(Entry, "leftOut", Within);
    if (const TJson* Warnings = Entry.Find("warnings"); Warnings != nullptr && !Warnings->IsNull()) {
        if (!Warnings->IsArray())
            FailAt(*Warnings, Place("warnings", Within) + " must be an array, not " + KindName(*Warnings));
        for (const TJson& Warning : Warnings->Items()) {
            if (Warning.Kind() != TJsonKind::String)
                FailAt(Warning, "a warning in " + Within + " must be a string, not " + KindName(Warning));
            Log.Texts.Warnings.push_back(Warning.Text());
        }
    }
    // The whole object is kept, known members included, because Merged takes the order of the
    // members from it. Their old values do no harm: LogJson replaces or drops each of them.
    Log.Source = Entry;
    return Log;
}

// The day page's fields with their names in the file, n the typed one.
template <typename TTexts>
auto DayFields(TTexts& T)
{
    // One table serves both directions: ReadDay writes through the pointers, and DayJson reads
    // through them from a const page. The pointers lead into T, so the array must not outlive it.
    // The size has to match the list, since a larger one would leave null pointers at the end for
    // the loops to follow. "file" is not here because it is read and written as plain text, never
    // as a number.
    return std::array<std::pair<std::string_view, decltype(&T.Hours)>, 15>{{
        {"n", &T.TypedN},
        {"hours", &T.Hours},
        {"capacity", &T.Capacity},
        {"volts", &T.Volts},
        {"depth", &T.Depth},
        {"days", &T.Days},
        {"batteryC20", &T.BatteryC20},
        {"temperature", &T.Temperature},
        {"coefficient", &T.Coefficient},
        {"reference", &T.Reference},
        {"temperatureTable", &T.TemperatureTable},
        {"coefficientBand", &T.CoefficientBand},
        {"batteryVolts", &T.BatteryVolts},
        {"start", &T.Start},
        {"discharge", &T.Discharge},
    }};
}

// The same arrangement for one audit row. "name" is the one cell that holds plain text; ReadDay
// and DayJson both pick it out by its key and treat the rest as number or typed text.
// AuditRowsSaid also uses these names to tell known members from unknown ones.
template <typename TCells>
auto AuditFields(TCells& C)
{
    return std::array<std::pair<std::string_view, decltype(&C.Name)>, 6>{{
        {"name", &C.Name},
        {"load", &C.Load},
        {"hours", &C.Hours},
        {"start", &C.Start},
        {"on", &C.On},
        {"period", &C.Period},
    }};
}

// The caller has already set aside a missing or null profile, so whatever is not an object here is
// an error.
TDaySection ReadDay(const TJson& Profile)
{
    const std::string Within = DoubleQuoted("profile");
    if (!Profile.IsObject())
        FailAt(Profile, Within + " must be an object, not " + KindName(Profile));
    TDaySection Day;
    if (const TJson* Source = Profile.Find("source"); Source != nullptr && !Source->IsNull()) {
        // The match is exact, capitals included. Without a source, Logged keeps its starting
        // value.
        const bool Known
            = Source->Kind() == TJsonKind::String && (Source->Text() == "audit" || Source->Text() == "logged");
        if (!Known)
            FailAt(*Source, "\"source\" in " + Within + " must be \"audit\" or \"logged\", not " + Shown(*Source));
        Day.Texts.Logged = Source->Text() == "logged";
    }
    const std::vector<const TJson*> Rows = Entries(Profile, "audit", "load");
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const std::string Row = EntryName("load", I, "audit") + " in " + Within;
        TAuditCells Cells;
        // Cell points into Cells, which is why the row is filled completely before it is moved
        // into the page.
        for (const auto& [Name, Cell] : AuditFields(Cells))
            *Cell = Name == "name" ? StringMember(*Rows[I], Name, Row) : CellMember(*Rows[I], Name, Row);
        Day.Texts.Audit.push_back(std::move(Cells));
        // Grows in step with Texts.Audit: the row and its object share an index, and DayJson and
        // TakePages rely on that to bring them together again.
        Day.AuditSources.push_back(*Rows[I]);
    }
    Day.Texts.File = StringMember(Profile, "file", Within);
    for (const auto& [Name, Field] : DayFields(Day.Texts))
        *Field = CellMember(Profile, Name, Within);
    // Holds the audit array as well, but DayJson replaces that member with one built from the
    // rows, or drops it when there are none.
    Day.Source = Profile;
    return Day;
}

// The reverse of ReadDay. Gives null when there is nothing to say, and Merged in
// WriteBatteryDocument then leaves "profile" out.
TJson DayJson(const TDaySection& Day)
{
    const TDayPageTexts& T = Day.Texts;
    TJson Audit;
    if (!T.Audit.empty()) {
        Audit = TJson::Array();
        for (std::size_t I = 0; I < T.Audit.size(); ++I) {
            std::vector<std::pair<std::string_view, TJson>> Known;
            for (const auto& [Name, Cell] : AuditFields(T.Audit[I]))
                Known.emplace_back(Name, Name == "name" ? TextJson(*Cell) : FieldJson(*Cell));
            // A row past the end of AuditSources has no object of its own and is written from its
            // cells alone. Blank cells are left out, so a blank row in the middle is an object
            // without them and still holds its place.
            Audit.Items().push_back(Merged(I < Day.AuditSources.size() ? Day.AuditSources[I] : TJson(), Known));
        }
    }
    // The audit is the page's first source: said when it is in the file, or
    // when it is not the audit.
    std::vector<std::pair<std::string_view, TJson>> Known{
        {"source", T.Logged || Day.Source.Find("source") ? TJson::String(T.Logged ? "logged" : "audit") : TJson()},
        {"audit", Audit},
        {"file", TextJson(T.File)},
    };
    for (const auto& [Name, Field] : DayFields(T))
        Known.emplace_back(Name, FieldJson(*Field));
    // A day that did not come from a file has no object as its Source, so an empty one takes its
    // place.
    const TJson Out = Merged(Day.Source.IsObject() ? Day.Source : TJson::Object(), Known);
    return Out.Members().empty() ? TJson() : Out;
}

// An empty list gives null, so the member is left out. Otherwise each entry gives one object
// through Json, even a blank one: that keeps the entries after it in their places, and the reader
// accepts it.
template <typename TEntry>
TJson ArrayJson(const std::vector<TEntry>& Entries, TJson (*Json)(const TEntry&))
{
    if (Entries.empty())
        return {};
    TJson Array = TJson::Array();
    for (const TEntry& Entry : Entries)
        Array.Items().push_back(Json(Entry));
    return Array;
}

TJson LoadJson(const TBatteryDocument& Document)
{
    const TLoadTexts& Load = Document.Load;
    // A unit says something with a load, or when it is not the first one.
    TJson Unit;
    // Watts are written even with a blank load, or the choice would be lost on reopening. Amperes
    // are what a missing unit reads as, so "A" appears only beside a load, and an untouched page
    // adds no "atLoad" to the file.
    if (Load.Watts)
        Unit = TJson::String("W");
    else if (!IsBlank(Load.Load, CellSpaces))
        Unit = TJson::String("A");
    TJson Out = Merged(Document.LoadSource, {{"hours", FieldJson(Load.Hours)},
                                             {"capacity", FieldJson(Load.Capacity)},
                                             {"load", FieldJson(Load.Load)},
                                             {"unit", Unit},
                                             {"volts", FieldJson(Load.Volts)}});
    // An object with no members becomes null here, so the file does not gain an empty "atLoad".
    return Out.Members().empty() ? TJson() : Out;
}

TJson ReserveJson(const TBatteryDocument& Document)
{
    const TJson Out = Merged(Document.ReserveSource, {{"minutes", FieldJson(Document.Reserve.Minutes)},
                                                      {"c20", FieldJson(Document.Reserve.C20)}});
    return Out.Members().empty() ? TJson() : Out;
}

// A quantity's text as a JSON number with the same decimal digits: no
// spaces or "+", "." for ",", a 0 before a leading mark, no mark at the
// end, no leading zeros. Nothing if that does not give the same value.
std::optional<std::string> NumberOfQuantity(std::string_view Text)
{
    // For example, "+,50" gives an empty Whole and a Fraction of "50", and becomes 0.50. "007."
    // gives "007" and no Fraction, and becomes 7.
    const std::string_view Body = Trimmed(Text, FieldSpaces);
    std::size_t I = 0;
    if (I < Body.size() && Body[I] == '+')
        ++I;
    std::string Whole, Fraction;
    while (I < Body.size() && IsDigit(Body[I]))
        Whole += Body[I++];
    if (I < Body.size() && (Body[I] == '.' || Body[I] == ',')) {
        ++I;
        while (I < Body.size() && IsDigit(Body[I]))
            Fraction += Body[I++];
    }
    // JSON allows no leading zeros and wants a digit before the mark. An empty Whole and one of
    // zeros alone both find nothing here and become a single "0".
    const std::size_t Nonzero = Whole.find_first_not_of('0');
    Whole = Nonzero == std::string::npos ? "0" : Whole.substr(Nonzero);
    std::string Number = Whole;
    if (!Fraction.empty())
        Number += "." + Fraction;
    // Whatever follows the digits is added unchanged. An exponent passes this way, "1,5e3"
    // becoming 1.5e3, while other leftovers make the text fail the IsJsonNumber test below.
    Number += Body.substr(I);
    // The digits were put together by hand, so the result must also read to the same value as the
    // typed text. When it does not, FieldJson keeps the text as a string and no figure changes by
    // being saved.
    if (!IsJsonNumber(Number) || ReadQuantity(Number) != ReadQuantity(Text))
        return std::nullopt;
    return Number;
}

// The figures of a kept model: each a number in its range, the value its
// digits read to exactly (they are the shortest that do).
struct TModelFigure {
    std::string_view Name;
    long double Lowest, Highest; // open ends: above Lowest, below Highest
    std::string_view Range;      // as a message says it
};

// Unlike the fields of a page, a figure may not be missing or null: a model is complete or the
// file is refused.
long double FigureMember(const TJson& Object, const TModelFigure& Figure, const std::string& Within)
{
    const TJson* Value = Object.Find(Figure.Name);
    if (Value == nullptr || Value->IsNull())
        FailAt(Object, Within + " has no " + DoubleQuoted(Figure.Name));
    TFloatText Read;
    // The comparisons are negated rather than turned round so that a NaN, for which both are
    // false, would be refused too. Both ends are open: a "c" of exactly 0 or 1 fails.
    if (Value->Kind() != TJsonKind::Number || !TryTextToFloat(Value->Text(), '.', Read) || !(Read.Value > Figure.Lowest)
        || !(Read.Value < Figure.Highest))
        FailAt(*Value, Place(Figure.Name, Within) + " must be a number " + std::string(Figure.Range) + ", not "
                           + Shown(*Value));
    return Read.Value;
}

// As an upper end under a strict comparison, this lets every finite value pass and refuses
// infinity itself.
constexpr long double Endless = std::numeric_limits<long double>::infinity();
// ReadModels takes these by index and fills TKinetic by position, so the order here, the order
// there and the names in ModelsJson have to change together.
constexpr std::array<TModelFigure, 3> KineticFigures{{
    {"qmax", 0, Endless, "above zero"},
    {"c", 0, 1, "between 0 and 1"},
    {"k", 0, Endless, "above zero"},
}};
// Tied by index to TCeiling in the same way.
constexpr std::array<TModelFigure, 3> CeilingFigures{{
    {"cm", 0, Endless, "above zero"},
    {"i0", 0, Endless, "above zero"},
    {"n", 0, Endless, "above zero"},
}};

// The object under Name in Models, or nothing when it is missing or null.
const TJson* ModelObject(const TJson& Models, std::string_view Name)
{
    const TJson* Model = Models.Find(Name);
    if (Model == nullptr || Model->IsNull())
        return nullptr;
    if (!Model->IsObject())
        FailAt(*Model, Place(Name, DoubleQuoted("models")) + " must be an object, not " + KindName(*Model));
    return Model;
}

// The two models stand alone: a file may hold either, both or none. Members of "models" other than
// these two are not checked, and survive through ModelsSource.
TKeptModels ReadModels(const TJson& Models)
{
    if (!Models.IsObject())
        FailAt(Models, "\"models\" must be an object, not " + KindName(Models));
    TKeptModels Kept;
    if (const TJson* Kinetic = ModelObject(Models, "kinetic")) {
        const std::string Within = DoubleQuoted("kinetic") + " in " + DoubleQuoted("models");
        // Values in braces are evaluated from left to right, so with several bad figures the
        // message names the first in this order.
        Kept.Kinetic = TKinetic{FigureMember(*Kinetic, KineticFigures[0], Within),
                                FigureMember(*Kinetic, KineticFigures[1], Within),
                                FigureMember(*Kinetic, KineticFigures[2], Within)};
    }
    if (const TJson* Ceiling = ModelObject(Models, "ceiling")) {
        const std::string Within = DoubleQuoted("ceiling") + " in " + DoubleQuoted("models");
        Kept.Ceiling = TCeiling{FigureMember(*Ceiling, CeilingFigures[0], Within),
                                FigureMember(*Ceiling, CeilingFigures[1], Within),
                                FigureMember(*Ceiling, CeilingFigures[2], Within)};
    }
    return Kept;
}

// The shortest digits that read back to the same long double, so a kept model does not drift
// through repeated saves.
TJson FigureJson(long double Value)
{
    return TJson::Number(ShortestText(Value));
}

TJson ModelsJson(const TBatteryDocument& D)
{
    // The objects as read, wanted for the members in them that this code does not know. Either may
    // be absent, when the model was made after the file was opened.
    const TJson* OldKinetic = D.ModelsSource.IsObject() ? D.ModelsSource.Find("kinetic") : nullptr;
    const TJson* OldCeiling = D.ModelsSource.IsObject() ? D.ModelsSource.Find("ceiling") : nullptr;
    TJson Kinetic, Ceiling;
    // Without a model now, Kinetic stays null and Merged removes the old "kinetic" whole, unknown
    // members included. Ceiling goes the same way.
    if (const std::optional<TKinetic>& M = D.Models.Kinetic)
        Kinetic = Merged(OldKinetic != nullptr && OldKinetic->IsObject() ? *OldKinetic : TJson::Object(),
                         {{"qmax", FigureJson(M->MaxAh)}, {"c", FigureJson(M->C)}, {"k", FigureJson(M->K)}});
    if (const std::optional<TCeiling>& M = D.Models.Ceiling)
        Ceiling = Merged(OldCeiling != nullptr && OldCeiling->IsObject() ? *OldCeiling : TJson::Object(),
                         {{"cm", FigureJson(M->MaxAh)}, {"i0", FigureJson(M->KneeAmperes)}, {"n", FigureJson(M->N)}});
    const TJson Out = Merged(D.ModelsSource.IsObject() ? D.ModelsSource : TJson::Object(),
                             {{"kinetic", Kinetic}, {"ceiling", Ceiling}});
    return Out.Members().empty() ? TJson() : Out;
}

} // namespace

// The one rule for what a typed field becomes: blank gives null and is left out, a quantity
// becomes a JSON number, and other text stays a string as typed. So "2,5" is saved as 2.5, while
// "about 3" is saved in quotes and returns to its field for the user to finish.
TJson FieldJson(std::string_view Text)
{
    if (IsBlank(Text, CellSpaces))
        return {};
    if (ReadQuantity(Text))
        if (std::optional<std::string> Number = NumberOfQuantity(Text))
            return TJson::Number(std::move(*Number));
    return TJson::String(std::string(Text));
}

// Does not look at the kind. For what FieldJson makes, the result is the number's digits or the
// typed text, and null gives back the empty field.
std::string FieldText(const TJson& Value)
{
    return Value.IsNull() ? std::string() : Value.Text();
}

TBatteryDocument ReadBatteryDocument(std::string_view Text)
{
    // Checked before parsing, so an oversized file is refused at no cost and with a message about
    // battery files. The same bound goes to the parser; its other limits keep their defaults.
    if (Text.size() > MaxBatteryFileBytes)
        throw TFailure(std::string("larger than 4 MiB, more than a battery file holds"));
    TJsonLimits Limits;
    Limits.MaxBytes = MaxBatteryFileBytes;
    TJson Root = ReadJson(Text, Limits);

    // What kind of file this is, before anything else is asked of it.
    if (!Root.IsObject())
        FailAt(Root, "not a battery file: it holds " + KindName(Root) + ", not an object");
    const TJson* Format = Root.Find("format");
    if (Format == nullptr)
        FailAt(Root, "not a battery file: it has no \"format\"");
    if (Format->Kind() != TJsonKind::String || Format->Text() != BatteryFormat)
        FailAt(*Format, "not a battery file: \"format\" is " + Shown(*Format) + ", not " + DoubleQuoted(BatteryFormat));

    // Filled locally and returned at the end, so a bad member anywhere throws and leaves the
    // caller no half-read document.
    TBatteryDocument D;
    D.Version = VersionOf(Root);
    D.Name = StringMember(Root, "name");
    D.Notes = StringMember(Root, "notes");
    D.Chemistry = StringMember(Root, "chemistry");
    D.NominalVolts = ValueMember(Root, "nominalVolts");
    D.Law = StringMember(Root, "law");

    const std::vector<const TJson*> Tests = Entries(Root, "tests", "test");
    for (std::size_t I = 0; I < Tests.size(); ++I) {
        const std::string Within = EntryName("test", I, "tests");
        // Each entry keeps its texts together with a copy of its object. The copy is needed
        // because the pointers in Tests lead into Root, which is moved away at the end.
        D.Tests.push_back({{ValueMember(*Tests[I], "amperes", Within), ValueMember(*Tests[I], "hours", Within)},
                           *Tests[I]});
    }
    const std::vector<const TJson*> Rows = Entries(Root, "datasheet", "row");
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const std::string Within = EntryName("row", I, "datasheet");
        D.Datasheet.push_back(
            {{ValueMember(*Rows[I], "hours", Within), ValueMember(*Rows[I], "capacity", Within)}, *Rows[I]});
    }
    D.Exponent = ValueMember(Root, "exponent");
    // A null "reserve" reads as a missing one, and the same holds for "atLoad", "profile" and
    // "models" below.
    if (const TJson* Reserve = Root.Find("reserve"); Reserve != nullptr && !Reserve->IsNull()) {
        if (!Reserve->IsObject())
            FailAt(*Reserve, "\"reserve\" must be an object, not " + KindName(*Reserve));
        const std::string Within = DoubleQuoted("reserve");
        D.Reserve.Minutes = ValueMember(*Reserve, "minutes", Within);
        D.Reserve.C20 = ValueMember(*Reserve, "c20", Within);
        D.ReserveSource = *Reserve;
    }

    if (const TJson* Load = Root.Find("atLoad"); Load != nullptr && !Load->IsNull()) {
        if (!Load->IsObject())
            FailAt(*Load, "\"atLoad\" must be an object, not " + KindName(*Load));
        const std::string Within = DoubleQuoted("atLoad");
        D.Load.Hours = ValueMember(*Load, "hours", Within);
        D.Load.Capacity = ValueMember(*Load, "capacity", Within);
        D.Load.Load = ValueMember(*Load, "load", Within);
        D.Load.Volts = ValueMember(*Load, "volts", Within);
        if (const TJson* Unit = Load->Find("unit"); Unit != nullptr && !Unit->IsNull()) {
            // Exact match: a lowercase "w" is refused. With no unit, Watts keeps its starting
            // value.
            const bool Known = Unit->Kind() == TJsonKind::String && (Unit->Text() == "A" || Unit->Text() == "W");
            if (!Known)
                FailAt(*Unit, "\"unit\" in \"atLoad\" must be \"A\" or \"W\", not " + Shown(*Unit));
            D.Load.Watts = Unit->Text() == "W";
        }
        D.LoadSource = *Load;
    }
    const std::vector<const TJson*> Logs = Entries(Root, "logs", "log");
    for (std::size_t I = 0; I < Logs.size(); ++I)
        D.Logs.push_back(ReadLogEntry(*Logs[I], EntryName("log", I, "logs")));
    D.LogsEndVoltage = ValueMember(Root, "logsEndVoltage");
    D.LogsColumns = StringMember(Root, "logsColumns");
    if (const TJson* Profile = Root.Find("profile"); Profile != nullptr && !Profile->IsNull())
        D.Day = ReadDay(*Profile);
    if (const TJson* Models = Root.Find("models"); Models != nullptr && !Models->IsNull()) {
        D.Models = ReadModels(*Models);
        D.ModelsSource = *Models;
    }
    // Has to come last: Tests, Rows, Logs and the pointers from Find all lead into Root.
    D.Source = std::move(Root);
    return D;
}

// Builds the text in memory and proves that it can be read before returning it. Nothing is written
// to disk here.
std::string WriteBatteryDocument(const TBatteryDocument& D)
{
    // The order of this list counts only for members that Source lacks. "format" stands first so
    // that a new file shows it within the few bytes LooksLikeBattery sees. The version is raised
    // to BatteryVersion for an older file, but a higher one is not lowered.
    const TJson Root = Merged(D.Source, {
        {"format", TJson::String(std::string(BatteryFormat))},
        {"version", TJson::Number(std::to_string(std::max(D.Version, BatteryVersion)))},
        {"name", TextJson(D.Name)},
        {"notes", TextJson(D.Notes)},
        {"nominalVolts", FieldJson(D.NominalVolts)},
        {"chemistry", TextJson(D.Chemistry)},
        {"law", TextJson(D.Law)},
        {"tests", ArrayJson(D.Tests, TestJson)},
        {"datasheet", ArrayJson(D.Datasheet, RatingJson)},
        {"exponent", FieldJson(D.Exponent)},
        {"reserve", ReserveJson(D)},
        {"atLoad", LoadJson(D)},
        {"logs", ArrayJson(D.Logs, LogJson)},
        {"logsEndVoltage", FieldJson(D.LogsEndVoltage)},
        {"logsColumns", TextJson(D.LogsColumns)},
        {"profile", DayJson(D.Day)},
        {"models", ModelsJson(D)},
    });
    std::string Text = WriteJson(Root);
    // What is saved must open again: a file too large or too deep for the
    // reader is refused here, before it replaces anything.
    if (Text.size() > MaxBatteryFileBytes)
        throw TFailure(std::string("the battery file would be larger than 4 MiB, more than a battery file holds"));
    try {
        // Only whether this throws matters; the document it gives is dropped. It catches values
        // that are written without a check, for example a kinetic "c" of exactly 1, which
        // ModelsJson would write and FigureMember refuses.
        ReadBatteryDocument(Text);
    } catch (const TFailure& Failure) {
        throw TFailure(std::string("the battery file would not read back: ") + Failure.what());
    }
    return Text;
}

// ---- What the window's pages hold ---------------------------------------------------

TLawChoice LawChoiceOf(std::string_view Law)
{
    // Exact matches only. A name not listed becomes Other, and TakePages then leaves D.Law alone,
    // so a law this code does not know is not lost on saving.
    if (Law.empty())
        return TLawChoice::None;
    if (Law == LawTests)
        return TLawChoice::Tests;
    if (Law == LawDatasheet)
        return TLawChoice::Datasheet;
    if (Law == LawExponent)
        return TLawChoice::Exponent;
    if (Law == LawLogs)
        return TLawChoice::Logs;
    if (Law == LawReserve)
        return TLawChoice::Reserve;
    return TLawChoice::Other;
}

TBatteryPages PagesOf(const TBatteryDocument& D)
{
    TBatteryPages Pages;
    Pages.Name = D.Name;
    Pages.Notes = D.Notes;
    Pages.NominalVolts = D.NominalVolts;
    Pages.Chemistry = D.Chemistry;
    // Pages.Tests has its slots from the start and is not grown here. Tests beyond them are not
    // shown, but they stay in the document, and TakePages does not remove them.
    for (std::size_t I = 0; I < Pages.Tests.size() && I < D.Tests.size(); ++I)
        Pages.Tests[I] = D.Tests[I].Texts;
    for (const TRatingEntry& Row : D.Datasheet)
        Pages.Datasheet.push_back(Row.Texts);
    Pages.TypedN = D.Exponent;
    Pages.Reserve = D.Reserve;
    Pages.Load = D.Load;
    // Paths are copied as the file keeps them, possibly relative. OpenPaths makes them usable.
    for (const TLogEntry& Log : D.Logs)
        Pages.Logs.Logs.push_back(Log.Texts);
    Pages.Logs.EndVoltage = D.LogsEndVoltage;
    Pages.Logs.Columns = D.LogsColumns;
    Pages.Day = D.Day.Texts;
    Pages.Law = LawChoiceOf(D.Law);
    return Pages;
}

std::string KeptLogPath(std::string_view Folder, std::string_view Log)
{
    namespace fs = std::filesystem;
    // Works on the text of the paths alone, without touching the disk, so neither needs to exist
    // and links are not followed.
    const fs::path Base = fs::path(Folder).lexically_normal();
    const fs::path Path = fs::path(Log).lexically_normal();
    const fs::path Relative = Path.lexically_relative(Base);
    // Up and out of the folder, or on another root: the path as given.
    if (Relative.empty() || *Relative.begin() == "..")
        return std::string(Log);
    // Forward slashes on every platform, so a file saved on Windows can be opened elsewhere.
    return Relative.generic_string();
}

// Undoes KeptLogPath: with the folder /data/van, logs/a.csv becomes /data/van/logs/a.csv. Because
// Folder is where the file is now, logs moved along with it are still found.
std::string LogPathOf(std::string_view Folder, std::string_view Kept)
{
    namespace fs = std::filesystem;
    const fs::path Path(Kept);
    if (Path.is_absolute())
        return std::string(Kept);
    return (fs::path(Folder) / Path).lexically_normal().generic_string();
}

// Changes the pages in place, so pages that stay in use afterwards need OpenPaths again, or a copy
// should be passed instead.
void KeepPaths(TBatteryPages& Pages, std::string_view Folder)
{
    for (TLogTexts& Log : Pages.Logs.Logs)
        if (!Log.Path.empty())
            Log.Path = KeptLogPath(Folder, Log.Path);
    if (!Pages.Day.File.empty())
        Pages.Day.File = KeptLogPath(Folder, Pages.Day.File);
}

void OpenPaths(TBatteryPages& Pages, std::string_view Folder)
{
    // An empty path has to stay empty: joined to the folder it would become the folder itself, and
    // a log without a file would seem to have one.
    for (TLogTexts& Log : Pages.Logs.Logs)
        if (!Log.Path.empty())
            Log.Path = LogPathOf(Folder, Log.Path);
    if (!Pages.Day.File.empty())
        Pages.Day.File = LogPathOf(Folder, Pages.Day.File);
}

namespace {

// An entry that says nothing: its fields blank, no member this version
// does not know.
template <typename TEntry>
bool SaysNothing(const TEntry& Entry, std::initializer_list<const std::string*> Texts,
                 std::initializer_list<std::string_view> Known)
{
    for (const std::string* Text : Texts)
        if (!IsBlank(*Text, CellSpaces))
            return false;
    // A member this code does not know counts as content, so an entry with blank fields is kept
    // for its sake.
    for (const TJsonMember& Member : Entry.Source.Members())
        if (std::find(Known.begin(), Known.end(), Member.Name) == Known.end())
            return false;
    return true;
}

// The names have to match those TestJson writes. A name missing from this list would look unknown,
// and a blank entry read with that member would not be dropped.
bool SaysNothing(const TTestEntry& Entry)
{
    return SaysNothing(Entry, {&Entry.Texts.Amperes, &Entry.Texts.Hours}, {"amperes", "hours"});
}

bool SaysNothing(const TRatingEntry& Entry)
{
    return SaysNothing(Entry, {&Entry.Texts.Hours, &Entry.Texts.Capacity}, {"hours", "capacity"});
}

// Cuts from the end only. A blank entry between two filled ones keeps its place, since pages and
// document are matched by index: filled, blank, filled stays at three, and filled, blank, blank
// goes down to one.
template <typename TEntry>
void DropEmptyEnd(std::vector<TEntry>& Entries)
{
    while (!Entries.empty() && SaysNothing(Entries.back()))
        Entries.pop_back();
}

bool IsEmptyRow(const TAuditCells& Cells)
{
    for (const auto& [Name, Cell] : AuditFields(Cells))
        if (!IsBlank(*Cell, CellSpaces))
            return false;
    return true;
}

// The audit's rows up to the last that holds something, or whose object
// holds members this version does not know.
std::size_t AuditRowsSaid(const std::vector<TAuditCells>& Rows, const std::vector<TJson>& Sources = {})
{
    std::size_t Count = Rows.size();
    const auto KeepsMembers = [&](std::size_t I) {
        // Rows may outnumber Sources, and callers that have only pages pass none at all. Such rows
        // are judged by their cells alone.
        if (I >= Sources.size())
            return false;
        for (const TJsonMember& Member : Sources[I].Members()) {
            const auto Fields = AuditFields(Rows[I]);
            if (std::none_of(Fields.begin(), Fields.end(), [&](const auto& F) { return F.first == Member.Name; }))
                return true;
        }
        return false;
    };
    // Stops at the first row from the end that is worth keeping, so blank rows before it are
    // counted: filled, blank, filled, blank gives 3.
    while (Count > 0 && IsEmptyRow(Rows[Count - 1]) && !KeepsMembers(Count - 1))
        --Count;
    return Count;
}

} // namespace

// Puts the pages' texts into the document and leaves every Source as it is, for Merged to use on
// writing. Paths are taken as they stand, so KeepPaths has to run first if they are to be relative
// in the file. D.Version and D.Models are not touched.
void TakePages(TBatteryDocument& D, const TBatteryPages& Pages)
{
    D.Name = Pages.Name;
    D.Notes = Pages.Notes;
    D.NominalVolts = Pages.NominalVolts;
    D.Chemistry = Pages.Chemistry;

    // Grows but does not shrink: with more tests in the document than slots on the page, the extra
    // ones are kept.
    if (D.Tests.size() < Pages.Tests.size())
        D.Tests.resize(Pages.Tests.size());
    for (std::size_t I = 0; I < Pages.Tests.size(); ++I)
        D.Tests[I].Texts = Pages.Tests[I];
    DropEmptyEnd(D.Tests);

    // Here the page holds all the rows, so its count decides. Rows cut off at the end take their
    // objects along, and added ones start with an empty Source.
    D.Datasheet.resize(Pages.Datasheet.size());
    for (std::size_t I = 0; I < Pages.Datasheet.size(); ++I)
        D.Datasheet[I].Texts = Pages.Datasheet[I];
    DropEmptyEnd(D.Datasheet);

    D.Exponent = Pages.TypedN;
    D.Reserve = Pages.Reserve;
    D.Load = Pages.Load;
    // A log keeps the members it did not know by its place.
    D.Logs.resize(Pages.Logs.Logs.size());
    for (std::size_t I = 0; I < Pages.Logs.Logs.size(); ++I)
        D.Logs[I].Texts = Pages.Logs.Logs[I];
    D.LogsEndVoltage = Pages.Logs.EndVoltage;
    D.LogsColumns = Pages.Logs.Columns;
    // An audit row keeps the members it did not know by its place.
    D.Day.Texts = Pages.Day;
    // Brought to the length of the audit first, so that each row is judged with its own object.
    // Both are then cut to the same count, which keeps the shared index DayJson depends on.
    D.Day.AuditSources.resize(D.Day.Texts.Audit.size());
    const std::size_t Rows = AuditRowsSaid(D.Day.Texts.Audit, D.Day.AuditSources);
    D.Day.Texts.Audit.resize(Rows);
    D.Day.AuditSources.resize(Rows);
    switch (Pages.Law) {
    case TLawChoice::None: D.Law.clear(); break;
    case TLawChoice::Tests: D.Law = LawTests; break;
    case TLawChoice::Datasheet: D.Law = LawDatasheet; break;
    case TLawChoice::Exponent: D.Law = LawExponent; break;
    case TLawChoice::Logs: D.Law = LawLogs; break;
    case TLawChoice::Reserve: D.Law = LawReserve; break;
    case TLawChoice::Other: break; // the name read stays
    }
}

namespace {

// The datasheet's rows up to the last that holds something.
std::size_t RowsSaid(const std::vector<TRatingTexts>& Rows)
{
    // A row with either cell filled ends the count, and blank rows before it are included.
    std::size_t Count = Rows.size();
    while (Count > 0 && IsBlank(Rows[Count - 1].Hours, CellSpaces) && IsBlank(Rows[Count - 1].Capacity, CellSpaces))
        --Count;
    return Count;
}

} // namespace

// Compares texts, not values: "2.5" and "2,5" count as different. Blank rows at the end of the
// datasheet and the audit are left out, because the window may hold spare ones that say nothing.
bool SamePages(const TBatteryPages& A, const TBatteryPages& B)
{
    if (A.Name != B.Name || A.Notes != B.Notes || A.NominalVolts != B.NominalVolts || A.Chemistry != B.Chemistry
        || A.Tests != B.Tests || !(A.Reserve == B.Reserve) || A.TypedN != B.TypedN || !(A.Load == B.Load) || !(A.Logs == B.Logs) || A.Law != B.Law)
        return false;
    const std::size_t Rows = RowsSaid(A.Datasheet);
    if (Rows != RowsSaid(B.Datasheet))
        return false;
    for (std::size_t I = 0; I < Rows; ++I)
        if (A.Datasheet[I].Hours != B.Datasheet[I].Hours || A.Datasheet[I].Capacity != B.Datasheet[I].Capacity)
            return false;
    // Copies, since the audits are cut before comparing and the pages passed in must stay as they
    // are.
    TDayPageTexts DayA = A.Day, DayB = B.Day;
    DayA.Audit.resize(AuditRowsSaid(DayA.Audit));
    DayB.Audit.resize(AuditRowsSaid(DayB.Audit));
    return DayA == DayB;
}

// A quick look at the start of a file, without parsing it. A yes does not promise that
// ReadBatteryDocument will accept the text, and a file whose "format" stands beyond
// BatteryHeadBytes gets a no.
bool LooksLikeBattery(std::string_view Head)
{
    // substr stops at the end of a shorter text, so small files and an empty one need no case of
    // their own.
    Head = Head.substr(0, BatteryHeadBytes);
    constexpr std::string_view Bom = "\xEF\xBB\xBF", Blanks = " \t\r\n";
    // A UTF-8 byte order mark may stand before the brace.
    if (Head.substr(0, Bom.size()) == Bom)
        Head.remove_prefix(Bom.size());
    const auto SkipBlanks = [&Blanks](std::string_view Text) {
        const std::size_t At = Text.find_first_not_of(Blanks);
        return At == std::string_view::npos ? std::string_view() : Text.substr(At);
    };
    Head = SkipBlanks(Head);
    if (Head.empty() || Head.front() != '{')
        return false;
    constexpr std::string_view Member = "\"format\"";
    const std::string Value = DoubleQuoted(BatteryFormat);
    // Searches on after a miss, since the word may first turn up as a value: in {"name": "format",
    // "format": ...} the first hit is followed by a comma, not a colon, and is passed over.
    for (std::size_t At = Head.find(Member); At != std::string_view::npos; At = Head.find(Member, At + 1)) {
        std::string_view After = SkipBlanks(Head.substr(At + Member.size()));
        if (After.empty() || After.front() != ':')
            continue;
        After = SkipBlanks(After.substr(1));
        // Value includes both quotes, so a longer format name that merely begins the same way does
        // not match.
        if (After.substr(0, Value.size()) == Value)
            return true;
    }
    return false;
}

// Copies what reading the logs produced into the saved pages, so that those figures alone do not
// make SamePages report a change.
void TakeReadResults(TBatteryPages& Saved, const TBatteryPages& Now)
{
    const TLogsTexts& From = Now.Logs;
    TLogsTexts& To = Saved.Logs;
    // With a different number of logs, end voltage or columns, the user has changed something.
    // Saved stays as it is, and the difference goes on counting as unsaved.
    if (From.Logs.size() != To.Logs.size() || From.EndVoltage != To.EndVoltage || From.Columns != To.Columns)
        return;
    for (std::size_t I = 0; I < To.Logs.size(); ++I) {
        const TLogTexts& Read = From.Logs[I];
        TLogTexts& Kept = To.Logs[I];
        // Path, Discharge and Used are compared because they are choices. When they agree, the
        // rest of the entry is taken over: figures, layout, warnings and the reason for leaving it
        // out. A log that differs is skipped without holding back the others.
        if (Read.Path == Kept.Path && Read.Discharge == Kept.Discharge && Read.Used == Kept.Used)
            Kept = Read;
    }
}

// For pages with no saved state to compare with. Only texts, rows and logs count: a law, a unit or
// a day source chosen on otherwise blank pages is not input.
bool PagesHoldInput(const TBatteryPages& Pages)
{
    const auto Said = [](std::string_view Text) { return !IsBlank(Text, CellSpaces); };
    for (const std::string* Text : {&Pages.Name, &Pages.Notes, &Pages.NominalVolts, &Pages.Chemistry, &Pages.TypedN,
                                    &Pages.Load.Hours, &Pages.Load.Capacity, &Pages.Load.Load, &Pages.Load.Volts,
                                    &Pages.Logs.EndVoltage, &Pages.Logs.Columns, &Pages.Day.File,
                                    &Pages.Reserve.Minutes, &Pages.Reserve.C20})
        if (Said(*Text))
            return true;
    for (const TTestTexts& Test : Pages.Tests)
        if (Said(Test.Amperes) || Said(Test.Hours))
            return true;
    // Any log counts, even one without a path, while blank datasheet and audit rows do not.
    if (RowsSaid(Pages.Datasheet) > 0 || !Pages.Logs.Logs.empty() || AuditRowsSaid(Pages.Day.Audit) > 0)
        return true;
    const TDayPageTexts& Day = Pages.Day;
    // The same fields as in DayFields. One added there has to be added here as well, or typing in
    // it alone would not count as input.
    for (const std::string* Text : {&Day.TypedN, &Day.Hours, &Day.Capacity, &Day.Volts, &Day.Depth, &Day.Days,
                                    &Day.BatteryC20, &Day.Temperature, &Day.Coefficient, &Day.Reference,
                                    &Day.TemperatureTable, &Day.CoefficientBand, &Day.BatteryVolts,
                                    &Day.Start, &Day.Discharge})
        if (Said(*Text))
            return true;
    return false;
}

// Saved is null when there is no saved state, and then anything entered at all is unsaved.
// Otherwise any difference counts, including a field that was emptied.
bool PagesUnsaved(const TBatteryPages& Now, const TBatteryPages* Saved)
{
    return Saved != nullptr ? !SamePages(Now, *Saved) : PagesHoldInput(Now);
}

} // namespace Voltmere
