#include "Common/Logs/SampleReader.h"

#include "Common/Text/Quantity.h"
#include "Platform/Characters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Voltmere {

namespace {

// A cell's value, in its quantity's own unit, into its place in the sample
// (the time, which needs the clock's rules, has its own).
inline void StoreValue(TSample& S, TQuantity Q, double Value)
{
    switch (Q) {
    case TQuantity::Voltage: S.Volts = Value; break;
    case TQuantity::Current: S.Amperes = Value; break;
    case TQuantity::Power: S.Watts = Value; break;
    case TQuantity::Charge: S.AmpHours = Value; break;
    case TQuantity::Energy: S.WattHours = Value; break;
    case TQuantity::Temperature: S.Celsius = Value; break;
    case TQuantity::Charger: S.ChargerAmperes = Value; break;
    case TQuantity::Load: S.LoadAmperes = Value; break;
    default: break;
    }
}

// A current below this, either way, is a logger's zero: it says nothing
// of the direction a file writes a discharge in.
constexpr double ZeroAmperes = 0.005;

// A step's number beyond this is no cycler's.
constexpr double MaxStepNumber = 1e15;

bool Contains(std::string_view Text, std::string_view Part)
{
    return Text.find(Part) != std::string_view::npos;
}

std::string TimeShown(double Seconds)
{
    return QuantityText(Seconds, 3) + " s";
}

} // namespace

TStep StepOf(std::string_view Text)
{
    const std::string Lower = AsciiLowered(Trimmed(Text, CellSpaces));
    // A state's letter or a status's code, whole: "D", "CHA", "PAU".
    struct TCode {
        std::string_view Code;
        TStep Step;
    };
    static constexpr TCode Codes[] = {{"c", TStep::Charge},   {"d", TStep::Discharge}, {"r", TStep::Rest},
                                      {"cha", TStep::Charge}, {"dch", TStep::Discharge}, {"pau", TStep::Rest}};
    for (const TCode& Code : Codes)
        if (Lower == Code.Code)
            return Code.Step;
    // Words, a discharge's first: "décharge" holds "charge", "Entladen" "laden".
    for (const std::string_view Word : {"dchg", "dis", "dsg", "dch", "d\xc3\xa9" "charge", "d\xe9" "charge", "decharge",
                                        "descarga", "entlad", "ontlad"})
        if (Contains(Lower, Word))
            return TStep::Discharge;
    for (const std::string_view Word : {"chg", "charg", "carga", "lad"})
        if (Contains(Lower, Word))
            return TStep::Charge;
    for (const std::string_view Word : {"rest", "pause", "idle", "relax", "ocv", "repos", "ruhe", "rust"})
        if (Contains(Lower, Word))
            return TStep::Rest;
    return TStep::Unknown;
}

TStep OxRedStepOf(std::string_view Text)
{
    const std::string_view Code = Trimmed(Text, CellSpaces);
    return Code == "1" ? TStep::Charge : Code == "0" ? TStep::Discharge : TStep::Unknown;
}

TStep TSampleReader::StepOfCell(std::string_view Cell) const
{
    return StepCodes == TStepCodes::OxRed ? OxRedStepOf(Cell) : StepOf(Cell);
}

TSampleReader::TSampleReader(std::vector<TColumn> Columns, bool ForDischarge, bool SignsAsWritten)
    : Given(std::move(Columns)), ForDischarge(ForDischarge), AsWritten(SignsAsWritten)
{
}

std::optional<double> TSampleReader::FirstClockSeconds() const
{
    if (!AnyTime || !(TimeForm == TTimeForm::Clock || TimeForm == TTimeForm::DateTime))
        return std::nullopt;
    const double Day = std::fmod(Origin, 86400.0);
    return Day < 0 ? Day + 86400 : Day;
}

std::span<const TSample> TSampleReader::Feed(std::string_view Piece)
{
    Out.clear();
    while (!Piece.empty() && !Refused()) {
        const std::size_t Break = Piece.find('\n');
        const std::string_view Part = Piece.substr(0, Break);
        if (Break != std::string_view::npos && Pending.Empty()) {
            // A whole line inside the piece: read where it lies.
            if (Part.size() > MaxLineLength) {
                TakeTooLong();
            } else {
                TakeLine(Part);
            }
            Piece.remove_prefix(Break + 1);
            continue;
        }
        Pending.Append(Part);
        if (Break == std::string_view::npos)
            break;
        if (Pending.TooLong())
            TakeTooLong();
        else
            TakeLine(Pending.Text());
        Pending.Clear();
        Piece.remove_prefix(Break + 1);
    }
    return Out;
}

