// Loggers' files read as timed samples: every layout into the same units,
// rows that cannot be read named by their line, and the same samples
// whatever the pieces the bytes arrive in.

#include <QtTest>

#include "Common/Logs/SampleReader.h"
#include "Common/Text/Quantity.h"

using namespace Voltmere;

namespace {

// A quantity without a value shows as "-", so that a missing reading cannot pass for a measured
// zero.
QString Value(double V)
{
    return Has(V) ? QString::fromStdString(SignificantText(V, 6)) : QStringLiteral("-");
}

// "t V I P Ah Wh C step" of each sample, a line each, then the problems.
QString Outcome(const QByteArray& Bytes, const QString& Columns, std::size_t Piece)
{
    // An empty Columns leaves the map empty, and the reader then has to find the header by itself.
    // A map that is refused ends the outcome at once, marked "map: " to tell it from a refusal of
    // the file.
    std::vector<TColumn> Map;
    if (!Columns.isEmpty()) {
        const std::string Problem = ReadColumnsMap(Columns.toStdString(), Map);
        if (!Problem.empty())
            return QStringLiteral("map: ") + QString::fromStdString(Problem);
    }
    TSampleReader Reader(Map);
    QStringList Lines;
    // Feed() and Finish() both hand back samples, so both go through this one lambda, which turns
    // them into text at once, before the reader is called again.
    const auto Take = [&](std::span<const TSample> Samples) {
        // The values go into one arg() call with several strings, which fills %2 to %8 together.
        for (const TSample& S : Samples)
            Lines << QStringLiteral("%1: %2 %3 %4 %5 %6 %7 %8 %9")
                         .arg(S.Line)
                         .arg(Value(S.Seconds), Value(S.Volts), Value(S.Amperes), Value(S.Watts), Value(S.AmpHours),
                              Value(S.WattHours), Value(S.Celsius))
                         .arg(static_cast<int>(S.Step));
    };
    const std::string_view Text(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
    // Piece must be above zero, or At would never advance. A Piece larger than the text gives a
    // single Feed() of everything.
    for (std::size_t At = 0; At < Text.size(); At += Piece)
        Take(Reader.Feed(Text.substr(At, Piece)));
    // Finish() can still yield samples, since a last row without a line break is not complete
    // until then.
    Take(Reader.Finish());
    for (const std::string& Problem : Reader.Problems())
        Lines << QString::fromStdString(Problem);
    // The refusal comes last and does not replace the samples read before it, so a test can show
    // how far the reader got.
    if (Reader.Refused())
        Lines << QStringLiteral("refused: ") + QString::fromStdString(Reader.Refusal());
    return Lines.join(QLatin1Char('\n'));
}

// "line: t V I Ah step #number" of each sample, then the problems, the
// notes ("note: ...") and a refusal: what the cyclers' and testers' rows
// need, their step numbers and the notes of times read on.
QString StepOutcome(const QByteArray& Bytes, const QString& Columns = QString())
{
    std::vector<TColumn> Map;
    // The maps given to this helper are expected to be good, so a bad one yields a fixed text that
    // matches no expected outcome.
    if (!Columns.isEmpty() && !ReadColumnsMap(Columns.toStdString(), Map).empty())
        return QStringLiteral("bad map");
    TSampleReader Reader(Map);
    QStringList Lines;
    const auto Take = [&](std::span<const TSample> Samples) {
        for (const TSample& S : Samples)
            Lines << QStringLiteral("%1: %2 %3 %4 %5 %6 #%7")
                         .arg(S.Line)
                         .arg(Value(S.Seconds), Value(S.Volts), Value(S.Amperes), Value(S.AmpHours))
                         .arg(static_cast<int>(S.Step))
                         .arg(S.StepNumber);
    };
    // The bytes go in as one piece here; ReadsInPiecesOfAnySize() covers the cutting.
    Take(Reader.Feed(std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size()))));
    Take(Reader.Finish());
    for (const std::string& Problem : Reader.Problems())
        Lines << QString::fromStdString(Problem);
    // Notes tell of times that were adjusted and read on, so they stand beside the samples without
    // meaning that a row was lost.
    for (const std::string& Note : Reader.Notes())
        Lines << QStringLiteral("note: ") + QString::fromStdString(Note);
    if (Reader.Refused())
        Lines << QStringLiteral("refused: ") + QString::fromStdString(Reader.Refusal());
    return Lines.join(QLatin1Char('\n'));
}

} // namespace

// Most slots come in pairs, where Qt Test calls X() once for each row that X_data() adds. The
// file's bytes go in and one string comes out to compare, so a wrong sample, problem, note or
// refusal shows up in the same place.
class TSampleReaderTest : public QObject {
    Q_OBJECT

private slots:
    void Reads_data();
    void Reads();
    void ReadsInPiecesOfAnySize();
    void FindsTheLayout_data();
    void FindsTheLayout();
    void ReadsColumnsMaps_data();
    void ReadsColumnsMaps();
    void ReadsCyclersAndTesters_data();
    void ReadsCyclersAndTesters();
    void ReadsTimeAsInstrumentsWriteIt_data();
    void ReadsTimeAsInstrumentsWriteIt();
    void SaysWhichColumnIsMissing_data();
    void SaysWhichColumnIsMissing();
    void SaysWhatADischargeLacks_data();
    void SaysWhatADischargeLacks();
    void ReadsSteps_data();
    void ReadsSteps();
};

