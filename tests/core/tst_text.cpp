// The core's text toolkit: how a figure is written, how a text is quoted
// and made a sentence, how a table's line is cut into cells, how a value
// with a range of its own is read; and the one loop that reads a file in
// pieces. Expected texts are worked by hand from the rules in the headers.

#include <QtTest>

#include <cerrno>

#include "Common/Text/CellNumbers.h"
#include "Common/Text/Cells.h"
#include "Common/Text/Figures.h"
#include "Common/Text/Quantity.h"
#include "Common/Text/Sentences.h"
#include "Platform/Failure.h"
#include "Platform/Message.h"
#include "Platform/FileChunks.h"

using namespace Voltmere;

class TTextTest : public QObject {
    Q_OBJECT

private slots:
    void WritesFigures_data();
    void WritesFigures();
    void WritesFiguresForAPerson_data();
    void WritesFiguresForAPerson();
    void KeepsFiguresWithoutNoise_data();
    void KeepsFiguresWithoutNoise();
    void WritesDurations_data();
    void WritesDurations();
    void MakesSentences_data();
    void MakesSentences();
    void CutsLinesIntoCells_data();
    void CutsLinesIntoCells();
    void ReadsValuesInTheirRange_data();
    void ReadsValuesInTheirRange();
    void ReadsSignedQuantities_data();
    void ReadsSignedQuantities();
    void ReadsInPieces_data();
    void ReadsInPieces();
    void ReadsTimesAsInstrumentsWriteThem_data();
    void ReadsTimesAsInstrumentsWriteThem();
    void TellsTheOrderOfSlashedDates_data();
    void TellsTheOrderOfSlashedDates();
};

void TTextTest::WritesFigures_data()
{
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<double>("Value");
    QTest::addColumn<QString>("Text");
    QTest::newRow("a figure with two decimals") << "figure" << 204.6249 << "204.62";
    QTest::newRow("a figure rounds half away from zero") << "figure" << 0.125 << "0.13";
    QTest::newRow("a figure drops trailing zeros") << "figure" << 20.0 << "20";
    QTest::newRow("a figure below 0.1 keeps three digits") << "figure" << 0.004 << "0.004";
    QTest::newRow("three significant digits, not two decimals") << "figure" << 0.012345 << "0.0123";
    QTest::newRow("zero is no small figure") << "figure" << 0.0 << "0";
    QTest::newRow("a given value as typed") << "given" << 127.7 << "127.7";
    QTest::newRow("a given value keeps ten digits") << "given" << 1.23456789012 << "1.23456789";
    QTest::newRow("a percent with one decimal") << "percent" << 12.25 << "12.3 %";
    QTest::newRow("a change has its sign") << "signed" << 4.56 << "+4.6 %";
    QTest::newRow("no sign on a change that rounds to nothing") << "signed" << -0.04 << "0.0 %";
    QTest::newRow("a residual keeps its decimal") << "signed" << -3.0 << "-3.0 %";
    QTest::newRow("a percent keeps its decimal") << "percent" << 50.0 << "50.0 %";
    QTest::newRow("a share as a percent") << "share" << 0.8725 << "87.25 %";
    QTest::newRow("volts to the millivolt") << "volts" << 10.5 << "10.5 V";
    QTest::newRow("amperes as every computed current") << "amperes" << 8.33333 << "8.33 A";
    QTest::newRow("R squared of a perfect fit, as many decimals") << "r2" << 1.0 << "1.0000";
    QTest::newRow("R squared to four decimals") << "r2" << 0.99886 << "0.9989";
    QTest::newRow("n as a working value, zeros kept") << "working" << 1.3 << "1.3000";
    QTest::newRow("a given value in plain digits") << "given" << 0.000001 << "0.000001";
    QTest::newRow("a given large value in plain digits") << "given" << 10000000.0 << "10000000";
}