std::span<const TSample> TSampleReader::Finish()
{
    Out.clear();
    if (Finished || Refused())
        return Out;
    Finished = true;
    if (!Pending.Empty()) {
        const std::size_t Before = Count;
        if (Pending.TooLong())
            TakeTooLong();
        else
            TakeLine(Pending.Text());
        CutShort = Count > Before;
        Pending.Clear();
    }
    if (!HeadRead && !Refused())
        ReadHead();
    if (Restarts > 0)
        Note("the time restarts with each step (" + std::to_string(Restarts) + (Restarts == 1 ? " step" : " steps")
             + ", the first on line " + std::to_string(FirstRestart)
             + "): each step's time is read on from the step before, one sampling step ("
             + TimeShown(RestartInterval) + ") later");
    return Out;
}

void TSampleReader::TakeLine(std::string_view Text)
{
    ++Line;
    if (!Text.empty() && Text.back() == '\r')
        Text.remove_suffix(1);
    if (Line == 1 && Text.starts_with("\xEF\xBB\xBF"))
        Text.remove_prefix(3);
    if (!HeadRead) {
        Head.append(Text);
        HeadEnds.push_back(Head.size());
        if (HeadEnds.size() >= HeadLines || Head.size() >= HeadBytes)
            ReadHead();
        return;
    }
    Row(Text);
}

void TSampleReader::TakeTooLong()
{
    ++Line;
    Problem("line " + std::to_string(Line) + ": longer than " + std::to_string(MaxLineLength) + " characters");
    // The head keeps an empty line in its place, so its lines keep their numbers.
    if (!HeadRead)
        HeadEnds.push_back(Head.size());
}

void TSampleReader::ReadHead()
{
    HeadRead = true;
    std::vector<std::string_view> HeadLinesRead;
    std::size_t Start = 0;
    bool AllBlank = true;
    for (const std::size_t End : HeadEnds) {
        HeadLinesRead.push_back(std::string_view(Head).substr(Start, End - Start));
        AllBlank = AllBlank && IsBlank(HeadLinesRead.back(), PastedSpaces);
        Start = End;
    }
    if (AllBlank && Count == 0) {
        Refuse("the file is empty");
        return;
    }
    // A header that names its columns is read by its names; the user's map is
    // for files whose header does not, or that have none.
    TLayoutFound Detected = DetectLayout(HeadLinesRead, nullptr);
    if (!Detected.Layout && !Given.empty())
        Detected = DetectLayout(HeadLinesRead, &Given);
    ByMap = Detected.Layout && Detected.Layout->HeaderLine == 0;
    if (!Detected.Layout) {
        Refuse(Detected.Problem);
        return;
    }
    Found = std::move(Detected.Layout);
    Wanted.assign(Found->Columns.size(), TQuantity::None);
    Scales.assign(Found->Columns.size(), 1);
    // What a discharge does without: its energy is integrated, and a power
    // beside a current is not its load.
    const auto Unused = [&](TQuantity Q) {
        return ForDischarge
            && (Q == TQuantity::Energy || Q == TQuantity::Charger || Q == TQuantity::Load
                || (Q == TQuantity::Power && Found->HasColumn(TQuantity::Current)));
    };
    for (std::size_t I = 0; I < Found->Columns.size(); ++I) {
        Wanted[I] = Unused(Found->Columns[I].Quantity) ? TQuantity::None : Found->Columns[I].Quantity;
        Scales[I] = Found->Columns[I].Scale;
        if (Wanted[I] != TQuantity::None)
            LastWanted = I;
        if (Wanted[I] == TQuantity::Step)
            StepCodes = Found->Columns[I].Codes;
    }
    if (Found->HasColumn(TQuantity::Voltage))
        NeededLoad = Found->HasColumn(TQuantity::Current) ? TQuantity::Current
                   : Found->HasColumn(TQuantity::Power)   ? TQuantity::Power
                                                          : TQuantity::None;

    // The head's rows, as written; their direction is known once they are read.
    const std::uint64_t LinesRead = Line;
    for (std::size_t I = 0; I < HeadLinesRead.size() && !Refused(); ++I) {
        Line = I + 1;
        if (Line >= Found->FirstDataLine)
            Row(HeadLinesRead[I]);
    }
    Line = LinesRead;
    std::size_t Negative = 0, Positive = 0, NegativePower = 0, PositivePower = 0;
    for (const TSample& S : Out) {
        if (S.Step != TStep::Unknown)
            continue;
        Negative += S.Amperes < -ZeroAmperes;
        Positive += S.Amperes > ZeroAmperes;
        NegativePower += S.Watts < -ZeroAmperes;
        PositivePower += S.Watts > ZeroAmperes;
    }
    CurrentSign = Negative > Positive ? -1 : 1;
    PowerSign = NegativePower > PositivePower ? -1 : 1;
    if (!Found->HasColumn(TQuantity::Current) || Negative + Positive == 0)
        CurrentSign = PowerSign;
    // A caller that decides the direction on the whole file has the signs as written.
    if (AsWritten)
        CurrentSign = PowerSign = 1;
    for (TSample& S : Out)
        Orient(S);
    Head.clear();
    Head.shrink_to_fit();
    HeadEnds.clear();
    HeadEnds.shrink_to_fit();
}