void TSampleReaderTest::Reads_data()
{
    QTest::addColumn<QByteArray>("Log");
    QTest::addColumn<QString>("Columns");
    QTest::addColumn<QString>("Samples");
    // Time is counted from the first row, so 100 and 101 become 0 and 1. The file has energy
    // before charge while the outcome prints charge first, and the empty temperature gives "-"
    // without a problem.
    QTest::newRow("a USB load's monitor: seconds preferred to the date, CRLF")
        << QByteArray("date,voltage,current,power,energy,charge,temp,time_seconds,time_str\r\n"
                      "2024-03-01 10:00:00,12.80,0.000,0.00,0.000,0.0000,21.5,100,00:01:40\r\n"
                      "2024-03-01 10:00:01,12.60,5.002,63.02,0.018,0.0014,,101,00:01:41\r\n")
        << "" << "2: 0 12.8 0 0 0 0 21.5 0\n3: 1 12.6 5.002 63.02 0.0014 0.018 - 0";
    // From 23:59:59 to 00:00:00.5 is 1.5 s once a day is added. Taking set_current or set_voltage
    // for a measurement would show 9 or 10.5 in the samples.
    QTest::newRow("a clock past midnight adds a day; set points left alone")
        << QByteArray("is_on,voltage,current,time,cap_ah,cap_wh,temp,set_current,set_voltage,set_timer\n"
                      "1,12.61,5.00,23:59:59,0.001,0.02,25,9,10.5,0\n1,12.60,5.00,00:00:00.5,0.002,0.03,25,9,10.5,0\n")
        << "" << "2: 0 12.61 5 - 0.001 0.02 25 0\n3: 1.5 12.6 5 - 0.002 0.03 25 0";
    // The total time is used, as the step's own time stays at 0 in each row. The step's text
    // decides the sign: 5000 mA under "CC DChg" gives 5 A, 2500 mA under "CC Chg" gives -2.5 A.
    // The charge is the discharge counter, 1.4 mAh or 0.0014 Ah, not the 7 beside it.
    QTest::newRow("a cycler: preamble, BOM, ';' and decimal commas, mA and mAh, the step sets the sign")
        << QByteArray("\xEF\xBB\xBFTester;BT-1\nChannel;3\n"
                      "Record ID;Step Type;Time;Total Time;Current(mA);Voltage(V);Chg. Cap.(mAh);DChg. Cap.(mAh)\n"
                      "1;Rest;0d 00:00:00.00;1d 00:00:00.00;0;12,80;7;0\n"
                      "2;CC DChg;0d 00:00:00.00;1d 00:00:01.25;-5000;12,6;7;1,4\n"
                      "3;CC Chg;0d 00:00:00.00;1d 00:00:02.25;2500;12,9;7;1,4\n")
        << "" << "4: 0 12.8 0 - 0 - - 1\n5: 1.25 12.6 5 - 0.0014 - - 3\n6: 2.25 12.9 -2.5 - 0.0014 - - 2";
    QTest::newRow("an analyser's file without a header, by the columns given")
        << QByteArray("0\t0,0\t12,80\t0\n60\t5,0\t12,60\t0,0833\n") << "time=s,current=A,voltage=V,charge=Ah"
        << "1: 0 12.8 0 - 0 - - 0\n2: 60 12.6 5 - 0.0833 - - 0";
    // Discharge is positive in the samples, whichever way the file writes it: -5 A becomes 5 A,
    // and -63 W becomes 63 W with it.
    QTest::newRow("a discharge written negative is read positive, power too")
        << QByteArray("time,voltage,current,power\n0,12.6,-5,-63\n1,12.5,-5,-62.5\n") << ""
        << "2: 0 12.6 5 63 - - - 0\n3: 1 12.5 5 62.5 - - - 0";
    // The times are 0.5 and 1 minute, 30 s and 60 s, so the second sample lies 30 s after the
    // first.
    QTest::newRow("minutes and hours as units; quoted cells")
        << QByteArray("Time (min);U [V];I [A]\n\"0,5\";\"12,6\";5\n1;12,5;5\n") << ""
        << "2: 0 12.6 5 - - - - 0\n3: 30 12.5 5 - - - - 0";
    // A 13 in first place cannot be a month, so the dates are day first and the two rows are 10 s
    // apart across midnight.
    QTest::newRow("day-first dates found from a day above 12")
        << QByteArray("timestamp,voltage,current\n13/03/2024 23:59:59,12.6,5\n14/03/2024 00:00:09,12.5,5\n") << ""
        << "2: 0 12.6 5 - - - - 0\n3: 10 12.5 5 - - - - 0";
    QTest::newRow("rows that cannot be read are named and left out")
        << QByteArray("time,voltage,current\n0,12.6,5\n1,x,5\n2,12.5\n\n3,12.4,5\nabc,12.3,5\n4,12.2,5")
        << "" << "2: 0 12.6 5 - - - - 0\n6: 3 12.4 5 - - - - 0\n8: 4 12.2 5 - - - - 0\n"
                 "line 3: the voltage 'x' is not a number\n"
                 "line 4: 2 cells, but the current is in cell 3\n"
                 "line 7: the time 'abc' is not a time";
    // Cells the one-pass reading of a row leaves to the general one: each
    // must read as the plain rows around them do.
    QTest::newRow("signs, spaces, exponents, empty cells and quotes amid plain rows")
        << QByteArray("time,voltage,current,temp\n0,12.6,5,20\n1,+12.5, 5 ,\n2,1.24e1,5e0,\"21\"\n3,12.3,5,21\n"
                      "4,12.2,\"5\",21\n5,12.1,5,x\n")
        << "" << "2: 0 12.6 5 - - - 20 0\n3: 1 12.5 5 - - - - 0\n4: 2 12.4 5 - - - 21 0\n5: 3 12.3 5 - - - 21 0\n"
                 "6: 4 12.2 5 - - - 21 0\nline 7: the temperature 'x' is not a number";
    QTest::newRow("time running backwards refuses the file there")
        << QByteArray("time,voltage,current\n10,12.6,5\n11,12.5,5\n10.5,12.4,5\n12,12.3,5\n") << ""
        << "2: 0 12.6 5 - - - - 0\n3: 1 12.5 5 - - - - 0\n"
           "refused: line 4: the time runs backwards, 0.5 s before the row on line 3";
    // Line breaks alone count as empty, which is a different refusal from that for lines that name
    // no columns.
    QTest::newRow("an empty file") << QByteArray("\r\n\n") << "" << "refused: the file is empty";
    // A header without rows is neither a problem nor a refusal, so the outcome is empty.
    QTest::newRow("a header only") << QByteArray("time,voltage,current\n") << "" << "";
    // The length of 18 carries the NUL bytes past the point where a bare literal would end. The
    // literal is split before "ELF" because E is a hex digit and would be drawn into the \x7f
    // escape.
    QTest::newRow("binary junk")
        << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\n\xff\xfe\x01,\x02\n", 18) << ""
        << "refused: no line names the columns (a time, and a voltage, a current or a power); say what they are "
           "with a columns map such as time=s,current=A,voltage=V,charge=Ah";
}