void TTextTest::WritesFigures()
{
    QFETCH(QString, Kind);
    QFETCH(double, Value);
    QFETCH(QString, Text);
    std::string Got;
    if (Kind == "figure")
        Got = FigureText(Value);
    else if (Kind == "given")
        Got = GivenText(Value);
    else if (Kind == "percent")
        Got = PercentText(Value, 1);
    else if (Kind == "signed")
        Got = SignedPercentText(Value, 1);
    else if (Kind == "share")
        Got = ShareText(Value);
    else if (Kind == "volts")
        Got = VoltsText(Value);
    else if (Kind == "r2")
        Got = RSquaredText(Value);
    else if (Kind == "working")
        Got = WorkingExponentText(Value);
    else
        Got = AmperesText(Value);
    QCOMPARE(QString::fromStdString(Got), Text);
}

// No exponent notation for a person: a tiny figure takes its unit's prefix,
// one beyond any battery is said to be so.
void TTextTest::WritesFiguresForAPerson_data()
{
    QTest::addColumn<double>("Value");
    QTest::addColumn<QString>("Unit");
    QTest::addColumn<QString>("Text");
    QTest::newRow("a runtime") << 12.345 << "h" << "12.35 h";
    QTest::newRow("a small current keeps three digits") << 0.004 << "A" << "0.004 A";
    QTest::newRow("a runtime beyond any battery") << 2.459e9 << "h" << "more than 100,000 h";
    QTest::newRow("the highest runtime is still a figure") << 100000.0 << "h" << "100000 h";
    QTest::newRow("a capacity beyond any battery") << 1e10 << "Ah" << "more than 1,000,000 Ah";
    QTest::newRow("a current beyond any battery") << 1e5 + 1 << "A" << "more than 100,000 A";
    QTest::newRow("a change beyond any battery's") << 2.759459323e33 << "%" << "more than 1,000 %";
    // 8.333e-7 A is 0.8333 µA: two decimals from 0.1 up.
    QTest::newRow("a tiny current in microamperes") << 8.333e-7 << "A" << "0.83 µA";
    QTest::newRow("a tinier one with three digits") << 5e-9 << "A" << "0.005 µA";
    QTest::newRow("below what a figure of microamperes holds") << 1e-11 << "A" << "less than 0.001 µA";
    QTest::newRow("hours take no prefix") << 0.000138 << "h" << "0.000138 h";
    QTest::newRow("zero is zero") << 0.0 << "Ah" << "0 Ah";
}

void TTextTest::WritesFiguresForAPerson()
{
    QFETCH(double, Value);
    QFETCH(QString, Unit);
    QFETCH(QString, Text);
    const std::string Got = Unit == "%" ? SignedPercentText(Value) : FigureText(Value, Unit.toStdString());
    QCOMPARE(QString::fromStdString(Got), Text);
    QVERIFY(Got.find("e+") == std::string::npos && Got.find("e-") == std::string::npos);
}

// A result kept in a battery file is the value to twelve digits, in the
// fewest that read back: the binary arithmetic's last digits are not kept.
void TTextTest::KeepsFiguresWithoutNoise_data()
{
    QTest::addColumn<double>("Value");
    QTest::addColumn<QString>("Text");
    QTest::newRow("ten hours summed in binary") << 9.999999999999998 << "10";
    QTest::newRow("a quarter hour's energy") << 1193.8137500000005 << "1193.81375";
    QTest::newRow("an interpolated runtime") << 1.4499999999999993 << "1.45";
    QTest::newRow("a figure as measured stays") << 400.5 << "400.5";
    QTest::newRow("twelve digits are kept") << 3.14159265358979 << "3.14159265359";
}

void TTextTest::KeepsFiguresWithoutNoise()
{
    QFETCH(double, Value);
    QFETCH(QString, Text);
    QCOMPARE(QString::fromStdString(StoredText(Value)), Text);
}

void TTextTest::WritesDurations_data()
{
    QTest::addColumn<double>("Seconds");
    QTest::addColumn<QString>("Text");
    QTest::newRow("below a second, to the millisecond") << 0.25 << "0.25 s";
    QTest::newRow("seconds") << 36.0 << "36 s";
    // The logs' notes once wrote seconds up to two minutes and minutes up
    // to two hours: "90 s", "90 min".
    QTest::newRow("from a minute, minutes") << 90.0 << "1.5 min";
    QTest::newRow("minutes") << 1080.0 << "18 min";
    QTest::newRow("from an hour, hours") << 5400.0 << "1.5 h";
    QTest::newRow("hours") << 12600.0 << "3.5 h";
    QTest::newRow("from two days, days") << 216000.0 << "2.5 days";
}