void TSampleReader::Orient(TSample& S) const
{
    switch (S.Step) {
    case TStep::Discharge:
        S.Amperes = std::fabs(S.Amperes);
        S.Watts = std::fabs(S.Watts);
        break;
    case TStep::Charge:
        S.Amperes = -std::fabs(S.Amperes);
        S.Watts = -std::fabs(S.Watts);
        break;
    default:
        // A rest's zero stays 0, not -0, when a file's discharges are turned.
        S.Amperes = S.Amperes * CurrentSign + 0.0;
        S.Watts = S.Watts * PowerSign + 0.0;
    }
}

bool TSampleReader::ReadTime(std::string_view Text, const TSample& Sample, double& Seconds)
{
    const int Column = Found->ColumnOf(TQuantity::Time);
    // Dates whose order the head did not show were read in the order taken;
    // a date that shows the other one makes every earlier date doubtful.
    if (Found->DatesSlashed && !Found->OrderShown)
        if (const int Order = SlashedDateOrder(Text); Order != 0 && (Order > 0) != Found->DayFirst) {
            Refuse("line " + std::to_string(Line) + ": the date " + QuotedText(Trimmed(Text, CellSpaces))
                   + " is written " + (Order > 0 ? "day" : "month") + " first, but the dates before it showed no "
                   + "order and were read " + (Found->DayFirst ? "day" : "month") + " first");
            return false;
        }
    TTimeText Time;
    if (!ReadTimeText(Text, Found->DecimalMark, Scales[static_cast<std::size_t>(Column)], Found->DayFirst, Time)) {
        Problem("line " + std::to_string(Line) + ": the time " + QuotedText(Trimmed(Text, CellSpaces))
                + " is not a time");
        return false;
    }
    return AdvanceTime(Time, Sample, Seconds);
}

namespace {

// How far a step's restarted time may be from 0, in sampling steps: a
// cycler writes a step's first row at its first interval or sooner.
constexpr double RestartSteps = 1.5;
// How far a change from summer time may miss an hour, beyond an interval
// (and never by half of it: a long interval makes no small step back an hour).
constexpr double HourSlack = 5;
// The most a clock being set may go back.
constexpr double ClockSetSeconds = 2.5;

} // namespace