void TSampleReaderTest::Reads()
{
    QFETCH(QByteArray, Log);
    QFETCH(QString, Columns);
    QFETCH(QString, Samples);
    // One more than the size puts the whole log into one piece, and keeps the piece above zero
    // even for a log of no bytes.
    QCOMPARE(Outcome(Log, Columns, static_cast<std::size_t>(Log.size()) + 1), Samples);
}

void TSampleReaderTest::ReadsInPiecesOfAnySize()
{
    // The date column holds only "x", so the time has to come from time_seconds. The literal is
    // split after the byte order mark because the "d" of "date" would extend the hex escape.
    const QByteArray Log("\xEF\xBB\xBF" "date;voltage;current;temp;time_seconds\r\n"
                         "x;12,6;-5;21;0\r\n\r\nx;12,5;-5;;1\r\nx;y;-5;;2\r\nx;12,4;-5;21,5;3");
    const QString Whole = Outcome(Log, QString(), static_cast<std::size_t>(Log.size()));
    // The problem is checked in the whole reading first; otherwise outcomes that were all wrong in
    // the same way would pass the comparisons below.
    QVERIFY(Whole.contains(QStringLiteral("line 5: the voltage 'y' is not a number")));
    // Pieces of 1 to 11 bytes cut through the byte order mark, the header's names, the numbers and
    // the CR LF pairs. A pair cut in two must not count as two lines, or the 5 in the problem
    // would change.
    for (std::size_t Piece = 1; Piece < 12; ++Piece)
        QCOMPARE(Outcome(Log, QString(), Piece), Whole);
}

void TSampleReaderTest::FindsTheLayout_data()
{
    QTest::addColumn<QByteArray>("Head");
    QTest::addColumn<QString>("Description");
    // Several columns compete for one quantity here. 'Total Time' wins over 'Time', and the
    // discharge counters win over 'Capacity(Ah)' and over the charge energy, whatever their order
    // in the header.
    QTest::newRow("the discharge counters outrank a capacity of no kind; a step's own time gives way")
        << QByteArray("Step Type,Time,Total Time,Current(A),Voltage(V),Capacity(Ah),DChg. Cap.(Ah),"
                      "Chg. Energy(Wh),DChg. Energy(Wh)\nRest,1,1,0,12.8,0,0,0,0\n")
        << "the header on line 1, separated by ',': time 'Total Time' (s), voltage 'Voltage(V)' (V), current "
           "'Current(A)' (A), charge 'DChg. Cap.(Ah)' (Ah), energy 'DChg. Energy(Wh)' (Wh), step 'Step Type' (text)";
    // Names such as 'U1 [mV]' and 'Strom/mA' give their unit in brackets or after a slash. 'Temp'
    // gives none, so its °C comes from the second line, whose other cells are empty. The 0,5 below
    // shows the decimal commas.
    QTest::newRow("a unit alone names the quantity; a unit line under the header")
        << QByteArray("Zeit (h)\tU1 [mV]\tStrom/mA\tTemp\n\t\t\tdegC\n0,5\t12600\t5000\t21\n")
        << "the header on line 1, separated by tab with decimal commas: time 'Zeit (h)' (h), voltage 'U1 [mV]' "
           "(mV), current 'Strom/mA' (mA), temperature 'Temp' (°C)";
    // The bytes \xe4 and \xb0 are not valid UTF-8 where they stand, so the names are converted
    // before they are shown. The literal is split before the "C", which would otherwise belong to
    // the escape.
    QTest::newRow("German names in Latin-1, shown as UTF-8")
        << QByteArray("Zeit [s];Spannung [V];Strom [A];Leistung [W];Kapazit\xe4t [Ah];Energie [Wh];Temperatur [\xb0" "C]\n"
                      "0;12,8;0;0;0;0;21\n")
        << "the header on line 1, separated by ';' with decimal commas: time 'Zeit [s]' (s), voltage 'Spannung [V]' "
           "(V), current 'Strom [A]' (A), power 'Leistung [W]' (W), charge 'Kapazit\u00e4t [Ah]' (Ah), energy "
           "'Energie [Wh]' (Wh), temperature 'Temperatur [\u00b0C]' (\u00b0C)";
    // The capital É is a different byte pair from é, so folding ASCII letters alone would not
    // match 'Étape'. That column holds numbers and is a stepnumber, which has no unit to show.
    QTest::newRow("French names, an accented capital among them")
        << QByteArray("Temps (s)\tTension (V)\tCourant (A)\tPuissance (W)\tCapacit\xc3\xa9 (Ah)\t\xc3\x89nergie (Wh)\t"
                      "Temp\xc3\xa9rature (\xc2\xb0" "C)\t\xc3\x89tape\n0\t12.8\t0\t0\t0\t0\t21\t1\n")
        << "the header on line 1, separated by tab: time 'Temps (s)' (s), voltage 'Tension (V)' (V), current "
           "'Courant (A)' (A), power 'Puissance (W)' (W), charge 'Capacit\u00e9 (Ah)' (Ah), energy '\u00c9nergie (Wh)' "
           "(Wh), temperature 'Temp\u00e9rature (\u00b0C)' (\u00b0C), stepnumber '\u00c9tape'";
    QTest::newRow("Spanish names")
        << QByteArray("Tiempo (s),Tensi\xc3\xb3n (V),Corriente (A),Potencia (W),Capacidad (Ah),Paso\n0,12.8,0,0,0,1\n")
        << "the header on line 1, separated by ',': time 'Tiempo (s)' (s), voltage 'Tensi\u00f3n (V)' (V), current "
           "'Corriente (A)' (A), power 'Potencia (W)' (W), charge 'Capacidad (Ah)' (Ah), stepnumber 'Paso'";
    // The 12,8 in the data row is what adds "with decimal commas" to the description; the same
    // separator without such a cell would not show them.
    QTest::newRow("Dutch names")
        << QByteArray("Tijd (s);Spanning (V);Stroom (A);Vermogen (W);Capaciteit (Ah);Stap\n0;12,8;0;0;0;1\n")
        << "the header on line 1, separated by ';' with decimal commas: time 'Tijd (s)' (s), voltage 'Spanning (V)' "
           "(V), current 'Stroom (A)' (A), power 'Vermogen (W)' (W), charge 'Capaciteit (Ah)' (Ah), stepnumber "
           "'Stap'";
    QTest::newRow("a head's declared length is believed over an earlier line of names")
        << QByteArray("Nb header lines : 4\ntime/s\tEwe/V\nsettings as run\ntime/s\tEcell/V\tI/mA\n0\t4,1\t0\n")
        << "the header on line 4, separated by tab with decimal commas: time 'time/s' (s), voltage 'Ecell/V' (V), "
           "current 'I/mA' (mA)";
    // Three columns are in amperes, and each must keep its own role: swapping them would report
    // the panels' 5 A or the loads' 3 A as the battery's 2 A.
    QTest::newRow("a system monitor: the battery's current, the panels' and the loads'")
        << QByteArray("Time,Battery Voltage (V),Battery Current (A),PV Current (A),Load Current (A)\n0,12.8,2,5,3\n")
        << "the header on line 1, separated by ',': time 'Time' (s), voltage 'Battery Voltage (V)' (V), current "
           "'Battery Current (A)' (A), charger 'PV Current (A)' (A), load 'Load Current (A)' (A)";
    // The same kind of name that is a load beside a battery current becomes the current itself
    // when the file has no other.
    QTest::newRow("the loads' current alone is the current")
        << QByteArray("Time,Voltage (V),Load Current (mA)\n0,12.8,3000\n")
        << "the header on line 1, separated by ',': time 'Time' (s), voltage 'Voltage (V)' (V), current "
           "'Load Current (mA)' (mA)";
    // The first row fits both orders, and the 13 in the second settles it for the whole file, the
    // first row included.
    QTest::newRow("slashed dates shown day first")
        << QByteArray("timestamp,voltage,current\n12/03/2024 23:59:59,12.6,5\n13/03/2024 00:00:09,12.5,5\n")
        << "the header on line 1, separated by ',', dates read day first: time 'timestamp' (date-time), voltage "
           "'voltage' (V), current 'current' (A)";
    // Here the 13 stands second, so it must be the day and the 03 before it the month.
    QTest::newRow("slashed dates shown month first")
        << QByteArray("timestamp,voltage,current\n03/12/2024 23:59:59,12.6,5\n03/13/2024 00:00:09,12.5,5\n")
        << "the header on line 1, separated by ',', dates read month first: time 'timestamp' (date-time), voltage "
           "'voltage' (V), current 'current' (A)";
    // 03/11 can be read both ways, so the reader falls back to month first and the description
    // says that this was not shown by the data.
    QTest::newRow("slashed dates that do not tell, month first taken")
        << QByteArray("timestamp,voltage,current\n03/11/2024 10:00:00,12.6,5\n03/11/2024 10:00:10,12.5,5\n")
        << "the header on line 1, separated by ',', dates read month first (no date in the first lines shows the "
           "order): time 'timestamp' (date-time), voltage 'voltage' (V), current 'current' (A)";
}

