// What the workbench pages show, from the texts of their fields: each field
// read, the datasheet's table read row by row, the results' texts, and the
// plots' numbers, which must lie on the law the core fitted.

#include <QtTest>

#include <algorithm>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "Common/Calculator/Equation.h"
#include "Common/Pages/PageResults.h"
#include "Platform/Failure.h"
#include "SeparatorScope.h"

using namespace Voltmere;

namespace {

// Relative closeness, for values that went through double for drawing.
bool Near(long double A, long double B, long double Tolerance = 1e-12L)
{
    return std::fabs(A - B) <= Tolerance * std::fabs(B);
}


std::vector<TRatingTexts> Rows(const QString& Joined)
{
    std::vector<TRatingTexts> Result;
    if (Joined.isEmpty())
        return Result;
    for (const QString& Row : Joined.split(QLatin1Char('|'))) {
        const QStringList Cells = Row.split(QLatin1Char(';'));
        Result.push_back({Cells.value(0).toStdString(), Cells.value(1).toStdString()});
    }
    return Result;
}

} // namespace

class TPageResultsTest : public QObject {
    Q_OBJECT

private slots:
    void ReadsAField_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("HasValue");
        QTest::addColumn<double>("Value");
        QTest::addColumn<QString>("Problem");
        QTest::newRow("empty: nothing yet, no problem") << "" << false << 0.0 << "";
        QTest::newRow("spaces only: nothing yet") << "   " << false << 0.0 << "";
        QTest::newRow("decimal point") << "2.5" << true << 2.5 << "";
        QTest::newRow("decimal comma") << "2,5" << true << 2.5 << "";
        QTest::newRow("spaces round it") << " 12 " << true << 12.0 << "";
        QTest::newRow("a word") << "12x" << false << 0.0 << "I1 '12x' is not a number above zero";
        QTest::newRow("zero") << "0" << false << 0.0 << "I1 '0' is not a number above zero";
        QTest::newRow("negative") << "-3" << false << 0.0 << "I1 '-3' is negative: currents from 0.000001 to 100000 A";
        QTest::newRow("its unit after it") << "500 mA" << true << 0.5 << "";
        QTest::newRow("beyond the currents a battery gives")
            << "2e5" << false << 0.0 << "I1 '2e5' is out of range: currents from 0.000001 to 100000 A";
        QTest::newRow("a control character escaped") << "1\x1b[2J" << false << 0.0
                                                      << "I1 '1\\x1b[2J' is not a number above zero";
    }
    void ReadsAField()
    {
        QFETCH(QString, Text);
        QFETCH(bool, HasValue);
        QFETCH(double, Value);
        QFETCH(QString, Problem);
        const TFieldReading Read = ReadField("I1", Text.toStdString(), TQuantityKind::Amperes);
        QCOMPARE(Read.Value.has_value(), HasValue);
        if (HasValue)
            QVERIFY(Near(*Read.Value, Value));
        QCOMPARE(QString::fromStdString(Read.Problem), Problem);
    }

    // Each field of the pages by the name it is shown with, read as its
    // kind: the range in the problem is that kind's.
    // Each field of the pages read as its kind, with the kind's units and
    // range; the load in the unit the page has chosen.
    void ReadsEachFieldAsItsKind_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("Kind");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("HasValue");
        QTest::addColumn<QString>("Problem");
        const int Hours = int(TQuantityKind::Hours), Amperes = int(TQuantityKind::Amperes),
                  AmpereHours = int(TQuantityKind::AmpereHours), Exponent = int(TQuantityKind::Exponent),
                  Volts = int(TQuantityKind::Volts), Watts = int(TQuantityKind::Watts);
        QTest::newRow("t1 in minutes") << "t1" << Hours << "90 min" << true << "";
        QTest::newRow("t2 beyond the hours") << "t2" << Hours << "200000" << false
                                             << "t2 '200000' is out of range: times from 0.001 to 100000 h";
        QTest::newRow("I2 in its unit") << "I2" << Amperes << "5 A" << true << "";
        QTest::newRow("H with its unit") << "H" << Hours << "20 h" << true << "";
        QTest::newRow("C beyond the capacities")
            << "C" << AmpereHours << "2e6" << false << "C '2e6' is out of range: capacities from 0.000001 to 1000000 Ah";
        QTest::newRow("n beyond a battery's") << "n" << Exponent << "7" << false
                                              << "n '7' is out of range: exponents from 0.5 to 5";
        QTest::newRow("n below 1 is still a battery's") << "n" << Exponent << "0.9" << true << "";
        QTest::newRow("the voltage beyond a string's")
            << "the voltage" << Volts << "5000" << false
            << "the voltage '5000' is out of range: voltages from 0.1 to 2000 V";
        QTest::newRow("a load in watts within the powers") << "the load" << Watts << "200000" << true << "";
        QTest::newRow("the same load in amperes beyond the currents")
            << "the load" << Amperes << "200000" << false
            << "the load '200000' is out of range: currents from 0.000001 to 100000 A";
        QTest::newRow("a load in watts written in amperes")
            << "the load" << Watts << "5 A" << false << "the load '5 A' is not a number above zero";
    }
    void ReadsEachFieldAsItsKind()
    {
        QFETCH(QString, Name);
        QFETCH(int, Kind);
        QFETCH(QString, Text);
        QFETCH(bool, HasValue);
        QFETCH(QString, Problem);
        const TFieldReading Read = ReadField(Name.toStdString(), Text.toStdString(), static_cast<TQuantityKind>(Kind));
        QCOMPARE(Read.Value.has_value(), HasValue);
        QCOMPARE(QString::fromStdString(Read.Problem), Problem);
    }

    void ReadsTheTable_data()
    {
        QTest::addColumn<QString>("Table");      // rows by "|", cells by ";"
        QTest::addColumn<bool>("Complete");
        QTest::addColumn<QString>("Status");
        QTest::addColumn<QString>("RowsRead");   // the table rows that gave ratings
        QTest::newRow("two ratings") << "5;85|20;100" << true << "" << "0 1";
        QTest::newRow("blank rows between are no ratings and no problem")
            << ";|5;85| ; |20;100|;" << true << "" << "1 3";
        QTest::newRow("one rating is not enough")
            << "5;85|;" << false << "Type two ratings at least: the hours and the Ah of each." << "0";
        QTest::newRow("an empty table") << "" << false << "Type two ratings at least: the hours and the Ah of each."
                                        << "";
        QTest::newRow("a bad cell, named by row and column")
            << "5;85|20;1OO|10;92" << false << "Ah in row 2 '1OO' is not a number above zero." << "0 2";
        QTest::newRow("hours without Ah") << "5;85|20;" << false << "The Ah in row 2 are missing." << "0";
        QTest::newRow("Ah without hours") << "5;85|;100|10;92" << false << "The hours in row 2 are missing."
                                          << "0 2";
        QTest::newRow("values with their units") << "5 h;85 Ah|20h;100Ah" << true << "" << "0 1";
        QTest::newRow("a value out of range") << "5;85|200000;100" << false
                                              << "Hours in row 2 '200000' is out of range: times from 0.001 to 100000 h."
                                              << "0";
        QTest::newRow("a rating whose current no battery draws")
            << "5;85|20;0.000001" << false
            << "The current in row 2 (Ah / hours) is 0.05 µA, out of range: currents from 0.000001 to 100000 A."
            << "0";
    }
    void ReadsTheTable()
    {
        QFETCH(QString, Table);
        QFETCH(bool, Complete);
        QFETCH(QString, Status);
        QFETCH(QString, RowsRead);
        const std::vector<TRatingTexts> Texts = Rows(Table);
        const TDatasheetReading Read = ReadDatasheet(Texts);
        QCOMPARE(Read.Complete, Complete);
        QCOMPARE(QString::fromStdString(Read.Status), Status);
        QStringList Got;
        for (std::size_t Row : Read.RowOfRating)
            Got << QString::number(Row);
        QCOMPARE(Got.join(QLatin1Char(' ')), RowsRead);
        QCOMPARE(Read.Hours.size(), Texts.size());
        QCOMPARE(Read.Ratings.size(), Read.RowOfRating.size());
    }

    // What is still to type is a hint; a cell that does not read is a
    // problem.
    void HintOrProblem_data()
    {
        QTest::addColumn<QString>("Table");
        QTest::addColumn<bool>("Problem");
        QTest::newRow("nothing typed yet") << "" << false;
        QTest::newRow("empty rows") << ";|;|;" << false;
        QTest::newRow("one rating so far") << "5;85|;" << false;
        QTest::newRow("two ratings") << "5;85|20;100" << false;
        QTest::newRow("a cell that is no number") << "5;85|20;1OO" << true;
        QTest::newRow("Ah missing beside hours") << "5;85|20;" << true;
        QTest::newRow("one rating that does not read") << "5;x" << true;
    }
    void HintOrProblem()
    {
        QFETCH(QString, Table);
        QFETCH(bool, Problem);
        const TDatasheetReading Read = ReadDatasheet(Rows(Table));
        QCOMPARE(Read.StatusIsProblem, Problem);
        QCOMPARE(Read.Status.empty(), Read.Complete);
    }

    // The plot is the fit: each rating at its current and hours, the line on
    // the fitted law clipped to the frame, the worst rating marked, every
    // point inside the frame and clear of its limits. The fits were worked
    // apart from the core (python3 with mpmath at 40 digits): the
    // least-squares line ln H = ln H1 - n ln I over the ratings (I = C / H),
    // H1 the hours it gives at 1 A, and each rating's residual C / (I' H) - 1
    // where I' is the line's current at the rating's hours, to one decimal.
    void DatasheetPlotIsTheFit_data()
    {
        QTest::addColumn<QString>("Table");
        QTest::addColumn<double>("N");
        QTest::addColumn<double>("HoursAt1A");
        QTest::addColumn<QString>("NText");
        QTest::addColumn<QString>("RSquared");
        QTest::addColumn<int>("Worst");
        QTest::addColumn<QStringList>("Residuals");
        QTest::newRow("four ratings of a lead-acid datasheet")
            << "1;60|5;85|10;92|20;100" << 1.2076058222819648 << 144.64045547402284 << "1.21" << "0.9989" << 1
            << QStringList{"-2.4 %", "+4.8 %", "+0.7 %", "-2.9 %"};
        // Two ratings: the line passes through both, and the first counts as the worst.
        QTest::newRow("two ratings, out of order")
            << "20;100|5;85" << 1.1328012683522792 << 123.82949537725646 << "1.13" << "1.0000" << 0
            << QStringList{"0.0 %", "0.0 %"};
        QTest::newRow("twenty ratings")
            << "1;50|2;62|3;68|4;72|5;75|6;77|8;80|10;83|12;84|15;86|20;90|24;91|30;93|36;94|48;96|60;98|72;99|100;"
               "101|120;102|200;105"
            << 1.1399141530145644 << 105.29637502952455 << "1.14" << "0.9981" << 0
            << QStringList{"-15.9 %", "-4.2 %", "-0.1 %", "+2.2 %", "+3.5 %", "+3.9 %", "+4.2 %",
                           "+5.2 %",  "+4.1 %", "+3.7 %", "+4.8 %", "+3.6 %", "+3.0 %", "+1.8 %",
                           "+0.4 %",  "-0.3 %", "-1.5 %", "-3.5 %", "-4.7 %", "-7.8 %"};
        QTest::newRow("a rating far off the line")
            << "1;60|5;85|10;120|20;100" << 1.2341729060520592 << 168.62413245367028 << "1.23" << "0.9827" << 2
            << QStringList{"-5.9 %", "-1.7 %", "+21.6 %", "-11.1 %"};
    }
    void DatasheetPlotIsTheFit()
    {
        QFETCH(QString, Table);
        QFETCH(double, N);
        QFETCH(double, HoursAt1A);
        QFETCH(QString, NText);
        QFETCH(QString, RSquared);
        QFETCH(int, Worst);
        QFETCH(QStringList, Residuals);
        const std::vector<TRatingTexts> Texts = Rows(Table);
        const TDatasheetReading Read = ReadDatasheet(Texts);
        QVERIFY(Read.Complete);
        const TDatasheetResults R = SolveDatasheet(Read.Ratings);
        const TPlotData& Plot = R.Plot;
        QVERIFY(Plot.Refused.empty());
        QCOMPARE(Plot.Points.size(), Texts.size());
        for (std::size_t I = 0; I < Texts.size(); ++I) {
            const double Hours = QString::fromStdString(Texts[I].Hours).toDouble();
            const double Capacity = QString::fromStdString(Texts[I].Capacity).toDouble();
            QVERIFY(Near(Plot.Points[I].X, Capacity / Hours, 1e-15L));
            QVERIFY(Near(Plot.Points[I].Y, Hours, 1e-15L));
        }
        QVERIFY(Plot.Marked);
        QCOMPARE(Plot.Marked->X, Plot.Points[static_cast<std::size_t>(Worst)].X);
        QCOMPARE(Plot.Line.size(), std::size_t(2));
        for (const TPlotPoint& P : Plot.Line)
            QVERIFY(Near(P.Y, HoursAt1A * std::pow(P.X, -N), 1e-12L));
        for (const TPlotPoint& P : Plot.Points) {
            // Clear of the limits by the margin, a fifth of a decade at least.
            QVERIFY(Plot.X.Low * 1.5 < P.X && P.X * 1.5 < Plot.X.High);
            QVERIFY(Plot.Y.Low * 1.5 < P.Y && P.Y * 1.5 < Plot.Y.High);
        }
        for (const TPlotPoint& P : Plot.Line) {
            QVERIFY(Plot.X.Low <= P.X && P.X <= Plot.X.High);
            QVERIFY(Plot.Y.Low <= P.Y && P.Y <= Plot.Y.High);
        }
        QStringList GotResiduals;
        for (const std::string& Residual : R.Residuals)
            GotResiduals << QString::fromStdString(Residual);
        QCOMPARE(GotResiduals, Residuals);
        // One exponent for each pair of ratings next to each other in hours,
        // a few of them shown.
        QCOMPARE(R.Fit.Pairs.size(), Texts.size() - 1);
        QCOMPARE(R.Pairs.size(), std::min(Texts.size() - 1, ShownLineCount));
        QCOMPARE(QString::fromStdString(R.N), NText);
        QCOMPARE(QString::fromStdString(R.RSquared), RSquared);
        QVERIFY(QString::fromStdString(Plot.Caption).startsWith(QStringLiteral("n = ") + NText));
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("n = ") + NText));
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("R² = ") + RSquared));
    }

    // The four-rating datasheet by hand. Currents 60, 17, 9.2 and 5 A; hours
    // 1 to 20. Runtime against current: X 5..60 is log 0.699..1.778, less and
    // plus a fifth of a decade 0.499..1.978, in twentieths 9..40, and 40 is a
    // decade, so 41: 10^0.45 .. 10^2.05. Y 1..20 is 0..1.301 ± 0.2, in
    // twentieths -4..31: 10^-0.2 .. 10^1.55. Capacity against hours: X as Y
    // before; Y 60..100 Ah is 1.778..2 ± 0.2, twentieths 31..44, one decade
    // inside (40), so out to the nearer one, 20, a step below: 19..44.
    void DatasheetFramesByHand_data()
    {
        QTest::addColumn<int>("View");
        QTest::addColumn<double>("XLow");
        QTest::addColumn<double>("XHigh");
        QTest::addColumn<double>("YLow");
        QTest::addColumn<double>("YHigh");
        QTest::addColumn<QString>("XTitle");
        QTest::newRow("runtime against current") << int(TDatasheetView::RuntimeAgainstCurrent) << 2.8183829312644537
                                                 << 112.20184543019634 << 0.63095734448019325 << 35.481338923357548
                                                 << "Current (A)";
        QTest::newRow("capacity against hour rate") << int(TDatasheetView::CapacityAgainstHours) << 0.63095734448019325
                                                    << 35.481338923357548 << 8.9125093813374553 << 158.48931924611135
                                                    << "Hour rate (h)";
    }
    void DatasheetFramesByHand()
    {
        QFETCH(int, View);
        QFETCH(double, XLow);
        QFETCH(double, XHigh);
        QFETCH(double, YLow);
        QFETCH(double, YHigh);
        QFETCH(QString, XTitle);
        const std::vector<TRating> Ratings = {{1, 60}, {5, 85}, {10, 92}, {20, 100}};
        const TDatasheetResults R = SolveDatasheet(Ratings, static_cast<TDatasheetView>(View));
        QVERIFY(Near(R.Plot.X.Low, XLow));
        QVERIFY(Near(R.Plot.X.High, XHigh));
        QVERIFY(Near(R.Plot.Y.Low, YLow));
        QVERIFY(Near(R.Plot.Y.High, YHigh));
        QCOMPARE(QString::fromStdString(R.Plot.XTitle), XTitle);
        QCOMPARE(QString::fromStdString(R.Plot.Caption), QStringLiteral("n = 1.21, R² = 0.9989"));
        if (View == int(TDatasheetView::CapacityAgainstHours)) {
            // The 5 h rating, 85 Ah, at its hours and capacity.
            QCOMPARE(R.Plot.Points[1].X, 5.0);
            QCOMPARE(R.Plot.Points[1].Y, 85.0);
            // Along the line C' = C (H' / H)^(1 - 1/n).
            for (const TPlotPoint& P : R.Plot.Line)
                QVERIFY(Near(P.Y, CapacityAt(R.Fit.Law, P.X), 1e-12L));
        }
    }

    // A datasheet of thousands shows a sample of them, the ends and the worst
    // among them, and says so.
    void LargeDatasheetIsSampled()
    {
        std::vector<TRating> Ratings;
        for (int I = 1; I <= 2000; ++I)
            Ratings.push_back({static_cast<long double>(I) / 10, 100 * std::pow(static_cast<long double>(I) / 10, 0.2L)});
        Ratings[700].Capacity *= 1.5L; // the worst, far off the line
        const TDatasheetResults R = SolveDatasheet(Ratings);
        QCOMPARE(R.Plot.Points.size(), MaxPlottedPoints);
        QCOMPARE(R.Fit.Worst, std::size_t(700));
        QVERIFY(R.Plot.Marked);
        QVERIFY(Near(R.Plot.Marked->Y, 70.1L));
        QVERIFY(QString::fromStdString(R.Plot.Caption).endsWith(QStringLiteral("(500 of 2000 ratings shown)")));
    }

    void DatasheetTexts()
    {
        const std::vector<TRatingTexts> Texts = Rows(QStringLiteral("1;60|5;85|10;92|20;100"));
        const TDatasheetResults R = SolveDatasheet(ReadDatasheet(Texts).Ratings);
        // By hand: the least-squares line of ln H on ln I over the four ratings.
        QCOMPARE(QString::fromStdString(R.N), QStringLiteral("1.21"));
        QCOMPARE(QString::fromStdString(R.RSquared), QStringLiteral("0.9989"));
        QCOMPARE(QString::fromStdString(R.Pairs.front()), QStringLiteral("1 h to 5 h: n = 1.28"));
        QVERIFY(QString::fromStdString(R.Summary).contains(QStringLiteral("1.21")));
        // Worked apart in python3: SE 0.028219 of the slope, t(97.5 %, 2) =
        // 4.302653, 1.2076 +- 0.1214; the currents 60, 17, 9.2 and 5 A.
        QCOMPARE(QString::fromStdString(R.Interval),
                 QStringLiteral("95 % interval of n: 1.09 to 1.33 (± 0.12, 4 ratings); measured from 5 A to 60 A"));
    }

    void DatasheetOfEqualCurrentsFails()
    {
        const std::vector<TRatingTexts> Texts = Rows(QStringLiteral("5;50|10;100"));
        const TDatasheetReading Read = ReadDatasheet(Texts);
        QVERIFY(Read.Complete);
        QCOMPARE(FailureOf([&] { SolveDatasheet(Read.Ratings); }),
                 QStringLiteral("All the ratings have the same current, 10 A: a fit needs two currents at least"));
    }

    // Ratings at one hour rate are one end of a pair, said so; a long table
    // lists its first pairs and counts the rest.
    void DatasheetPairsAreListedShort()
    {
        const TDatasheetResults Shared = SolveDatasheet(ReadDatasheet(Rows(QStringLiteral("5;100|5;101|20;120"))).Ratings);
        QCOMPARE(Shared.Pairs.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(Shared.Pairs[0]), QStringLiteral("5 h to 20 h (2 ratings at 5 h): n = 1.15"));

        QStringList Long;
        for (int Hours = 1; Hours <= 50; ++Hours)
            Long << QStringLiteral("%1;%2").arg(Hours).arg(100 * std::pow(Hours / 20.0, 0.2), 0, 'f', 3);
        const TDatasheetResults R = SolveDatasheet(ReadDatasheet(Rows(Long.join(QLatin1Char('|')))).Ratings);
        QCOMPARE(R.Fit.Pairs.size(), std::size_t(49));
        // Three pairs shown and a line for the other 46, as a page shows four lines.
        QCOMPARE(R.Pairs.size(), std::size_t(4));
        QCOMPARE(QString::fromStdString(R.Pairs.back()), QStringLiteral("and 46 more"));
        QCOMPARE(QString::fromStdString(R.Pairs.front()), QStringLiteral("1 h to 2 h: n = 1.25"));
    }

    void Tests_data()
    {
        QTest::addColumn<double>("I1");
        QTest::addColumn<double>("T1");
        QTest::addColumn<double>("I2");
        QTest::addColumn<double>("T2");
        QTest::addColumn<double>("Exact");
        QTest::addColumn<QString>("N");
        QTest::addColumn<int>("Notes");
        // n = ln(T2 / T1) / ln(I1 / I2), worked apart (python3 with mpmath):
        //   ln(60 / 9.5) / ln 5 = 1.145153068271014
        //   ln(60 / 5) / ln 5  = 1.5439593106327714
        QTest::newRow("10 A for 9.5 h, 2 A for 60 h: 1.15")
            << 10.0 << 9.5 << 2.0 << 60.0 << 1.145153068271014 << "1.15" << 0;
        QTest::newRow("steep: above 1.50, noted") << 10.0 << 5.0 << 2.0 << 60.0 << 1.5439593106327714 << "1.54" << 1;
    }
    void TestsOutOfRangeFail_data()
    {
        QTest::addColumn<double>("I1");
        QTest::addColumn<double>("T1");
        QTest::addColumn<double>("I2");
        QTest::addColumn<double>("T2");
        QTest::addColumn<QString>("Message");
        QTest::newRow("a test of more ampere-hours than any battery holds")
            << 100000.0 << 100000.0 << 2.0 << 60.0
            << "the capacity of test 1 (I1 * t1) is more than 1,000,000 Ah, out of range: capacities from 0.000001 to "
               "1000000 Ah";
        // 5.001 A lasting longer than 5 A: the tests written down the wrong way round.
        QTest::newRow("currents a hair apart, the larger lasting longer")
            << 5.0 << 10.0 << 5.001 << 20.0
            << "These tests are inconsistent: the larger current lasted longer, 5.001 A for 20 h against 5 A for 10 h; "
               "the tests may be swapped";
        // 10 A for 12 h is 120 Ah, 2 A for 50 h 100 Ah: n = ln(50 / 12) / ln 5
        // = 0.8867, the larger current giving the more; no law, no advice.
        QTest::newRow("the capacity grows with the current: below 1, inconsistent")
            << 10.0 << 12.0 << 2.0 << 50.0
            << "These tests are inconsistent: n from them is 0.89, below 1: the larger current gave the more "
               "ampere-hours, 120 Ah at 10 A against 100 Ah at 2 A";
    }
    // The tests page with a reserve capacity: 447 min at 25 A and 225 Ah in
    // 20 h, n = ln(20 / 7.45) / ln(25 / 11.25) = 1.2367; its field reads
    // minutes within their range, blank as nothing yet.
    void Reserve()
    {
        const TTestsResults R = SolveReserve({447, 225});
        QCOMPARE(QString::fromStdString(R.N), QStringLiteral("1.24"));
        QVERIFY(R.Notes.empty());
        QVERIFY(QString::fromStdString(R.Summary).contains(QStringLiteral("log(20 / 7.45) / log(25 / 11.25) = 1.24")));
        QVERIFY(!ReadReserveField("RC", "  ").Value);
        QVERIFY(ReadReserveField("RC", "  ").Problem.empty());
        QCOMPARE(static_cast<double>(*ReadReserveField("RC", "447").Value), 447.0);
        QCOMPARE(QString::fromStdString(ReadReserveField("RC", "0").Problem),
                 QStringLiteral("RC '0' is out of range: a reserve capacity is from 1 to 60000 minutes"));
    }
    void TestsOutOfRangeFail()
    {
        QFETCH(double, I1);
        QFETCH(double, T1);
        QFETCH(double, I2);
        QFETCH(double, T2);
        QFETCH(QString, Message);
        QCOMPARE(FailureOf([&] { SolveTests({I1, T1}, {I2, T2}); }), Message);
    }
    void Tests()
    {
        QFETCH(double, I1);
        QFETCH(double, T1);
        QFETCH(double, I2);
        QFETCH(double, T2);
        QFETCH(double, Exact);
        QFETCH(QString, N);
        QFETCH(int, Notes);
        const TTestsResults R = SolveTests({I1, T1}, {I2, T2});
        QCOMPARE(QString::fromStdString(R.N), N);
        QVERIFY(Near(R.Law.N, Exact, 1e-14L));
        QCOMPARE(static_cast<int>(R.Notes.size()), Notes);
        QVERIFY(QString::fromStdString(R.Summary).contains(N));
        QVERIFY(QString::fromStdString(R.Summary).contains(QString::fromStdString(R.Interval) + QLatin1Char('\n')));
        // Every row tests at 10 A and 2 A.
        QCOMPARE(QString::fromStdString(R.Interval),
                 QStringLiteral("From two tests no interval of n can be given; measured from 2 A to 10 A"));
    }

    void TestsEquation_data()
    {
        QTest::addColumn<QStringList>("Fields"); // I1, T1, I2, T2, result
        QTest::addColumn<QString>("Plain");
        QTest::addColumn<QString>("MarkedNumerator");
        QTest::newRow("nothing typed: placeholders")
            << QStringList{"", "", "", "", ""} << "n = (log t2 - log t1) / (log I1 - log I2)"
            << "\\ log /t2\\ - log /t1\\ ";
        QTest::newRow("values as read, a comma shown as a point")
            << QStringList{"10", "9,5", "2", "60", "1.15"} << "n = (log 60 - log 9.5) / (log 10 - log 2) = 1.15"
            << "\\ log /60\\ - log /9.5\\ ";
        QTest::newRow("a field that does not read keeps its placeholder")
            << QStringList{"10", "abc", " 2 ", "60", ""} << "n = (log 60 - log t1) / (log 10 - log 2)"
            << "\\ log /60\\ - log /t1\\ ";
    }
    void TestsEquation()
    {
        QFETCH(QStringList, Fields);
        QFETCH(QString, Plain);
        QFETCH(QString, MarkedNumerator);
        const TEquationTexts E = TestsEquationTexts(TTestFieldTexts{
            Fields[0].toStdString(), Fields[1].toStdString(), Fields[2].toStdString(), Fields[3].toStdString(),
            Fields[4].toStdString()});
        QCOMPARE(QString::fromStdString(PlainEquation(E)), Plain);
        QCOMPARE(QString::fromStdString(E.MN), MarkedNumerator);
    }

    // One rating throughout: 100 Ah in 20 h, a current of 5 A. The runtimes
    // worked apart (python3 with mpmath) from t = H * (C / (I * H))^n =
    // 20 * (5 / I)^n, at the load and at the ends of the plot's line, a
    // decade beyond the load and the rating's 5 A either way:
    //   n 1.25:  8 A      11.114246312743268 h; 0.5 A 355.65588200778456 h, 80 A 0.625 h
    //   n 1.25:  100/12 A 10.561340841520721 h; 0.5 A 355.65588200778456 h, 83.33 A 0.59390784046077186 h
    //   n 1.62:  8 A      9.3401881275689039 h; 0.5 A 833.7387669406708 h,  80 A 0.22405550750247303 h
    //   n 0.93:  8 A      12.918093148742018 h; 0.5 A 170.22760764047529 h, 80 A 1.5177436054938086 h
    void Load_data()
    {
        QTest::addColumn<double>("N");
        QTest::addColumn<double>("Load");
        QTest::addColumn<bool>("Watts");
        QTest::addColumn<double>("Volts");
        QTest::addColumn<double>("Amperes");
        QTest::addColumn<double>("Runtime");
        QTest::addColumn<QString>("RuntimeText"); // four significant digits
        QTest::addColumn<QString>("MonitorN");
        QTest::addColumn<bool>("Clamped");
        QTest::newRow("8 A at n 1.25") << 1.25 << 8.0 << false << 0.0 << 8.0 << 11.114246312743268 << "11.11 h" << "1.25" << false;
        QTest::newRow("100 W at 12 V") << 1.25 << 100.0 << true << 12.0 << 100.0 / 12 << 10.561340841520721 << "10.56 h" << "1.25" << false;
        QTest::newRow("n above what a monitor takes")
            << 1.62 << 8.0 << false << 0.0 << 8.0 << 9.3401881275689039 << "9.34 h" << "1.50" << true;
        QTest::newRow("n below") << 0.93 << 8.0 << false << 0.0 << 8.0 << 12.918093148742018 << "12.92 h" << "1.00"
                                 << true;
    }
    void Load()
    {
        QFETCH(double, N);
        QFETCH(double, Load);
        QFETCH(bool, Watts);
        QFETCH(double, Volts);
        QFETCH(double, Amperes);
        QFETCH(double, Runtime);
        QFETCH(QString, RuntimeText);
        QFETCH(QString, MonitorN);
        QFETCH(bool, Clamped);
        const TLoadResults R = SolveLoad(N, {20, 100}, Load, Watts, Volts);
        QVERIFY(Near(R.Amperes, Amperes, 1e-15L));
        QVERIFY(Near(R.Runtime, Runtime, 1e-12L));
        QCOMPARE(QString::fromStdString(R.RuntimeText), RuntimeText);
        QCOMPARE(QString::fromStdString(R.MonitorN), MonitorN);
        QCOMPARE(QString::fromStdString(R.Notes.empty() ? std::string() : R.Notes.front()).startsWith(QLatin1String("A monitor takes")),
                 Clamped);
        // The plot's line is the law: it falls with the slope -n on log-log
        // axes through the load, which sits on it at the worked runtime.
        QVERIFY(R.Plot.Marked);
        QVERIFY(Near(R.Plot.Marked->X, Amperes, 1e-15L));
        QVERIFY(Near(R.Plot.Marked->Y, Runtime, 1e-12L));
        QCOMPARE(R.Plot.Line.size(), std::size_t(2));
        for (const TPlotPoint& P : R.Plot.Line)
            QVERIFY(Near(std::log(P.Y / Runtime) / std::log(P.X / Amperes), -N, 1e-9L));
        QVERIFY(R.Plot.Line.front().X < Amperes && R.Plot.Line.back().X > Amperes);
        QVERIFY(R.Plot.X.Low < R.Plot.Marked->X && R.Plot.Marked->X < R.Plot.X.High);
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("the runtime is ") + RuntimeText));
        QVERIFY(QString::fromStdString(R.Summary).contains(QStringLiteral("Runtime")));
    }

    // The load page: what the page's unit makes of the load, held to its
    // range; a published n on its decimal.
    void LoadOutOfRangeFails_data()
    {
        QTest::addColumn<double>("Load");
        QTest::addColumn<bool>("Watts");
        QTest::addColumn<double>("Volts");
        QTest::addColumn<double>("Capacity");
        QTest::addColumn<QString>("Message");
        QTest::newRow("200 kA") << 200000.0 << false << 0.0 << 100.0
                                << "the load is more than 100,000 A, out of range: currents from 0.000001 to 100000 A";
        QTest::newRow("10 MW at 0.1 V is 100 MA")
            << 1e7 << true << 0.1 << 100.0
            << "the current of the load (P / U) is more than 100,000 A, out of range: currents from 0.000001 to 100000 A";
        QTest::newRow("a rating no battery has")
            << 8.0 << false << 0.0 << 0.000001
            << "the current of the rating (C / H) is 0.05 µA, out of range: currents from 0.000001 to 100000 A";
    }
    void LoadOutOfRangeFails()
    {
        QFETCH(double, Load);
        QFETCH(bool, Watts);
        QFETCH(double, Volts);
        QFETCH(double, Capacity);
        QFETCH(QString, Message);
        QCOMPARE(FailureOf([&] { SolveLoad(1.25, {20, Capacity}, Load, Watts, Volts); }), Message);
    }
    void LoadRoundsATypedExponentOnItsDecimal()
    {
        const std::optional<long double> N = ReadField("n", "1.045", TQuantityKind::Exponent).Value;
        QVERIFY(N.has_value());
        const TLoadResults R = SolveLoad(*N, {20, 100}, 8, false, 0);
        QCOMPARE(QString::fromStdString(R.MonitorN), QStringLiteral("1.05"));
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("(n = 1.05,")));
    }

    // The currents the source measured: 100 Ah at 20 h is 5 A, within 2 A to
    // 10 A; a load of 0.5 A is 2 / 0.5 = 4 times below them, 12.5 A is 25 %
    // above them; a typed n (no range) says nothing.
    void LoadBeyondTheCurrentsMeasured_data()
    {
        QTest::addColumn<double>("Load");
        QTest::addColumn<bool>("Covered");
        QTest::addColumn<QString>("Note");
        QTest::newRow("below") << 0.5 << true
                               << "the runtime is extrapolated: 0.5 A is 4 times below the lowest current measured, 2 A";
        QTest::newRow("above") << 12.5 << true
                               << "the runtime is extrapolated: 12.5 A is 25.0 % above the highest current measured, 10 A";
        QTest::newRow("within") << 8.0 << true << "";
        QTest::newRow("a typed n covers nothing") << 0.5 << false << "";
    }
    void LoadBeyondTheCurrentsMeasured()
    {
        QFETCH(double, Load);
        QFETCH(bool, Covered);
        QFETCH(QString, Note);
        const std::optional<TCurrentRange> Covers = Covered ? std::optional(TCurrentRange{2, 10}) : std::nullopt;
        const TLoadResults R = SolveLoad(1.15, {20, 100}, Load, false, 0, TExponentSource::Tests, Covers);
        QCOMPARE(QString::fromStdString(R.Extrapolated), Note);
        QCOMPARE(std::count(R.Notes.begin(), R.Notes.end(), R.Extrapolated), Note.isEmpty() ? 0 : 1);
        QCOMPARE(QString::fromStdString(R.Summary).contains(QStringLiteral("measured from 2 A to 10 A")), Covered);
    }

    // Axis ranges as data, worked by hand in twentieths of a decade: the data
    // less and plus a fifth of a decade, rounded out to twentieths, an end
    // that falls on a decade moved a step out, and two decades inside.
    void FittedLogSteps_data()
    {
        QTest::addColumn<double>("Low");
        QTest::addColumn<double>("High");
        QTest::addColumn<int>("LowStep");
        QTest::addColumn<int>("HighStep");
        // log 11 = 1.0414 - 0.2 -> 16.83 -> 16; log 128 = 2.1072 + 0.2 -> 46.14 -> 47; 20, 40 inside.
        QTest::newRow("11 to 128 A: 6.3 to 224, not 1 to 1000") << 11.0 << 128.0 << 16 << 47;
        // log 3 - 0.2 -> 5.54 -> 5; log 8 + 0.2 -> 22.06 -> 23; only 20 inside: the
        // decade below is 5 steps away, the one above 17, so down to 0 and a step past.
        QTest::newRow("within one decade: out to the nearer") << 3.0 << 8.0 << -1 << 23;
        // 0.8 and 2.2 exactly: 16 and 44.
        QTest::newRow("decades as data, a fifth beyond") << 10.0 << 100.0 << 16 << 44;
        // 16..24 holds 20 only; 16 steps either way, the lower end goes.
        QTest::newRow("one value on a decade") << 10.0 << 10.0 << -1 << 24;
        // log 10^1.2 - 0.2 = 1.0 exactly: step 20, a decade, moved to 19.
        QTest::newRow("an end on a decade moves a step out") << 15.848931924611135 << 100.0 << 19 << 44;
        // -6.2 and 9.2: -124 and 184.
        QTest::newRow("the widest a plot takes") << 1e-6 << 1e9 << -124 << 184;
        // log 0.05 - 0.2 -> -30.02 -> -31; log 0.2 + 0.2 -> -9.98 -> -9; only -20
        // inside, the decades below and above 9 steps away: down, to -41.
        QTest::newRow("hours of a small cell") << 0.05 << 0.2 << -41 << -9;
    }
    void FittedLogSteps()
    {
        QFETCH(double, Low);
        QFETCH(double, High);
        QFETCH(int, LowStep);
        QFETCH(int, HighStep);
        const std::optional<TAxisSteps> Steps = Voltmere::FittedLogSteps(Low, High);
        QVERIFY(Steps);
        QCOMPARE(Steps->LowStep, LowStep);
        QCOMPARE(Steps->HighStep, HighStep);
        const std::optional<TAxisRange> Range = FittedLogRange(Low, High);
        QVERIFY(Range);
        QVERIFY(Near(Range->Low, std::pow(10.0L, LowStep / 20.0L), 1e-15L));
        QVERIFY(Near(Range->High, std::pow(10.0L, HighStep / 20.0L), 1e-15L));
    }

    // Values a plot cannot show give no range at all.
    void NoRangeBeyondThePlot_data()
    {
        QTest::addColumn<double>("Low");
        QTest::addColumn<double>("High");
        QTest::newRow("a load of 1e-300") << 1e-300 << 5.0;
        QTest::newRow("hours of 1e308") << 1.0 << 1e308;
        QTest::newRow("infinite") << 1.0 << std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 10.0;
        QTest::newRow("zero") << 0.0 << 10.0;
        QTest::newRow("negative") << -5.0 << 10.0;
        QTest::newRow("just past the top") << 1.0 << 1.01e9;
        QTest::newRow("the wrong way round") << 10.0 << 1.0;
    }
    void NoRangeBeyondThePlot()
    {
        QFETCH(double, Low);
        QFETCH(double, High);
        QVERIFY(!FittedLogRange(Low, High));
    }

    // A line through (1, 100) falling by 2 decades a decade, in a frame of
    // 0.1..100 by 1..1000: it enters at the top, Y = 1000 at X = 10^-0.5,
    // and leaves at the bottom, Y = 1 at X = 10.
    void LineCutToTheFrame_data()
    {
        QTest::addColumn<double>("Offset");
        QTest::addColumn<double>("Slope");
        QTest::addColumn<QList<double>>("Ends"); // X1, Y1, X2, Y2; empty for none
        QTest::newRow("steep: cut top and bottom") << 2.0 << -2.0 << QList<double>{0.31622776601683794, 1000, 10, 1};
        QTest::newRow("gentle: the frame's width") << 2.0 << -0.5 << QList<double>{0.1, 316.22776601683794, 100, 10};
        QTest::newRow("flat inside") << 1.0 << 0.0 << QList<double>{0.1, 10, 100, 10};
        QTest::newRow("flat above: none") << 4.0 << 0.0 << QList<double>{};
        QTest::newRow("missing the frame: none") << 6.0 << -0.5 << QList<double>{};
        QTest::newRow("n = 3466: a sliver") << 2.0 << -3466.0
                                           << QList<double>{0.9993358856265411, 1000, 1.0013295530632194, 1};
    }
    void LineCutToTheFrame()
    {
        QFETCH(double, Offset);
        QFETCH(double, Slope);
        QFETCH(QList<double>, Ends);
        const std::vector<TPlotPoint> Line = ClippedLine(Offset, Slope, {0.1, 100}, {1, 1000});
        QCOMPARE(Line.size(), std::size_t(Ends.size() / 2));
        for (std::size_t I = 0; I < Line.size(); ++I) {
            QVERIFY2(Near(Line[I].X, Ends[qsizetype(2 * I)], 1e-9L), qPrintable(QString::number(Line[I].X, 'g', 17)));
            QVERIFY2(Near(Line[I].Y, Ends[qsizetype(2 * I + 1)], 1e-9L), qPrintable(QString::number(Line[I].Y, 'g', 17)));
        }
    }

    // What a plot will not draw, and says so: nothing in it, and the reason.
    void PlotsRefuseWhatTheyCannotShow_data()
    {
        QTest::addColumn<int>("Kind"); // 0 load, 1 tests, 2 datasheet
        QTest::addColumn<QList<double>>("Values");
        QTest::addColumn<QString>("Refused");
        QTest::newRow("a load of 1e-300 A")
            << 0 << QList<double>{1.25, 20, 100, 1e-300}
            << "Not plotted: the load 1e-300 A lies outside what a plot shows (0.000001 to 1000000000).";
        QTest::newRow("a rating of 1e308 hours")
            << 2 << QList<double>{1, 60, 1e308, 1e308 * 0.5}
            << "Not plotted: the rating of 1e+308 h lies outside what a plot shows (0.000001 to 1000000000).";
        QTest::newRow("tests giving n = 3466")
            << 1 << QList<double>{10, 1, 9.99, std::exp(3466 * std::log(10 / 9.99))}
            << "Not plotted: n = 3466 lies outside a battery's range (0.5 to 5).";
        QTest::newRow("n = 50 typed") << 0 << QList<double>{50, 20, 100, 5}
                                      << "Not plotted: n = 50 lies outside a battery's range (0.5 to 5).";
    }
    void PlotsRefuseWhatTheyCannotShow()
    {
        QFETCH(int, Kind);
        QFETCH(QList<double>, Values);
        QFETCH(QString, Refused);
        TPlotData Plot;
        if (Kind == 0) {
            const TLaw Law = LawFromExponent(Values[0], {Values[1], Values[2]});
            long double Hours = 0;
            try {
                Hours = Runtime(Law, Values[3]);
            } catch (const TFailure&) {
                Hours = std::numeric_limits<long double>::infinity();
            }
            Plot = LoadPlot(Law, Values[3], Hours, "caption");
        } else if (Kind == 1) {
            const TDischargeTest First{Values[0], Values[1]}, Second{Values[2], Values[3]};
            // The core refuses such an n before any plot; the plot refuses it too.
            const TLaw Law{std::log(Values[3] / Values[1]) / std::log(Values[0] / Values[2]), Values[3],
                           Values[2] * Values[3]};
            Plot = TestsPlot(First, Second, Law, "caption");
        } else {
            TFit Fit;
            Fit.Law = {1.2L, 20, 100};
            Fit.Ratings = {{static_cast<long double>(Values[0]), static_cast<long double>(Values[1]),
                            static_cast<long double>(Values[1] / Values[0]), 60, 0},
                           {static_cast<long double>(Values[2]), static_cast<long double>(Values[3]), 0.5L, 1, 0}};
            Plot = DatasheetPlot(Fit, TDatasheetView::RuntimeAgainstCurrent, "caption");
        }
        QCOMPARE(QString::fromStdString(Plot.Refused), Refused);
        QVERIFY(Plot.Points.empty());
        QVERIFY(Plot.Line.empty());
        QVERIFY(!Plot.Marked);
        // The frame left is a plain one a chart can always take.
        QCOMPARE(Plot.X.Low, 1.0);
        QCOMPARE(Plot.X.High, 10.0);
    }

    // Two tests plotted: the tests as points, the law through both.
    void TestsPlotByHand()
    {
        // 10 A for 9.5 h and 2 A for 60 h. X 2..10: log 0.301..1 ± 0.2, in
        // twentieths 2..24, 20 only inside; the decade below is 2 steps away:
        // -1..24. Y 9.5..60: 0.978..1.778 ± 0.2, 15..40, 40 a decade: 15..41,
        // with 20 and 40 inside.
        const TTestsResults R = SolveTests({10, 9.5}, {2, 60});
        QVERIFY(R.Plot.Refused.empty());
        QCOMPARE(R.Plot.Points.size(), std::size_t(2));
        QCOMPARE(R.Plot.Points[0].X, 10.0);
        QCOMPARE(R.Plot.Points[0].Y, 9.5);
        QCOMPARE(R.Plot.Points[1].X, 2.0);
        QCOMPARE(R.Plot.Points[1].Y, 60.0);
        QVERIFY(Near(R.Plot.X.Low, std::pow(10.0L, -1 / 20.0L)));
        QVERIFY(Near(R.Plot.X.High, std::pow(10.0L, 24 / 20.0L)));
        QVERIFY(Near(R.Plot.Y.Low, std::pow(10.0L, 15 / 20.0L)));
        QVERIFY(Near(R.Plot.Y.High, std::pow(10.0L, 41 / 20.0L)));
        QCOMPARE(R.Plot.Line.size(), std::size_t(2));
        for (const TPlotPoint& P : R.Plot.Line)
            QVERIFY(Near(P.Y, Runtime(R.Law, P.X), 1e-12L));
        QCOMPARE(QString::fromStdString(R.Plot.Caption), QStringLiteral("n = 1.15"));
    }

    void ReadableChartSize_data()
    {
        QTest::addColumn<QSize>("Space");
        QTest::addColumn<QSize>("Chart");
        QTest::newRow("within the bounds: all of it") << QSize(400, 300) << QSize(400, 300);
        QTest::newRow("square: all of it") << QSize(300, 300) << QSize(300, 300);
        QTest::newRow("8:5 exactly: all of it") << QSize(800, 500) << QSize(800, 500);
        QTest::newRow("a strip of 1000 x 250: 400 x 250") << QSize(1000, 250) << QSize(400, 250);
        QTest::newRow("a tower of 300 x 700: 300 x 300") << QSize(300, 700) << QSize(300, 300);
        // 208 * 8 / 5 = 332.8.
        QTest::newRow("8:5 rounded down") << QSize(900, 208) << QSize(332, 208);
        QTest::newRow("nothing") << QSize(0, 0) << QSize(0, 0);
    }
    void ReadableChartSize()
    {
        QFETCH(QSize, Space);
        QFETCH(QSize, Chart);
        const TChartSize Size = Voltmere::ReadableChartSize(Space.width(), Space.height());
        QCOMPARE(QSize(Size.Width, Size.Height), Chart);
    }

    // The smallest of 1, 2, 5 times a power of ten that puts at most 8
    // steps across the span, worked by hand.
    void RoundStep_data()
    {
        QTest::addColumn<double>("Span");
        QTest::addColumn<double>("Step");
        QTest::newRow("101 Ah: 12.6 a step at least, so 20") << 101.0 << 20.0;
        QTest::newRow("80 Ah: exactly 10") << 80.0 << 10.0;
        QTest::newRow("81 Ah: just over 10 a step, so 20") << 81.0 << 20.0;
        QTest::newRow("3.9 V: 0.4875, so 0.5") << 3.9 << 0.5;
        QTest::newRow("1 V: 0.125, so 0.2") << 1.0 << 0.2;
        QTest::newRow("0.3 h: 0.0375, so 0.05") << 0.3 << 0.05;
        QTest::newRow("20,000 h: 2,500, so 5,000") << 20000.0 << 5000.0;
        QTest::newRow("no span") << 0.0 << 1.0;
        QTest::newRow("not a number") << std::nan("") << 1.0;
    }
    void RoundStep()
    {
        QFETCH(double, Span);
        QFETCH(double, Step);
        QVERIFY(std::fabs(Voltmere::RoundStep(Span) - Step) <= 1e-12 * Step);
    }

    void ShownLines_data()
    {
        QTest::addColumn<int>("Count");
        QTest::addColumn<int>("Max");
        QTest::addColumn<QString>("Shown");
        QTest::newRow("fewer than the most: all") << 3 << 6 << "1|2|3";
        QTest::newRow("exactly the most: all") << 6 << 6 << "1|2|3|4|5|6";
        QTest::newRow("one over: five and the rest counted") << 7 << 6 << "1|2|3|4|5|and 2 more";
        QTest::newRow("ten thousand") << 10000 << 3 << "1|2|and 9998 more";
    }
    void ShownLines()
    {
        QFETCH(int, Count);
        QFETCH(int, Max);
        QFETCH(QString, Shown);
        std::vector<std::string> Lines;
        for (int I = 1; I <= Count; ++I)
            Lines.push_back(std::to_string(I));
        QStringList Result;
        for (const std::string& Line : Voltmere::ShownLines(Lines, std::size_t(Max)))
            Result << QString::fromStdString(Line);
        QCOMPARE(Result.join(QLatin1Char('|')), Shown);
    }

    // The load page's summary: n once, with where it came from, and the
    // fields' own texts.
    void LoadSummary_data()
    {
        QTest::addColumn<bool>("Watts");
        QTest::addColumn<int>("Source");
        QTest::addColumn<QString>("Summary");
        // 100 W / 12 V = 8.3333 A; t = 20 (100 / (8.3333 * 20))^1.2076 = 10.79 h;
        // at 8 A, 20 * 0.625^1.2076 = 11.34 h, and 8 * 11.338 = 90.7 Ah; each
        // with two decimals, trailing zeros dropped (8.33 A).
        QTest::newRow("100 W at 12 V, n from a datasheet")
            << true << int(TExponentSource::Datasheet)
            << "n = 1.2076, fitted to the datasheet\n"
               "Rating: 100 Ah in 20 h\n"
               "Load: 100 W at 12 V = 8.33 A\n"
               "Runtime = H * (C / (I * H))^n = 10.79 h\n"
               "Capacity delivered = 89.94 Ah\n"
               "Capacity at 20 h (C20) = 100 Ah\n"
               "Battery monitor: Peukert exponent 1.21, battery capacity 100 Ah\n";
        QTest::newRow("8 A, n typed")
            << false << int(TExponentSource::Typed)
            << "n = 1.2076, typed\n"
               "Rating: 100 Ah in 20 h\n"
               "Load: 8 A\n"
               "Runtime = H * (C / (I * H))^n = 11.34 h\n"
               "Capacity delivered = 90.7 Ah\n"
               "Capacity at 20 h (C20) = 100 Ah\n"
               "Battery monitor: Peukert exponent 1.21, battery capacity 100 Ah\n";
    }
    void LoadSummary()
    {
        QFETCH(bool, Watts);
        QFETCH(int, Source);
        QFETCH(QString, Summary);
        const TLoadResults R = SolveLoad(1.2076L, {20, 100}, Watts ? 100 : 8, Watts, 12,
                                         static_cast<TExponentSource>(Source));
        QCOMPARE(QString::fromStdString(R.Summary), Summary);
        QVERIFY(QString::fromStdString(R.Summary).contains(QString::fromStdString(R.Current)));
    }
};

QTEST_GUILESS_MAIN(TPageResultsTest)
#include "tst_pageresults.moc"