bool TSampleReader::AdvanceTime(const TTimeText& Time, const TSample& S, double& Seconds)
{
    if (!AnyTime) {
        AnyTime = true;
        TimeForm = Time.Form;
        // The unit shown for the time is the form its cells take.
        if (Time.Form != TTimeForm::Number) {
            const auto Column = static_cast<std::size_t>(Found->ColumnOf(TQuantity::Time));
            Found->Columns[Column].Unit = Time.Form == TTimeForm::Clock     ? "hh:mm:ss"
                                        : Time.Form == TTimeForm::Elapsed ? "d hh:mm:ss"
                                                                          : "date-time";
            Found->Description = DescribeLayout(*Found, ByMap);
        }
        Origin = LastRaw = Time.Seconds;
        Seconds = LastSeconds = 0;
        LastTimeLine = Line;
        LastStepNumber = S.StepNumber;
        LastStep = S.Step;
        StepRows = 1;
        return true;
    }
    const double Usual = Interval > 0 ? Interval : 1;
    const bool StepChanged = Found->HasColumn(TQuantity::StepNumber) ? S.StepNumber != LastStepNumber
                           : Found->HasColumn(TQuantity::Step)       ? S.Step != LastStep
                                                                     : false;
    // A step of one row says nothing of the file's steps (a counter that
    // changes every row is no step, and its time going back is refused),
    // until the file has shown that it restarts its time: then a step of
    // one row at 0 followed by another at 0 is a restart too.
    const bool Restarted = StepChanged && Time.Form != TTimeForm::DateTime && Time.Seconds <= RestartSteps * Usual
                        && ((StepRows >= 2 && Time.Seconds < LastRaw) || (Restarts > 0 && Time.Seconds <= LastRaw));
    // A clock read after midnight shows an earlier time than before it.
    if (!Restarted && Time.Form == TTimeForm::Clock && Time.Seconds < 86400 && Time.Seconds < LastRaw - 43200)
        Added += 86400;
    Seconds = Time.Seconds - Origin + Added;
    if (Seconds < LastSeconds || Restarted) {
        const double Back = LastSeconds - Seconds;
        const bool Wall = Time.Form == TTimeForm::DateTime || Time.Form == TTimeForm::Clock;
        if (Restarted) {
            if (Restarts++ == 0) {
                FirstRestart = Line;
                RestartInterval = Usual;
            }
            Added += LastSeconds + Usual - Seconds;
            Seconds = LastSeconds + Usual;
        } else if (Wall && !Time.Zoned && Back >= std::max(3600 - Usual - HourSlack, 1800.0)
                   && Back <= 3600 + HourSlack) {
            Note("line " + std::to_string(Line) + ": the clock goes back " + TimeShown(Back)
                 + " after the row on line " + std::to_string(LastTimeLine)
                 + ", a change from summer time; read on with the hour added back");
            Added += 3600;
            Seconds += 3600;
        } else if (Wall && Back <= ClockSetSeconds) {
            Note("line " + std::to_string(Line) + ": the clock goes back " + TimeShown(Back)
                 + " after the row on line " + std::to_string(LastTimeLine)
                 + ", as a clock being set; read on one sampling step (" + TimeShown(Usual)
                 + ") after that row, the times after it moved as much");
            Added += LastSeconds + Usual - Seconds;
            Seconds = LastSeconds + Usual;
        } else {
            Refuse("line " + std::to_string(Line) + ": the time runs backwards, " + TimeShown(Back)
                   + " before the row on line " + std::to_string(LastTimeLine));
            return false;
        }
    }
    if (Seconds > LastSeconds)
        Interval = Seconds - LastSeconds;
    LastRaw = Time.Seconds;
    LastSeconds = Seconds;
    LastTimeLine = Line;
    StepRows = StepChanged ? 1 : StepRows + 1;
    LastStepNumber = S.StepNumber;
    LastStep = S.Step;
    return true;
}