void TSampleReaderTest::FindsTheLayout()
{
    QFETCH(QByteArray, Head);
    QFETCH(QString, Description);
    TSampleReader Reader;
    // The samples returned are left aside, since this test is about the layout that the reader
    // settles on.
    Reader.Feed(std::string_view(Head.constData(), static_cast<std::size_t>(Head.size())));
    Reader.Finish();
    // Layout() is a pointer, so it is checked before it is followed; QVERIFY leaves the function
    // when it fails.
    QVERIFY(Reader.Layout() != nullptr);
    QCOMPARE(QString::fromStdString(Reader.Layout()->Description), Description);
}

void TSampleReaderTest::ReadsColumnsMaps_data()
{
    QTest::addColumn<QString>("Map");
    QTest::addColumn<QString>("Problem");
    // An empty Problem means that the map is accepted. "skip" and "step" stand without a unit,
    // unlike the quantities that are measured.
    QTest::newRow("units of every quantity") << "time=hh:mm:ss,skip,voltage=mV,current=mA,power=kW,charge=mAh,"
                                                "energy=Wh,temperature=C,step" << "";
    // The three kinds of current are separate quantities, so having them together does not count
    // as naming one twice.
    QTest::newRow("a charger's and the loads' currents") << "time=s,current=A,charger=mA,load=A" << "";
    // The unit is checked before the missing voltage or current could matter: a charger takes
    // units of current, and W is one of power.
    QTest::newRow("a charger's current is a current") << "time=s,charger=W"
        << "the columns map gives charger the unit 'W', which is not one of its units";
    QTest::newRow("an unknown quantity") << "time=s,volts=V"
        << "the columns map names 'volts'; the quantities are time, voltage, current, power, charge, energy, "
           "temperature, step, stepnumber, charger and load";
    QTest::newRow("a unit of another quantity") << "time=s,current=V"
        << "the columns map gives current the unit 'V', which is not one of its units";
    QTest::newRow("no unit") << "time=s,current" << "the columns map gives current no unit; write it as current=UNIT";
    // The quantity alone decides what is a repeat; the different units do not make these two
    // columns distinct.
    QTest::newRow("twice") << "time=s,current=A,current=mA" << "the columns map names current twice";
    // Voltage and current are both there, but without a time the samples could not be placed one
    // after another.
    QTest::newRow("no time") << "current=A,voltage=V" << "the columns map has no time column; a log needs one";
}

void TSampleReaderTest::ReadsColumnsMaps()
{
    QFETCH(QString, Map);
    QFETCH(QString, Problem);
    std::vector<TColumn> Columns;
    QCOMPARE(QString::fromStdString(ReadColumnsMap(Map.toStdString(), Columns)), Problem);
}