void TTextTest::WritesDurations()
{
    QFETCH(double, Seconds);
    QFETCH(QString, Text);
    QCOMPARE(QString::fromStdString(DurationText(Seconds)), Text);
}

void TTextTest::MakesSentences_data()
{
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<QString>("Clause");
    QTest::addColumn<QString>("Text");
    QTest::newRow("a clause gets its full stop") << "sentence" << "the last line is cut short"
                                                 << "the last line is cut short.";
    QTest::newRow("one full stop, never two") << "sentence" << "it ends." << "it ends.";
    QTest::newRow("nothing stays nothing") << "sentence" << "" << "";
    QTest::newRow("a note standing alone has a capital") << "capital" << "the profile charges"
                                                         << "The profile charges.";
    // The profile's report once added a second full stop to a note that had one.
    QTest::newRow("a capital and one full stop") << "capital" << "done." << "Done.";
    QTest::newRow("a symbol keeps its letter") << "capital" << "n lies outside 1.00 to 1.50"
                                               << "n lies outside 1.00 to 1.50.";
    QTest::newRow("the article takes a capital") << "capital" << "a load in watts" << "A load in watts.";
    QTest::newRow("a file's name keeps its letters") << "capital" << "data.csv: line 2" << "data.csv: line 2.";
    QTest::newRow("a message is a sentence") << "report" << "the current is 0.05 µA" << "The current is 0.05 µA.";
    QTest::newRow("an option keeps its letters") << "report" << "--load '-5' is negative"
                                                 << "--load '-5' is negative.";
    QTest::newRow("a stop after a unit") << "report" << "--dod '-5' is negative: a depth is from 1 to 100 %"
                                         << "--dod '-5' is negative: a depth is from 1 to 100 %.";
    QTest::newRow("standard input names a file") << "report" << "standard input: line 2: why"
                                                 << "standard input: line 2: why.";
    // The first page's own messages, as they have always been.
    QTest::newRow("a capital message as it was") << "report" << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("no stop after a closing bracket") << "report" << "too long to show (over 9 h)"
                                                     << "Too long to show (over 9 h)";
    QTest::newRow("a user's text quoted") << "quoted" << "data.csv" << "'data.csv'";
    QTest::newRow("a line break in a quote is escaped") << "quoted" << "a\nb" << "'a\\nb'";
    QTest::newRow("a member's name as JSON writes it") << "double" << "datasheet" << "\"datasheet\"";
}

void TTextTest::MakesSentences()
{
    QFETCH(QString, Kind);
    QFETCH(QString, Clause);
    QFETCH(QString, Text);
    const std::string In = Clause.toStdString();
    const std::string Got = Kind == "sentence" ? Sentence(In)
                          : Kind == "capital"  ? CapitalSentence(In)
                          : Kind == "report"   ? MessageText(In)
                          : Kind == "quoted"   ? QuotedText(In)
                                               : DoubleQuoted(In);
    QCOMPARE(QString::fromStdString(Got), Text);
}