namespace {

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits that begin the eight bytes at P, fewer than eight, added to
// Digits: false when all eight are digits (the caller then goes a byte at a
// time). The bytes are read as one little-endian word; a byte is a digit
// when its value less '0' is below 10, which adding 0x76 to each byte's low
// seven bits tells in the byte's top bit, for all eight at once.
inline bool ShortRunOfDigits(const char* P, std::uint64_t& Digits, int& Count)
{
    std::uint64_t Word;
    std::memcpy(&Word, P, sizeof Word);
    const std::uint64_t Values = Word ^ 0x3030303030303030u;
    const std::uint64_t NotDigits =
        (((Values & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | Values) & 0x8080808080808080u;
    if (NotDigits == 0)
        return false;
    Count = std::countr_zero(NotDigits) / 8;
    if (Count == 0)
        return true;
    // The digits moved to the word's high end, zeros before them, then
    // paired into tens, hundreds and ten-thousands.
    std::uint64_t Run = (Values << (64 - 8 * Count)) & 0x0F0F0F0F0F0F0F0Fu;
    Run = (Run * 2561) >> 8;
    Run = ((Run & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
    Run = ((Run & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
    static constexpr std::uint64_t Shift[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    Digits = Digits * Shift[Count] + Run;
    return true;
}

// A plain number ([-]digits[mark digits], fifteen significant digits at
// most) from At, ending at the separator or the end of Text: its value, and
// At moved past the separator (beyond Text's size after the last cell).
// False leaves the cell to the general reading, which says the same of
// every number this takes.
inline bool PlainCell(std::string_view Text, std::size_t& At, char Separator, char Mark, double& Out)
{
    const char* P = Text.data() + At;
    const char* const End = Text.data() + Text.size();
    bool Negative = false;
    if (P < End && *P == '-') {
        Negative = true;
        ++P;
    }
    std::uint64_t Digits = 0;
    // The common cell, two runs of fewer than eight digits with eight bytes
    // of the line to read at each, a word at a time: at most fourteen
    // digits, so never more than fifteen significant ones, and a value
    // divided as below.
    int Run = 0, Fraction = 0;
    if (std::endian::native == std::endian::little && End - P >= 8 && ShortRunOfDigits(P, Digits, Run)) {
        const char* Next = P + Run;
        if (*Next != Mark || (End - (Next + 1) >= 8 && ShortRunOfDigits(Next + 1, Digits, Fraction))) {
            Next += *Next == Mark ? 1 + Fraction : 0;
            if (Run + Fraction == 0 || (Next < End && *Next != Separator))
                return false;
            const double Value = static_cast<double>(Digits) / PowersOfTen[Fraction];
            Out = Negative ? -Value : Value;
            At = static_cast<std::size_t>(Next - Text.data()) + 1;
            return true;
        }
        Digits = 0;
    }
    int Count = 0, Decimals = 0;
    const char* const First = P;
    for (; P < End && IsDigit(*P); ++P) {
        Digits = Digits * 10 + static_cast<unsigned>(*P - '0');
        Count += Digits != 0;
    }
    if (P < End && *P == Mark) {
        ++P;
        for (; P < End && IsDigit(*P); ++P, ++Decimals) {
            Digits = Digits * 10 + static_cast<unsigned>(*P - '0');
            Count += Digits != 0;
        }
    }
    if (P == First || (P == First + 1 && *First == Mark) || Count > 15 || Decimals > 22)
        return false;
    if (P < End && *P != Separator)
        return false;
    const double Value = static_cast<double>(Digits) / PowersOfTen[Decimals];
    Out = Negative ? -Value : Value;
    At = static_cast<std::size_t>(P - Text.data()) + 1;
    return true;
}

} // namespace

// The common row read where it lies, in one pass over its cells: plain
// numbers up to the last cell wanted. False sends the row the general way,
// which reads every row this reads the same and names what it cannot.
bool TSampleReader::QuickRow(std::string_view Text)
{
    const char Separator = Found->Separator, Mark = Found->DecimalMark;
    TSample S;
    S.Line = Line;
    double Raw = 0;
    std::size_t At = 0;
    for (std::size_t I = 0; I <= LastWanted; ++I) {
        if (At > Text.size())
            return false;
        const TQuantity Q = Wanted[I];
        if (Q == TQuantity::None || Q == TQuantity::Step || (Q == TQuantity::Time && TimeForm != TTimeForm::Number)) {
            if (At < Text.size() && Text[At] == '"')
                return false;
            const void* Next = std::memchr(Text.data() + At, Separator, Text.size() - At);
            const std::size_t End = Next ? static_cast<std::size_t>(static_cast<const char*>(Next) - Text.data())
                                         : Text.size();
            if (Q == TQuantity::Step)
                S.Step = StepOfCell(Text.substr(At, End - At));
            else if (Q == TQuantity::Time)
                return false;
            At = End + 1;
            continue;
        }
        double Value = 0;
        if (!PlainCell(Text, At, Separator, Mark, Value))
            return false;
        if (Q == TQuantity::StepNumber) {
            if (Value != std::floor(Value) || std::fabs(Value) > MaxStepNumber)
                return false;
            S.StepNumber = static_cast<std::int64_t>(Value);
            continue;
        }
        Value *= Scales[I];
        if (Q == TQuantity::Time)
            Raw = Value;
        else
            StoreValue(S, Q, Value);
    }
    if (!AdvanceTime(TTimeText{Raw, TTimeForm::Number}, S, S.Seconds))
        return true;
    if (HeadEnds.empty())
        Orient(S);
    Out.push_back(S);
    return true;
}

void TSampleReader::Row(std::string_view Text)
{
    if (Text.empty() || (IsOneOf(Text[0], PastedSpaces) && IsBlank(Text, PastedSpaces)))
        return;
    ++Rows;
    // Only once the time's form is known from a first row read the general way.
    if (AnyTime && QuickRow(Text))
        return;
    const char Separator = Found->Separator;
    // The cells up to the last one wanted, split where they lie.
    Fields.clear();
    if (Text.find('"') == std::string_view::npos) {
        std::string_view Rest = Text;
        while (Fields.size() <= LastWanted) {
            const void* At = std::memchr(Rest.data(), Separator, Rest.size());
            if (At == nullptr) {
                Fields.push_back(Rest);
                break;
            }
            const std::size_t Length = static_cast<std::size_t>(static_cast<const char*>(At) - Rest.data());
            Fields.push_back(Rest.substr(0, Length));
            Rest.remove_prefix(Length + 1);
        }
    } else {
        SplitFields(Text, Separator, Fields, Store);
    }
    if (Fields.size() <= LastWanted) {
        const TQuantity Missing = Wanted[LastWanted];
        Problem("line " + std::to_string(Line) + ": " + std::to_string(Fields.size())
                + (Fields.size() == 1 ? " cell" : " cells") + ", but the " + std::string(QuantityName(Missing))
                + " is in cell " + std::to_string(LastWanted + 1));
        return;
    }

    TSample S;
    S.Line = Line;
    double Seconds = 0;
    for (std::size_t I = 0; I <= LastWanted; ++I) {
        const TQuantity Q = Wanted[I];
        if (Q == TQuantity::None)
            continue;
        const std::string_view Cell = Fields[I];
        if (Q == TQuantity::Time) {
            // Read last, so a bad cell elsewhere does not move the clock on.
            continue;
        }
        if (Q == TQuantity::Step) {
            S.Step = StepOfCell(Cell);
            continue;
        }
        const std::string_view Trim = Trimmed(Cell, CellSpaces);
        if (Q == TQuantity::StepNumber) {
            double Number = 0;
            if (!Trim.empty()
                && (!ReadCellNumber(Trim, Found->DecimalMark, Number) || Number != std::floor(Number)
                    || std::fabs(Number) > MaxStepNumber)) {
                Problem("line " + std::to_string(Line) + ": the step number " + QuotedText(Trim)
                        + " is not a whole number");
                return;
            }
            S.StepNumber = Trim.empty() ? -1 : static_cast<std::int64_t>(Number);
            continue;
        }
        // In a discharge's file (a voltage, and a current or a power) a row
        // without its voltage or its load is no sample, whether the cell is
        // empty or says so; another quantity's missing value, or a load
        // profile's, is one the row does not have.
        const bool Needed = Q == NeededLoad || (Q == TQuantity::Voltage && NeededLoad != TQuantity::None);
        if (Needed && Trim.empty()) {
            Problem("line " + std::to_string(Line) + ": the " + std::string(QuantityName(Q)) + " cell is empty");
            return;
        }
        double Value = NoValue;
        if (!Trim.empty() && (Needed || !SameCaseless(Trim, "nan"))) {
            if (!ReadCellNumber(Cell, Found->DecimalMark, Value)) {
                Problem("line " + std::to_string(Line) + ": the " + std::string(QuantityName(Q)) + " "
                        + QuotedText(Trimmed(Cell, CellSpaces)) + " is not a number");
                return;
            }
            Value *= Scales[I];
        }
        StoreValue(S, Q, Value);
    }
    if (!ReadTime(Fields[static_cast<std::size_t>(Found->ColumnOf(TQuantity::Time))], S, Seconds))
        return;
    S.Seconds = Seconds;
    // The head's rows wait for the direction to be known; the rest are turned now.
    if (HeadEnds.empty())
        Orient(S);
    Out.push_back(S);
}

void TSampleReader::Problem(std::string Text)
{
    if (Count == 0)
        FirstProblem = Line;
    ++Count;
    if (Kept.size() < MaxProblems)
        Kept.push_back(std::move(Text));
}

void TSampleReader::Note(std::string Text)
{
    if (NotesKept.size() < MaxProblems)
        NotesKept.push_back(std::move(Text));
}

void TSampleReader::Refuse(std::string Text)
{
    RefusalText = std::move(Text);
}

} // namespace Voltmere