// Each family's header as its published column lists name it, a few rows
// each. Steps: 0 unknown, 1 rest, 2 charge, 3 discharge; a current written
// as a magnitude takes its sign from the step, a charge negative.
void TSampleReaderTest::ReadsCyclersAndTesters_data()
{
    QTest::addColumn<QByteArray>("Log");
    QTest::addColumn<QString>("Samples");
    // The step count gives the number after "#", while the kind stays 0 because no column
    // describes the step in words. The charge follows the discharging column: 2 A for 10 s is
    // 0.005556 Ah, and the 0.9 of the charging column must not appear.
    QTest::newRow("the Battery Data Format's machine names; charging capacity left alone")
        << QByteArray("test_time_second,voltage_volt,current_ampere,step_count,cycle_count,"
                      "charging_capacity_ampere_hour,discharging_capacity_ampere_hour,temperature_cell_celsius\n"
                      "0,4.10,0,1,1,0.9,0,25\n10,4.00,-2,2,1,0.9,0.005556,25.1\n20,3.98,-2,2,1,0.9,0.011111,25.2\n")
        << "2: 0 4.1 0 0 0 #1\n3: 10 4 2 0.005556 0 #2\n4: 20 3.98 2 0.011111 0 #2";
    // The part after the slash is the unit, and the "1" of 'Step Count / 1' marks a plain count.
    // The samples must match those of the machine names above.
    QTest::newRow("the Battery Data Format's labels")
        << QByteArray("Test Time / s,Voltage / V,Current / A,Step Count / 1,Cycle Count / 1,"
                      "Charging Capacity / Ah,Discharging Capacity / Ah,Ambient Temperature / degC\n"
                      "0,4.10,0,1,1,0,0,25\n10,4.00,-2,2,1,0,0.005556,25\n")
        << "2: 0 4.1 0 0 0 #1\n3: 10 4 2 0.005556 0 #2";
    // The test time runs from 30 to 60, giving 0 and 30 s, whereas the step time is 30 in both
    // rows and would show no time passing. The charge agrees: 1.1 A for 30 s is 0.009167 Ah.
    QTest::newRow("a record export: test time over step time and date, step index, discharge capacity")
        << QByteArray("Data_Point,Test_Time(s),Date_Time,Step_Time(s),Step_Index,Cycle_Index,Current(A),Voltage(V),"
                      "Charge_Capacity(Ah),Discharge_Capacity(Ah),Charge_Energy(Wh),Discharge_Energy(Wh),dV/dt(V/s),"
                      "Aux_Temperature_1(C)\n"
                      "1,30.0,2010-09-27 14:12:48,30.0,1,1,0.0,3.45,0.0,0.0,0.0,0.0,0.0,24\n"
                      "2,60.0,2010-09-27 14:13:18,30.0,2,1,-1.1,3.40,0.0,0.009167,0.0,0.031,-0.001,24\n")
        << "2: 0 3.45 0 0 0 #1\n3: 30 3.4 1.1 0.009167 0 #2";
    // The amperes carry no sign, so the state has to give it: 2 A under D stays 2, and 1 A under C
    // becomes -1. 'Step' supplies the number and 'State' the kind.
    QTest::newRow("state C, D, R with amperes as magnitudes: a charge is never a discharge")
        << QByteArray("Rec#\tCyc#\tStep\tTest (Sec)\tStep (Sec)\tAmp-hr\tWatt-hr\tAmps\tVolts\tState\tES\tDPt Time\n"
                      "1\t0\t1\t0\t0\t0\t0\t0\t12.8\tR\t0\t03/11/2024 11:20:00\n"
                      "2\t0\t2\t60\t60\t0.0333\t0.42\t2\t12.6\tD\t0\t03/11/2024 11:21:00\n"
                      "3\t0\t3\t120\t60\t0.0167\t0.21\t1\t13.1\tC\t0\t03/11/2024 11:22:00\n")
        << "2: 0 12.8 0 0 1 #1\n3: 60 12.6 2 0.0333 3 #2\n4: 120 13.1 -1 0.0167 2 #3";
    QTest::newRow("status CHA, DCH, PAU under a units row, clock times")
        << QByteArray("Step,Status,Prog Time,Step Time,Cycle,Cycle Level,Procedure,Voltage,Current,AhAccu,AhCha,AhDch,"
                      "Watt\n,,,,,,,V,A,Ah,Ah,Ah,W\n"
                      "1,PAU,00:00:00.00,00:00:00.00,0,0,p,12.80,0.00,0,0,0,0\n"
                      "2,DCH,00:01:00.00,00:00:00.00,0,0,p,12.60,5.00,-0.0833,0,0.0833,63\n"
                      "3,CHA,00:02:00.00,00:00:00.00,0,0,p,13.20,2.50,-0.0416,0.0417,0.0833,33\n")
        << "3: 0 12.8 0 0 1 #1\n4: 60 12.6 5 0.0833 3 #2\n5: 120 13.2 -2.5 0.0833 2 #3";
    // The last row tells the capacity columns apart: 0.083 is the discharge counter, while the
    // plain capacity has already started anew at 0.033 for the charge. The bytes in T1 are the
    // single character ℃ in UTF-8.
    QTest::newRow("step types CC DChg, CP DChg, CCCV Chg with step IDs")
        << QByteArray("Record ID,Step ID,Cycle ID,Step Type,Time,Total Time,Current(A),Voltage(V),Capacity(Ah),"
                      "Chg. Cap.(Ah),DChg. Cap.(Ah),T1(\xe2\x84\x83)\n"
                      "1,1,1,CC DChg,00:00:00,00:00:00,5.0,12.6,0,0,0,25\n"
                      "2,2,1,CP DChg,00:00:00,00:01:00,5.1,12.3,0.083,0,0.083,25\n"
                      "3,3,1,CCCV Chg,00:00:00,00:02:00,2.0,13.5,0.033,0.033,0.083,25\n")
        << "2: 0 12.6 5 0 3 #1\n3: 60 12.3 5.1 0.083 3 #2\n4: 120 13.5 -2 0.083 2 #3";
    QTest::newRow("an electrochemistry export: its declared head, ox/red, Ns, mA, decimal commas")
        << QByteArray("ASCII FILE\nNb header lines : 4\n\n"
                      "mode\tox/red\terror\tNs\ttime/s\tcontrol/V/mA\tEwe/V\tI/mA\tQ discharge/mA.h\tQ charge/mA.h\n"
                      "3\t0\t0\t0\t0,000\t0\t4,100\t0,000\t0,000\t0,000\n"
                      "1\t0\t0\t1\t10,000\t-500\t4,000\t-500,000\t1,389\t0,000\n"
                      "1\t1\t0\t2\t20,000\t200\t4,050\t200,000\t0,000\t0,556\n")
        << "5: 0 4.1 0 0 3 #0\n6: 10 4 0.5 0.001389 3 #1\n7: 20 4.05 -0.2 0 2 #2";
    QTest::newRow("lines of ~ before the header and on it, Latin-1 degrees, the program's line")
        << QByteArray("~Resultfile from a battery test system\n~Date of Test:\t11.03.2024\n"
                      "~Time[h]\tDataSet\tDate\tt-Step[h]\tLine\tCommand\tU[V]\tI[A]\tAh[Ah]\tT1[\xb0" "C]\n"
                      "0\t1\t11.03.2024 11:20:00\t0\t1\tPause\t12.8\t0\t0\t21\n"
                      "0.5\t2\t11.03.2024 11:50:00\t0.5\t2\tDischarge\t12.5\t-5\t-2.5\t22\n")
        << "4: 0 12.8 0 0 1 #1\n5: 1800 12.5 5 -2.5 3 #2";
}

