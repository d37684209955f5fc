// Loggers' files read as timed samples: every layout into the same units,
// rows that cannot be read named by their line, and the same samples
// whatever the pieces the bytes arrive in.

#include <QtTest>

#include "Common/Logs/SampleReader.h"
#include "Common/Text/Quantity.h"

using namespace Voltmere;

namespace {

QString Value(double V)
{
    return Has(V) ? QString::fromStdString(SignificantText(V, 6)) : QStringLiteral("-");
}

// "t V I P Ah Wh C step" of each sample, a line each, then the problems.
QString Outcome(const QByteArray& Bytes, const QString& Columns, std::size_t Piece)
{
    std::vector<TColumn> Map;
    if (!Columns.isEmpty()) {
        const std::string Problem = ReadColumnsMap(Columns.toStdString(), Map);
        if (!Problem.empty())
            return QStringLiteral("map: ") + QString::fromStdString(Problem);
    }
    TSampleReader Reader(Map);
    QStringList Lines;
    const auto Take = [&](std::span<const TSample> Samples) {
        for (const TSample& S : Samples)
            Lines << QStringLiteral("%1: %2 %3 %4 %5 %6 %7 %8 %9")
                         .arg(S.Line)
                         .arg(Value(S.Seconds), Value(S.Volts), Value(S.Amperes), Value(S.Watts), Value(S.AmpHours),
                              Value(S.WattHours), Value(S.Celsius))
                         .arg(static_cast<int>(S.Step));
    };
    const std::string_view Text(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
    for (std::size_t At = 0; At < Text.size(); At += Piece)
        Take(Reader.Feed(Text.substr(At, Piece)));
    Take(Reader.Finish());
    for (const std::string& Problem : Reader.Problems())
        Lines << QString::fromStdString(Problem);
    if (Reader.Refused())
        Lines << QStringLiteral("refused: ") + QString::fromStdString(Reader.Refusal());
    return Lines.join(QLatin1Char('\n'));
}

} // namespace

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
};

void TSampleReaderTest::Reads_data()
{
    QTest::addColumn<QByteArray>("Log");
    QTest::addColumn<QString>("Columns");
    QTest::addColumn<QString>("Samples");
    QTest::newRow("a USB load's monitor: seconds preferred to the date, CRLF")
        << QByteArray("date,voltage,current,power,energy,charge,temp,time_seconds,time_str\r\n"
                      "2024-03-01 10:00:00,12.80,0.000,0.00,0.000,0.0000,21.5,100,00:01:40\r\n"
                      "2024-03-01 10:00:01,12.60,5.002,63.02,0.018,0.0014,,101,00:01:41\r\n")
        << "" << "2: 0 12.8 0 0 0 0 21.5 0\n3: 1 12.6 5.002 63.02 0.0014 0.018 - 0";
    QTest::newRow("a clock past midnight adds a day; set points left alone")
        << QByteArray("is_on,voltage,current,time,cap_ah,cap_wh,temp,set_current,set_voltage,set_timer\n"
                      "1,12.61,5.00,23:59:59,0.001,0.02,25,9,10.5,0\n1,12.60,5.00,00:00:00.5,0.002,0.03,25,9,10.5,0\n")
        << "" << "2: 0 12.61 5 - 0.001 0.02 25 0\n3: 1.5 12.6 5 - 0.002 0.03 25 0";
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
    QTest::newRow("a discharge written negative is read positive, power too")
        << QByteArray("time,voltage,current,power\n0,12.6,-5,-63\n1,12.5,-5,-62.5\n") << ""
        << "2: 0 12.6 5 63 - - - 0\n3: 1 12.5 5 62.5 - - - 0";
    QTest::newRow("minutes and hours as units; quoted cells")
        << QByteArray("Time (min);U [V];I [A]\n\"0,5\";\"12,6\";5\n1;12,5;5\n") << ""
        << "2: 0 12.6 5 - - - - 0\n3: 30 12.5 5 - - - - 0";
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
    QTest::newRow("an empty file") << QByteArray("\r\n\n") << "" << "refused: the file is empty";
    QTest::newRow("a header only") << QByteArray("time,voltage,current\n") << "" << "";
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
    QCOMPARE(Outcome(Log, Columns, static_cast<std::size_t>(Log.size()) + 1), Samples);
}

