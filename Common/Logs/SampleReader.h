#pragma once
// The reader of loggers' files: bytes in, timed samples out, in memory
// bounded by the longest line, whatever the file's size. The one reader for
// discharge logs (Discharge.h) and for logged load profiles.
//
//   TSampleReader Reader;                 // or Reader(Columns): a user's map for
//                                         // a file whose header does not say
//   for each piece of the file (any size, any split):
//       for (const TSample& S : Reader.Feed(Piece)) ...   // whole lines so far
//   for (const TSample& S : Reader.Finish()) ...          // the rest
//   Reader.Refused()      the file cannot be read at all: Refusal() says why
//   Reader.Problems()     rows that could not be read, "line 7: voltage 'x' is not a number"
//   Reader.Layout()       what was found: the header's line, the columns and units
//   Reader.Notes()        what was read otherwise than written, the rows all kept:
//                         "line 57: the clock goes back 1 h ...; read on with the hour added back"
//
// What it reads:
// - The layout from the first lines (up to HeadLines lines or HeadBytes
//   bytes; LogLayout.h): a header by its names and units, a preamble of
//   other lines before it skipped; where no line names the columns, the
//   user's map of them by position (a header line of unknown names is then
//   skipped as a line that does not read).
//   Separators ",", ";" or tab; "." or "," decimals; quoted cells; CRLF; a
//   UTF-8 byte order mark; blank lines skipped.
// - Every quantity into one unit (TSample, Samples.h): s, V, A, W, Ah, Wh,
//   °C. Times as numbers in their unit, h:mm:ss, d hh:mm:ss.ss, or
//   date-times (Text/CellNumbers.h); Seconds count from the first sample's time. A
//   clock (h:mm:ss) that goes back by more than twelve hours has passed
//   midnight and adds a day. Times that go back are read on, each said in
//   a note, where an instrument writes them so:
//   - a step's time restarting at about 0 exactly where the step (its
//     number, or without one its kind) changes after two rows or more (or
//     after one, once the file has shown it restarts): a cycler writing
//     each step's own time. The step reads on from the step before, one
//     sampling step (the last interval between rows) later; one note.
//   - a wall clock going back by an hour, within a few seconds and an
//     interval: the change from summer time. The hour is added back.
//   - a wall clock going back by two and a half seconds at most: a clock
//     being set. The offset is carried on, the row one sampling step after
//     the row before.
// - The current's sign: discharge positive. A step column's Discharge and
//   Charge set it, so a file that writes its currents as magnitudes (a
//   state C/D/R, a status CHA/DCH/PAU, a step type "CC DChg", an ox/red
//   of 1 and 0) is read with charges negative; without one, a file whose
//   currents in its first lines are mostly negative writes a discharge as
//   negative, and its currents and powers are turned; unless the caller
//   decides the direction on the whole file (a load profile,
//   LoggedProfile.h): with SignsAsWritten they stay as written.
// - A step's number (TSample::StepNumber), a whole number, where the file
//   has a step index or count.
//
// A row that cannot be read (a cell that is no number, too few cells; in a
// file with a voltage and a current or a power, an empty or "NaN" voltage
// or current, or power where there is no current) is a problem named by
// its line and left out; reading goes on. Another column's empty or "NaN"
// cell is a quantity the row does not have. A time earlier than the row before, where
// no rule above reads it, refuses the file there (Refused), as a file whose
// columns cannot be found does: no sample comes after a refusal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Text/CellNumbers.h"
#include "Common/Logs/LogLayout.h"
#include "Common/Logs/Samples.h"
#include "Common/Text/PendingLine.h"

namespace Voltmere {

class TSampleReader {
public:
    static constexpr std::size_t MaxLineLength = 65536;
    static constexpr std::size_t HeadLines = 4096;
    static constexpr std::size_t HeadBytes = 1 << 20;
    static constexpr std::size_t MaxProblems = 20;

    // Columns: the user's map by position, for a file whose header does not
    // name its columns; empty: the header must. ForDischarge: the samples
    // are a discharge's, which needs no energy counter, nor a power beside
    // a current: those cells are passed over, not read.
    explicit TSampleReader(std::vector<TColumn> Columns = {}, bool ForDischarge = false,
                           bool SignsAsWritten = false);

    // The time of day of the first sample, in seconds from midnight, when
    // the file's times are clock times or date-times; nothing otherwise.
    std::optional<double> FirstClockSeconds() const;