void TSampleReaderTest::ReadsCyclersAndTesters()
{
    QFETCH(QByteArray, Log);
    QFETCH(QString, Samples);
    QCOMPARE(StepOutcome(Log), Samples);
}

// Times that go back as instruments write them, read on and said; and a
// time that really runs backwards, refused as before.
void TSampleReaderTest::ReadsTimeAsInstrumentsWriteIt_data()
{
    QTest::addColumn<QByteArray>("Log");
    QTest::addColumn<QString>("Samples");
    QTest::newRow("a step's time restarting where the step changes reads on one interval later")
        << QByteArray("Step ID,Step Type,Time,Voltage(V),Current(A)\n1,Rest,0,12.8,0\n1,Rest,10,12.8,0\n"
                      "2,CC DChg,0,12.6,5\n2,CC DChg,10,12.5,5\n3,Rest,0,12.7,0\n3,Rest,10,12.7,0\n")
        << "2: 0 12.8 0 - 1 #1\n3: 10 12.8 0 - 1 #1\n4: 20 12.6 5 - 3 #2\n5: 30 12.5 5 - 3 #2\n"
           "6: 40 12.7 0 - 1 #3\n7: 50 12.7 0 - 1 #3\n"
           "note: the time restarts with each step (2 steps, the first on line 4): each step's time is read on from "
           "the step before, one sampling step (10 s) later";
    // The step starts at 0.5, not 0, so the shift is 19.5: 0.5 becomes 20 and 10.5 becomes 30.
    QTest::newRow("a step's own time where the file has no other, its first row after 0")
        << QByteArray("Step_Index,Step_Time(s),Current(A),Voltage(V)\n1,0,0,12.8\n1,10,0,12.8\n2,0.5,-5,12.6\n"
                      "2,10.5,-5,12.5\n")
        << "2: 0 12.8 0 - 0 #1\n3: 10 12.8 0 - 0 #1\n4: 20 12.6 5 - 0 #2\n5: 30 12.5 5 - 0 #2\n"
           "note: the time restarts with each step (1 step, the first on line 4): each step's time is read on from "
           "the step before, one sampling step (10 s) later";
    QTest::newRow("a step of one row at 0 once the file restarts its steps' time")
        << QByteArray("Step ID,Time,Voltage(V),Current(A)\n1,0,12.8,0\n1,10,12.8,0\n2,0,12.6,5\n2,10,12.5,5\n"
                      "3,0,12.4,5\n4,0,12.3,5\n4,10,12.2,5\n")
        << "2: 0 12.8 0 - 0 #1\n3: 10 12.8 0 - 0 #1\n4: 20 12.6 5 - 0 #2\n5: 30 12.5 5 - 0 #2\n"
           "6: 40 12.4 5 - 0 #3\n7: 50 12.3 5 - 0 #4\n8: 60 12.2 5 - 0 #4\n"
           "note: the time restarts with each step (3 steps, the first on line 4): each step's time is read on from "
           "the step before, one sampling step (10 s) later";
    // 'Line' is taken as a step number, as #1 and #2 show, but a number that changes at each row
    // says nothing about where a step begins and cannot excuse a time that goes back.
    QTest::newRow("a number that changes every row is no step: a time back to 0 is refused")
        << QByteArray("Line,Time,Voltage(V),Current(A)\n1,0,12.8,0\n2,10,12.7,5\n3,0,12.6,5\n")
        << "2: 0 12.8 0 - 0 #1\n3: 10 12.7 5 - 0 #2\n"
           "refused: line 4: the time runs backwards, 10 s before the row on line 3";
    QTest::newRow("a time at 0 within a step still runs backwards")
        << QByteArray("Step ID,Time,Voltage(V),Current(A)\n1,0,12.8,0\n1,10,12.8,0\n1,0,12.6,5\n")
        << "2: 0 12.8 0 - 0 #1\n3: 10 12.8 0 - 0 #1\n"
           "refused: line 4: the time runs backwards, 10 s before the row on line 3";
    // From 02:59:50 back to 02:00:00 is 3590 s. Adding 3600 s leaves a step of 10 s, the same as
    // between the rows before, and the shift holds for the rows after it.
    QTest::newRow("a clock going back an hour from summer time reads on with the hour added")
        << QByteArray("timestamp,voltage,current\n2024-10-27 02:59:40,12.6,5\n2024-10-27 02:59:50,12.5,5\n"
                      "2024-10-27 02:00:00,12.4,5\n2024-10-27 02:00:10,12.3,5\n")
        << "2: 0 12.6 5 - 0 #-1\n3: 10 12.5 5 - 0 #-1\n4: 20 12.4 5 - 0 #-1\n5: 30 12.3 5 - 0 #-1\n"
           "note: line 4: the clock goes back 3590 s after the row on line 3, a change from summer time; read on "
           "with the hour added back";
    // Adding an hour here would turn 10 s back into 3590 s forward, which looks much like this
    // log's hourly step, so the size of the result alone cannot decide.
    QTest::newRow("ten seconds back in an hourly log is no summer hour")
        << QByteArray("timestamp,voltage,current\n2024-10-27 01:00:00,12.6,5\n2024-10-27 02:00:00,12.5,5\n"
                      "2024-10-27 01:59:50,12.4,5\n")
        << "2: 0 12.6 5 - 0 #-1\n3: 3600 12.5 5 - 0 #-1\n"
           "refused: line 4: the time runs backwards, 10 s before the row on line 3";
    // With their offsets taken off, the times are 00:59:50 and 01:00:00, which are 10 s apart. No
    // note is expected, as nothing went back.
    QTest::newRow("zoned times across the change need nothing")
        << QByteArray("timestamp,voltage,current\n2024-03-31T01:59:50+01:00,12.6,5\n2024-03-31T03:00:00+02:00,12.5,5\n")
        << "2: 0 12.6 5 - 0 #-1\n3: 10 12.5 5 - 0 #-1";
    QTest::newRow("a clock set back a second reads on, the times after it moved as much")
        << QByteArray("time,voltage,current\n10:00:00,12.6,5\n10:00:01,12.5,5\n10:00:02,12.4,5\n"
                      "10:00:01,12.3,5\n10:00:02,12.2,5\n")
        << "2: 0 12.6 5 - 0 #-1\n3: 1 12.5 5 - 0 #-1\n4: 2 12.4 5 - 0 #-1\n5: 3 12.3 5 - 0 #-1\n"
           "6: 4 12.2 5 - 0 #-1\n"
           "note: line 5: the clock goes back 1 s after the row on line 4, as a clock being set; read on one "
           "sampling step (1 s) after that row, the times after it moved as much";
    QTest::newRow("a date-time going back ten seconds is refused")
        << QByteArray("timestamp,voltage,current\n2024-03-11 10:00:20,12.6,5\n2024-03-11 10:00:10,12.5,5\n")
        << "2: 0 12.6 5 - 0 #-1\nrefused: line 3: the time runs backwards, 10 s before the row on line 2";
    QTest::newRow("a date showing the order only after the head refuses the file there")
        << QByteArray("timestamp,voltage,current\n12/03/2024 23:59:50,12.6,5\n13/03/2024 00:00:00,12.5,5\n")
               .replace("\n13/", QByteArray(TSampleReader::HeadLines, '\n') + "13/")
        << "2: 0 12.6 5 - 0 #-1\nrefused: line 4098: the date '13/03/2024 00:00:00' is written day first, but the "
           "dates before it showed no order and were read month first";
    QTest::newRow("a twelve-hour clock passing noon")
        << QByteArray("Date Time,Voltage (V),Current (A)\n03/11/2024 11:59:59 AM,12.6,5\n"
                      "03/11/2024 12:00:09 PM,12.5,5\n03/11/2024 01:00:09 PM,12.4,5\n")
        << "2: 0 12.6 5 - 0 #-1\n3: 10 12.5 5 - 0 #-1\n4: 3610 12.4 5 - 0 #-1";
    QTest::newRow("an empty voltage and a NaN one are both rows left out; a NaN temperature is none")
        << QByteArray("time,voltage,current,temp\n0,12.6,5,20\n1,,5,20\n2,NaN,5,20\n3,12.4,5,NaN\n4,12.3,,\n")
        << "2: 0 12.6 5 - 0 #-1\n5: 3 12.4 5 - 0 #-1\nline 3: the voltage cell is empty\n"
           "line 4: the voltage 'NaN' is not a number\nline 6: the current cell is empty";
}