void TTextTest::CutsLinesIntoCells_data()
{
    QTest::addColumn<QString>("Line");
    QTest::addColumn<QString>("Separator");
    QTest::addColumn<QString>("Cells"); // joined by "|"
    QTest::addColumn<QString>("Problem");
    QTest::newRow("commas") << "a,b" << "," << "a|b" << "";
    QTest::newRow("a semicolon, the comma a decimal mark") << "1;2,5" << ";" << "1|2,5" << "";
    QTest::newRow("a tab before all") << "5\t1;2" << "\t" << "5|1;2" << "";
    QTest::newRow("a comma in quotes is no separator") << "\"2,25\",180" << "," << "2,25|180" << "";
    // A paste once took a tab anywhere for its separator, quoted or not.
    QTest::newRow("a quoted tab is no separator") << "\"a\tb\";c" << ";" << "a\tb|c" << "";
    QTest::newRow("a doubled quote is one") << "\"say \"\"hi\"\"\",2" << "," << "say \"hi\"|2" << "";
    QTest::newRow("a quote inside a cell is a character") << "a\"\"b,1" << "," << "a\"\"b|1" << "";
    QTest::newRow("spaces around a plain cell stay") << " 5 , 6" << "," << " 5 | 6" << "";
    QTest::newRow("text after a closing quote stays with the cell")
        << "\"x\" y,1" << "," << "x y|1" << "text after a closing quote";
    QTest::newRow("a quote that does not close runs to the end")
        << "\"open,1" << "," << "open,1" << "a quote that does not close";
}

void TTextTest::CutsLinesIntoCells()
{
    QFETCH(QString, Line);
    QFETCH(QString, Separator);
    QFETCH(QString, Cells);
    QFETCH(QString, Problem);
    const std::string Text = Line.toStdString();
    const char Chosen = SeparatorOf(Text);
    QCOMPARE(QString(QChar(Chosen)), Separator);
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    const std::string Why = SplitFields(Text, Chosen, Fields, Store);
    QStringList Got;
    for (const std::string_view Field : Fields)
        Got << QString::fromStdString(std::string(Field));
    QCOMPARE(Got.join(QLatin1Char('|')), Cells);
    QCOMPARE(QString::fromStdString(Why), Problem);
}

void TTextTest::ReadsValuesInTheirRange_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Hours"); // the audit's hours a day, else a depth of discharge
    QTest::addColumn<QString>("Problem");
    QTest::addColumn<double>("Value");
    QTest::newRow("a decimal comma") << "2,5" << false << "" << 2.5;
    QTest::newRow("both ends in range") << "100" << false << "" << 100.0;
    // The command line once quoted the spaces a cell's reading leaves out.
    QTest::newRow("spaces around are not the value's") << " 150 " << false
                                                      << "--dod '150' is out of range: a depth of discharge is from 1 to 100 %"
                                                      << 0.0;
    QTest::newRow("no number") << "half" << false << "--dod 'half' is not a number" << 0.0;
    QTest::newRow("a negative value is called so")
        << "-5" << false << "--dod '-5' is negative: a depth of discharge is from 1 to 100 %" << 0.0;
    QTest::newRow("a range in its own words") << "25" << true
                                              << "hours '25' is out of range: a load runs from 0 to 24 hours a day" << 0.0;
    QTest::newRow("zero hours a day") << "0" << true << "" << 0.0;
}

void TTextTest::ReadsValuesInTheirRange()
{
    QFETCH(QString, Text);
    QFETCH(bool, Hours);
    QFETCH(QString, Problem);
    QFETCH(double, Value);
    constexpr TValueRange Depth{"a depth of discharge", 1, 100, "%"};
    constexpr TValueRange Day{"a load", 0, 24, "hours a day", "runs"};
    long double Read = -1;
    const std::string Got = ReadInRange(Hours ? "hours" : "--dod", Text.toStdString(), Hours ? Day : Depth, Read);
    QCOMPARE(QString::fromStdString(Got), Problem);
    if (Problem.isEmpty())
        QCOMPARE(double(Read), Value);
}

void TTextTest::ReadsSignedQuantities_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Watts");
    QTest::addColumn<bool>("Reads");
    QTest::addColumn<double>("Value");
    QTest::newRow("kilowatts with a decimal comma") << "1,2kW" << true << true << 1200.0;
    QTest::newRow("milliamperes") << "500 mA" << false << true << 0.5;
    QTest::newRow("below zero, for a range of its own") << "-60" << true << true << -60.0;
    QTest::newRow("zero, a load switched off") << "0 W" << true << true << 0.0;
    QTest::newRow("a capital M is no milli") << "5 MA" << false << false << 0.0;
    QTest::newRow("a lone mark is no number") << "." << true << false << 0.0;
}