    // The samples of the lines Piece completes; valid until the next call.
    std::span<const TSample> Feed(std::string_view Piece);
    // The samples of a last line without a line break, and of a file too
    // short to have filled the head.
    std::span<const TSample> Finish();

    bool Refused() const { return !RefusalText.empty(); }
    // "line 57: the time runs backwards, 1 s before the row on line 56"
    const std::string& Refusal() const { return RefusalText; }

    // The first MaxProblems problems, in the order of the lines.
    const std::vector<std::string>& Problems() const { return Kept; }
    std::size_t ProblemCount() const { return Count; }
    // The line of the first problem, 0 when none.
    std::uint64_t FirstProblemLine() const { return FirstProblem; }

    // What was read otherwise than the file wrote it, the rows kept: a
    // clock's change from summer time, a clock set back, steps whose time
    // restarts (one note for them all, made by Finish); the first
    // MaxProblems, in the order of the lines.
    const std::vector<std::string>& Notes() const { return NotesKept; }

    // Nothing until the head has been read.
    const TLogLayout* Layout() const { return Found ? &*Found : nullptr; }
    // Lines read so far, and the rows among them that were data (read or not).
    std::uint64_t Lines() const { return Line; }
    std::uint64_t DataRows() const { return Rows; }
    // The last line had no line break and could not be read: a write cut
    // short, as when a logger is switched off.
    bool LastLineCut() const { return CutShort; }

private:
    void TakeLine(std::string_view Text); // one line without its break
    void TakeTooLong();
    void ReadHead();
    void Row(std::string_view Text);
    bool QuickRow(std::string_view Text);
    bool ReadTime(std::string_view Text, const TSample& Sample, double& Seconds);
    bool AdvanceTime(const TTimeText& Time, const TSample& Sample, double& Seconds);
    TStep StepOfCell(std::string_view Cell) const;
    void Problem(std::string Text);
    void Note(std::string Text);
    void Refuse(std::string Text);
    void Orient(TSample& Sample) const;

    std::vector<TColumn> Given;
    bool ByMap = false; // the layout is the user's map
    bool ForDischarge = false;
    bool AsWritten = false;
    std::optional<TLogLayout> Found;
    std::string RefusalText;

    // The head, kept whole until the layout is found.
    std::string Head;
    std::vector<std::size_t> HeadEnds; // where each head line ends in Head
    bool HeadRead = false;

    TPendingLine Pending{MaxLineLength};
    std::uint64_t Line = 0, Rows = 0;
    bool Finished = false, CutShort = false;

    // The columns a row needs, by position; the highest of them.
    std::vector<TQuantity> Wanted;
    std::size_t LastWanted = 0;
    std::vector<double> Scales;
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;

    TStepCodes StepCodes = TStepCodes::Words;
    // The load a discharge's row cannot do without (with its voltage): the
    // current, or without one the power; None in a file with no voltage.
    TQuantity NeededLoad = TQuantity::None;

    // Time: the first sample's, the last, and what has been added to the
    // times as written (the days a clock has passed, an hour back from
    // summer time, steps' restarts, a clock set back).
    bool AnyTime = false;
    TTimeForm TimeForm = TTimeForm::Number; // of the first time read
    double Origin = 0, LastRaw = 0, LastSeconds = 0, Added = 0;
    double Interval = 0; // the last step forward between rows
    std::uint64_t LastTimeLine = 0;
    std::int64_t LastStepNumber = -1;
    TStep LastStep = TStep::Unknown;
    std::uint64_t StepRows = 0; // read so far in the step of the last row
    std::uint64_t Restarts = 0, FirstRestart = 0;
    double RestartInterval = 0;
    std::vector<std::string> NotesKept;

    int CurrentSign = 1, PowerSign = 1;

    std::vector<TSample> Out;
    std::vector<std::string> Kept;
    std::size_t Count = 0;
    std::uint64_t FirstProblem = 0;
};

// What a step column's text says: "CC DChg", "Discharge", "D", "DCH",
// "Entladen", "Décharge" -> Discharge; "CCCV Chg", "Charge", "C", "CHA",
// "Laden" -> Charge; "Rest", "Pause", "R", "PAU", "OCV" -> Rest.
TStep StepOf(std::string_view Text);

// What an ox/red cell says: 1 (an oxidation at the cell's positive
// electrode) a charge, 0 a discharge.
TStep OxRedStepOf(std::string_view Text);

} // namespace Voltmere