void TSampleReaderTest::ReadsInPiecesOfAnySize()
{
    const QByteArray Log("\xEF\xBB\xBF" "date;voltage;current;temp;time_seconds\r\n"
                         "x;12,6;-5;21;0\r\n\r\nx;12,5;-5;;1\r\nx;y;-5;;2\r\nx;12,4;-5;21,5;3");
    const QString Whole = Outcome(Log, QString(), static_cast<std::size_t>(Log.size()));
    QVERIFY(Whole.contains(QStringLiteral("line 5: the voltage 'y' is not a number")));
    for (std::size_t Piece = 1; Piece < 12; ++Piece)
        QCOMPARE(Outcome(Log, QString(), Piece), Whole);
}

void TSampleReaderTest::FindsTheLayout_data()
{
    QTest::addColumn<QByteArray>("Head");
    QTest::addColumn<QString>("Description");
    QTest::newRow("the discharge counters outrank a capacity of no kind; a step's own time is no time")
        << QByteArray("Step Type,Time,Total Time,Current(A),Voltage(V),Capacity(Ah),DChg. Cap.(Ah),"
                      "Chg. Energy(Wh),DChg. Energy(Wh)\nRest,1,1,0,12.8,0,0,0,0\n")
        << "the header on line 1, separated by ',': time 'Total Time' (s), voltage 'Voltage(V)' (V), current "
           "'Current(A)' (A), charge 'DChg. Cap.(Ah)' (Ah), energy 'DChg. Energy(Wh)' (Wh), step 'Step Type' (text)";
    QTest::newRow("a unit alone names the quantity; a unit line under the header")
        << QByteArray("Zeit (h)\tU1 [mV]\tStrom/mA\tTemp\n\t\t\tdegC\n0,5\t12600\t5000\t21\n")
        << "the header on line 1, separated by tab with decimal commas: time 'Zeit (h)' (h), voltage 'U1 [mV]' "
           "(mV), current 'Strom/mA' (mA), temperature 'Temp' (°C)";
}

void TSampleReaderTest::FindsTheLayout()
{
    QFETCH(QByteArray, Head);
    QFETCH(QString, Description);
    TSampleReader Reader;
    Reader.Feed(std::string_view(Head.constData(), static_cast<std::size_t>(Head.size())));
    Reader.Finish();
    QVERIFY(Reader.Layout() != nullptr);
    QCOMPARE(QString::fromStdString(Reader.Layout()->Description), Description);
}

void TSampleReaderTest::ReadsColumnsMaps_data()
{
    QTest::addColumn<QString>("Map");
    QTest::addColumn<QString>("Problem");
    QTest::newRow("units of every quantity") << "time=hh:mm:ss,skip,voltage=mV,current=mA,power=kW,charge=mAh,"
                                                "energy=Wh,temperature=C,step" << "";
    QTest::newRow("an unknown quantity") << "time=s,volts=V"
        << "the columns map names 'volts'; the quantities are time, voltage, current, power, charge, energy, "
           "temperature and step";
    QTest::newRow("a unit of another quantity") << "time=s,current=V"
        << "the columns map gives current the unit 'V', which is not one of its units";
    QTest::newRow("no unit") << "time=s,current" << "the columns map gives current no unit; write it as current=UNIT";
    QTest::newRow("twice") << "time=s,current=A,current=mA" << "the columns map names current twice";
    QTest::newRow("no time") << "current=A,voltage=V" << "the columns map has no time column; a log needs one";
}

void TSampleReaderTest::ReadsColumnsMaps()
{
    QFETCH(QString, Map);
    QFETCH(QString, Problem);
    std::vector<TColumn> Columns;
    QCOMPARE(QString::fromStdString(ReadColumnsMap(Map.toStdString(), Columns)), Problem);
}

QTEST_GUILESS_MAIN(TSampleReaderTest)
#include "tst_samplereader.moc"