void TTextTest::ReadsSignedQuantities()
{
    QFETCH(QString, Text);
    QFETCH(bool, Watts);
    QFETCH(bool, Reads);
    QFETCH(double, Value);
    const std::optional<long double> Read
        = ReadSignedQuantity(Text.toStdString(), Watts ? TQuantityKind::Watts : TQuantityKind::Amperes);
    QCOMPARE(Read.has_value(), Reads);
    if (Reads)
        QCOMPARE(double(*Read), Value);
    // The letters alone, as the audit asks which unit a cell ends in.
    QString Letters = Text;
    while (!Letters.isEmpty() && !Letters.front().isLetter())
        Letters.remove(0, 1);
    if (!Letters.isEmpty())
        QCOMPARE(IsUnitOf(Letters.toStdString(), Watts ? TQuantityKind::Watts : TQuantityKind::Amperes), Reads);
}

void TTextTest::ReadsInPieces_data()
{
    QTest::addColumn<int>("TakeMost");     // pieces Take accepts before it stops the reading; -1 all
    QTest::addColumn<int>("CancelAfter");  // bytes after which the progress cancels; -1 never
    QTest::addColumn<int>("FailAt");       // the read that fails with EIO, from 1; -1 none
    QTest::addColumn<QString>("Taken");    // pieces joined by "|"
    QTest::addColumn<int>("Bytes");
    QTest::addColumn<QString>("Refusal");
    QTest::newRow("read to its end") << -1 << -1 << -1 << "abc|def|gh" << 8 << "";
    QTest::newRow("a reader that refuses stops it") << 2 << -1 << -1 << "abc|def" << 6 << "";
    QTest::newRow("cancelled by the progress") << -1 << 3 << -1 << "abc" << 3 << "not read to its end";
    QTest::newRow("a failed read") << -1 << -1 << 2 << "abc" << 3 << "cannot be read: Input/output error";
}

void TTextTest::ReadsInPieces()
{
    QFETCH(int, TakeMost);
    QFETCH(int, CancelAfter);
    QFETCH(int, FailAt);
    QFETCH(QString, Taken);
    QFETCH(int, Bytes);
    QFETCH(QString, Refusal);
    // A source of eight bytes that gives three at a time whatever is asked.
    const std::string Source = "abcdefgh";
    std::size_t At = 0;
    int Reads = 0;
    const TReadBytes Read = [&](char* Buffer, std::size_t Size) -> long {
        if (++Reads == FailAt) {
            errno = EIO;
            return -1;
        }
        const std::size_t Count = std::min({Size, std::size_t(3), Source.size() - At});
        std::copy_n(Source.data() + At, Count, Buffer);
        At += Count;
        return static_cast<long>(Count);
    };
    QStringList Got;
    const TPiecesRead Done = ReadInPieces(
        Read,
        [&](std::string_view Piece) {
            Got << QString::fromStdString(std::string(Piece));
            return TakeMost < 0 || Got.size() < TakeMost;
        },
        [&](std::uint64_t Count) { return CancelAfter < 0 || Count < std::uint64_t(CancelAfter); });
    QCOMPARE(Got.join(QLatin1Char('|')), Taken);
    QCOMPARE(Done.Bytes, std::uint64_t(Bytes));
    QCOMPARE(QString::fromStdString(Done.Refusal()), Refusal);
}