void TSampleReaderTest::ReadsTimeAsInstrumentsWriteIt()
{
    QFETCH(QByteArray, Log);
    QFETCH(QString, Samples);
    QCOMPARE(StepOutcome(Log), Samples);
}

// A header that names some columns but not all a log needs: what it names,
// what it lacks, and the columns map that reads the file; that map given,
// the file reads.
void TSampleReaderTest::SaysWhichColumnIsMissing_data()
{
    // Refusal is the whole outcome without a map, so no sample may come before it. Samples is the
    // outcome for the same bytes once Map is given.
    QTest::addColumn<QByteArray>("Log");
    QTest::addColumn<QString>("Refusal");
    QTest::addColumn<QString>("Map");
    QTest::addColumn<QString>("Samples");
    QTest::newRow("a time the header does not name, date-times in it")
        << QByteArray("Messzeitpunkt;Voltage [V];Current [A]\n11.03.2024 11:20:00;12,6;5\n11.03.2024 11:20:10;12,5;5\n")
        << "refused: the header on line 1 names the voltage 'Voltage [V]' and the current 'Current [A]' but no time; "
           "say which column is the time with the columns map time=datetime,voltage=V,current=A"
        << "time=datetime,voltage=V,current=A" << "2: 0 12.6 5 - 0 #-1\n3: 10 12.5 5 - 0 #-1";
    // The mV and mA of the header are carried into the map, so 12600 and 5000 read as 12.6 V and 5
    // A.
    QTest::newRow("a time in seconds")
        << QByteArray("Sekunde,U (mV),I (mA)\n0,12600,5000\n1,12500,5000\n")
        << "refused: the header on line 1 names the voltage 'U (mV)' and the current 'I (mA)' but no time; say "
           "which column is the time with the columns map time=s,voltage=mV,current=mA"
        << "time=s,voltage=mV,current=mA" << "2: 0 12.6 5 - 0 #-1\n3: 1 12.5 5 - 0 #-1";
    // The voltage alone is enough to read the file, and the current shows as "-". The map proposes
    // a voltage for the column left unnamed, although the refusal says that it may be a current or
    // a power.
    QTest::newRow("no voltage, current or power")
        << QByteArray("Zeit;Messwert;Temperatur\n0;12,6;21\n1;12,5;21\n")
        << "refused: the header on line 1 names the time 'Zeit' and the temperature 'Temperatur' but no voltage, "
           "current or power; say which column is the voltage, the current or the power with the columns map "
           "time=s,voltage=V,temperature=C"
        << "time=s,voltage=V,temperature=C" << "2: 0 12.6 - - 0 #-1\n3: 1 12.5 - - 0 #-1";
}