// Seconds since 1970-01-01 worked out apart from the code, with Python's
// datetime: 2024-03-11 00:00 is 1710115200, so 11:20:00 is 1710156000; a
// zone east of UTC comes off, one west goes on.
void TTextTest::ReadsTimesAsInstrumentsWriteThem_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("DayFirst");
    QTest::addColumn<bool>("Reads");
    QTest::addColumn<double>("Seconds");
    QTest::addColumn<int>("Form");
    QTest::addColumn<bool>("Zoned");
    const int Clock = static_cast<int>(TTimeForm::Clock), DateTime = static_cast<int>(TTimeForm::DateTime);
    QTest::newRow("a morning of a twelve-hour clock") << "03/11/2024 11:20:00 AM" << false << true << 1710156000.0
                                                      << DateTime << false;
    QTest::newRow("12 AM is midnight's hour") << "03/11/2024 12:20:00 am" << false << true << 1710116400.0 << DateTime
                                              << false;
    QTest::newRow("12 PM is noon") << "03/11/2024 12:00:00 PM" << false << true << 1710158400.0 << DateTime << false;
    QTest::newRow("an evening without a date") << "11:20:00 PM" << false << true << 84000.0 << Clock << false;
    QTest::newRow("12:00 AM alone") << "12:00:00 AM" << false << true << 0.0 << Clock << false;
    QTest::newRow("no 13 o'clock in twelve hours") << "13:20:00 PM" << false << false << 0.0 << Clock << false;
    QTest::newRow("ISO 8601 in UTC") << "2024-03-11T11:20:00Z" << false << true << 1710156000.0 << DateTime << true;
    QTest::newRow("ISO 8601 with milliseconds") << "2024-03-11T11:20:00.250Z" << false << true << 1710156000.25
                                                << DateTime << true;
    QTest::newRow("a zone east, with a colon") << "2024-03-11T11:20:00+02:00" << false << true << 1710148800.0
                                               << DateTime << true;
    QTest::newRow("a zone east, without one") << "2024-03-11T11:20:00+0200" << false << true << 1710148800.0
                                              << DateTime << true;
    QTest::newRow("a zone west in hours") << "2024-03-11T11:20:00-05" << false << true << 1710174000.0 << DateTime
                                          << true;
    QTest::newRow("a zone beyond fourteen hours") << "2024-03-11T11:20:00+15:00" << false << false << 0.0
                                                  << DateTime << false;
    QTest::newRow("a slashed date day first") << "03/11/2024 11:20:00" << true << true << 1730632800.0 << DateTime
                                              << false;
    QTest::newRow("a month by its name, a year of two digits")
        << "11-Mar-24 11:20:00 AM" << false << true << 1710156000.0 << DateTime << false;
    QTest::newRow("a month by its name in capitals, a year of four") << "11-MAR-2024 23:20:00" << false << true
                                                                      << 1710199200.0 << DateTime << false;
    QTest::newRow("no month of that name") << "11-Mrz-2024 11:20:00" << false << false << 0.0 << DateTime
                                           << false;
    QTest::newRow("a wall clock of a date") << "2024-03-11 11:20:00" << false << true << 1710156000.0 << DateTime
                                            << false;
}

void TTextTest::ReadsTimesAsInstrumentsWriteThem()
{
    QFETCH(QString, Text);
    QFETCH(bool, DayFirst);
    QFETCH(bool, Reads);
    QFETCH(double, Seconds);
    QFETCH(int, Form);
    QFETCH(bool, Zoned);
    TTimeText Time;
    QCOMPARE(ReadTimeText(Text.toStdString(), '.', 1, DayFirst, Time), Reads);
    if (!Reads)
        return;
    QCOMPARE(Time.Seconds, Seconds);
    QCOMPARE(static_cast<int>(Time.Form), Form);
    QCOMPARE(Time.Zoned, Zoned);
}

void TTextTest::TellsTheOrderOfSlashedDates_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Slashed");
    QTest::addColumn<int>("Order");
    QTest::newRow("a day above 12 first") << "13/03/2024 10:00" << true << 1;
    QTest::newRow("a day above 12 second") << "03/13/2024 10:00" << true << -1;
    QTest::newRow("both 12 or less") << "03/11/2024" << true << 0;
    QTest::newRow("a date of dashes") << "2024-03-13" << false << 0;
}

void TTextTest::TellsTheOrderOfSlashedDates()
{
    QFETCH(QString, Text);
    QFETCH(bool, Slashed);
    QFETCH(int, Order);
    QCOMPARE(IsSlashedDate(Text.toStdString()), Slashed);
    QCOMPARE(SlashedDateOrder(Text.toStdString()), Order);
}

QTEST_GUILESS_MAIN(TTextTest)
#include "tst_text.moc"