void TSampleReaderTest::SaysWhichColumnIsMissing()
{
    QFETCH(QByteArray, Log);
    QFETCH(QString, Refusal);
    QFETCH(QString, Map);
    QFETCH(QString, Samples);
    QCOMPARE(StepOutcome(Log), Refusal);
    // The proposed map is tried on the very bytes that were refused, which proves that following
    // the advice works.
    if (!Map.isEmpty())
        QCOMPARE(StepOutcome(Log, Map), Samples);
}

// A header a load profile can use (a time and a load) but a discharge
// cannot: what it lacks, with the map that reads it for one.
void TSampleReaderTest::SaysWhatADischargeLacks_data()
{
    QTest::addColumn<QByteArray>("Log");
    QTest::addColumn<QString>("Lacking");
    // The reader accepts this file and only records in Lacking what a discharge would miss. The
    // date-times in the cells make the proposed unit datetime, not s.
    QTest::newRow("no voltage named, a date-time's map by its cells")
        << QByteArray("Datum;Messwert;Strom [A]\n11.03.2024 10:00:00;12,8;0\n")
        << "the header on line 1 names the time 'Datum' and the current 'Strom [A]' but no voltage; say which column "
           "is the voltage with the columns map time=datetime,voltage=V,current=A";
    // The h in the proposed map comes from the units row, as 'Zeit' itself names no unit. The
    // unnamed column's unit cell is empty, so A is proposed for it.
    QTest::newRow("no current or power named, under a units row")
        << QByteArray("Zeit\tSpannung\tMesswert\nh\tV\t\n0,5\t12,8\t0\n")
        << "the header on line 1 names the time 'Zeit' and the voltage 'Spannung' but no current or power; say which "
           "column is the current or the power with the columns map time=h,voltage=V,current=A";
    // An empty Lacking means that a discharge can be read from the file.
    QTest::newRow("a power stands for the current") << QByteArray("time,voltage,power\n0,12.8,0\n") << "";
}

void TSampleReaderTest::SaysWhatADischargeLacks()
{
    QFETCH(QByteArray, Log);
    QFETCH(QString, Lacking);
    TSampleReader Reader;
    Reader.Feed(std::string_view(Log.constData(), static_cast<std::size_t>(Log.size())));
    Reader.Finish();
    // A layout must exist even where something is lacking, and the pointer is checked before
    // Lacking is read through it.
    QVERIFY(Reader.Layout() != nullptr);
    QCOMPARE(QString::fromStdString(Reader.Layout()->Lacking), Lacking);
}

void TSampleReaderTest::ReadsSteps_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("OxRed");
    QTest::addColumn<int>("Step");
    // The codes are written out as numbers, the same ones that the outcomes above print, so a
    // change in the order of the step values fails here.
    const int Rest = 1, Charge = 2, Discharge = 3, Unknown = 0;
    QTest::newRow("CC DChg") << "CC DChg" << false << Discharge;
    QTest::newRow("CP DChg") << "CP DChg" << false << Discharge;
    QTest::newRow("CCCV Chg") << "CCCV Chg" << false << Charge;
    QTest::newRow("CC Chg") << "CC Chg" << false << Charge;
    // The spaces around the word must not matter, nor must the small letter of the "r" below.
    QTest::newRow("Rest") << " Rest " << false << Rest;
    QTest::newRow("state D") << "D" << false << Discharge;
    QTest::newRow("state C") << "C" << false << Charge;
    QTest::newRow("state R") << "r" << false << Rest;
    QTest::newRow("status DCH") << "DCH" << false << Discharge;
    QTest::newRow("status CHA") << "CHA" << false << Charge;
    QTest::newRow("status PAU") << "PAU" << false << Rest;
    // "charge" is contained in the French word, so a search for charging words alone would give
    // the opposite sign to the current. The literal is split because the "c" is a hex digit.
    QTest::newRow("a French discharge holds a charge's word") << "D\xc3\xa9" "charge" << false << Discharge;
    // "laden" is inside "Entladen", the same trap as in the French word.
    QTest::newRow("a German discharge holds a charge's word") << "Entladen" << false << Discharge;
    QTest::newRow("a German charge") << "Laden" << false << Charge;
    // The word starts with the same three letters as the status CHA, so matching by that beginning
    // alone would make it a charge.
    QTest::newRow("a change is no charge") << "Change" << false << Unknown;
    QTest::newRow("ox/red 1, an oxidation: a charge") << "1" << true << Charge;
    QTest::newRow("ox/red 0, a reduction: a discharge") << "0" << true << Discharge;
    // The same "1" is a charge two rows up; which function reads the cell decides, as the digit
    // has a meaning only in an ox/red column.
    QTest::newRow("a digit in a step column of words") << "1" << false << Unknown;
}

void TSampleReaderTest::ReadsSteps()
{
    QFETCH(QString, Text);
    QFETCH(bool, OxRed);
    QFETCH(int, Step);
    const std::string Cell = Text.toStdString();
    // The caller has to know which kind of column the cell came from, so OxRed picks the function
    // and the cell's text is passed on unchanged.
    QCOMPARE(static_cast<int>(OxRed ? OxRedStepOf(Cell) : StepOf(Cell)), Step);
}

QTEST_GUILESS_MAIN(TSampleReaderTest)
#include "tst_samplereader.moc"
