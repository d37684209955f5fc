// What the workbench pages show, from the texts of their fields: each field
// read, the datasheet's table read row by row, the results' texts, and the
// plots' numbers, which must lie on the law the core fitted.

#include <QtTest>

#include <cmath>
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

bool IsPowerOfTen(double Value)
{
    const double Exponent = std::log10(Value);
    return std::fabs(Exponent - std::round(Exponent)) < 1e-12;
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
        QTest::newRow("negative") << "-3" << false << 0.0 << "I1 '-3' is not a number above zero";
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
        const TFieldReading Read = ReadField("I1", Text.toStdString());
        QCOMPARE(Read.Value.has_value(), HasValue);
        if (HasValue)
            QVERIFY(Near(*Read.Value, Value));
        QCOMPARE(QString::fromStdString(Read.Problem), Problem);
    }

    // Each field of the pages by the name it is shown with, read as its
    // kind: the range in the problem is that kind's.
    void ReadsEachFieldByItsName_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("HasValue");
        QTest::addColumn<QString>("Problem");
        QTest::newRow("t1 in minutes") << "t1" << "90 min" << true << "";
        QTest::newRow("t2 beyond the hours") << "t2" << "200000" << false
                                             << "t2 '200000' is out of range: times from 0.001 to 100000 h";
        QTest::newRow("I2 in its unit") << "I2" << "5 A" << true << "";
        QTest::newRow("H with its unit") << "H" << "20 h" << true << "";
        QTest::newRow("C beyond the capacities")
            << "C" << "2e6" << false << "C '2e6' is out of range: capacities from 0.000001 to 1000000 Ah";
        QTest::newRow("n beyond a battery's") << "n" << "7" << false
                                              << "n '7' is out of range: exponents from 0.5 to 5";
        QTest::newRow("n below 1 is still a battery's") << "n" << "0.9" << true << "";
        QTest::newRow("the voltage beyond a string's")
            << "the voltage" << "5000" << false << "the voltage '5000' is out of range: voltages from 0.1 to 2000 V";
        QTest::newRow("the load, a bare number within either unit's range") << "the load" << "200000" << true << "";
        QTest::newRow("the load beyond both")
            << "the load" << "2e7" << false << "the load '2e7' is out of range: powers from 0.000001 to 10000000 W";
        QTest::newRow("the load takes its unit from the page, not from its text")
            << "the load" << "600W" << false << "the load '600W' is not a number above zero";
        QTest::newRow("a name the pages do not use is never let through")
            << "I3" << "5" << false << "I3 is no field the pages know the range of";
    }
    void ReadsEachFieldByItsName()
    {
        QFETCH(QString, Name);
        QFETCH(QString, Text);
        QFETCH(bool, HasValue);
        QFETCH(QString, Problem);
        const TFieldReading Read = ReadField(Name.toStdString(), Text.toStdString());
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
            << "5;85|20;1OO|10;92" << false << "Ah in row 2 '1OO' is not a number above zero" << "0 2";
        QTest::newRow("hours without Ah") << "5;85|20;" << false << "the Ah in row 2 are missing" << "0";
        QTest::newRow("Ah without hours") << "5;85|;100|10;92" << false << "the hours in row 2 are missing"
                                          << "0 2";
        QTest::newRow("values with their units") << "5 h;85 Ah|20h;100Ah" << true << "" << "0 1";
        QTest::newRow("a value out of range") << "5;85|200000;100" << false
                                              << "hours in row 2 '200000' is out of range: times from 0.001 to 100000 h"
                                              << "0";
        QTest::newRow("a rating whose current no battery draws")
            << "5;85|20;0.000001" << false
            << "the current in row 2 (Ah / hours) is 5e-08 A, out of range: currents from 0.000001 to 100000 A" << "0";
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

    // The plot is the fit: each rating at its current and hours, the line on
    // the fitted law beyond the outermost currents, the worst rating marked,
    // the axes whole decades round everything.
    void DatasheetPlotIsTheFit_data()
    {
        QTest::addColumn<QString>("Table");
        QTest::newRow("four ratings of a lead-acid datasheet") << "1;60|5;85|10;92|20;100";
        QTest::newRow("two ratings, out of order") << "20;100|5;85";
        QTest::newRow("twenty ratings") << "1;50|2;62|3;68|4;72|5;75|6;77|8;80|10;83|12;84|15;86|20;90|24;91|30;"
                                           "93|36;94|48;96|60;98|72;99|100;101|120;102|200;105";
        QTest::newRow("a rating far off the line") << "1;60|5;85|10;120|20;100";
    }
    void DatasheetPlotIsTheFit()
    {
        QFETCH(QString, Table);
        const std::vector<TRatingTexts> Texts = Rows(Table);
        const TDatasheetReading Read = ReadDatasheet(Texts);
        QVERIFY(Read.Complete);
        const TDatasheetResults R = SolveDatasheet(Read.Ratings);
        const TDatasheetPlot& Plot = R.Plot;
        QCOMPARE(Plot.Ratings.size(), Read.Ratings.size());
        double LowCurrent = 1e300, HighCurrent = 0;
        for (std::size_t I = 0; I < Read.Ratings.size(); ++I) {
            const TRating& Rating = Read.Ratings[I];
            QVERIFY(Near(Plot.Ratings[I].Amperes, Rating.Capacity / Rating.Hours, 1e-15L));
            QVERIFY(Near(Plot.Ratings[I].Hours, Rating.Hours, 1e-15L));
            LowCurrent = std::min(LowCurrent, Plot.Ratings[I].Amperes);
            HighCurrent = std::max(HighCurrent, Plot.Ratings[I].Amperes);
        }
        QCOMPARE(Plot.Worst, R.Fit.Worst);
        QCOMPARE(Plot.Law.size(), CurvePoints);
        for (const TPlotPoint& P : Plot.Law)
            QVERIFY(Near(P.Hours, Runtime(R.Fit.Law, P.Amperes), 1e-14L));
        QVERIFY(Plot.Law.front().Amperes < LowCurrent);
        QVERIFY(Plot.Law.back().Amperes > HighCurrent);
        for (const TAxisRange& Axis : {Plot.Amperes, Plot.Hours}) {
            QVERIFY(IsPowerOfTen(Axis.Low));
            QVERIFY(IsPowerOfTen(Axis.High));
            QVERIFY(Axis.Low < Axis.High);
        }
        std::vector<TPlotPoint> All = Plot.Ratings;
        All.insert(All.end(), Plot.Law.begin(), Plot.Law.end());
        for (const TPlotPoint& P : All) {
            QVERIFY(Plot.Amperes.Low <= P.Amperes && P.Amperes <= Plot.Amperes.High);
            QVERIFY(Plot.Hours.Low <= P.Hours && P.Hours <= Plot.Hours.High);
        }
        // One residual text per rating, signed as the core's residual is.
        QCOMPARE(R.Residuals.size(), R.Fit.Ratings.size());
        for (std::size_t I = 0; I < R.Residuals.size(); ++I) {
            const QString Text = QString::fromStdString(R.Residuals[I]);
            QVERIFY(Text.endsWith(QLatin1String(" %")));
            if (Text != QLatin1String("0 %"))
                QCOMPARE(Text.startsWith(QLatin1Char('-')), R.Fit.Ratings[I].ResidualPercent < 0);
        }
        QCOMPARE(R.Pairs.size(), R.Fit.Pairs.size());
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("n = ") + QString::fromStdString(R.N)));
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("R² = ") + QString::fromStdString(R.RSquared)));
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
        QCOMPARE(R.Pairs.size(), MaxListed + 1);
        QCOMPARE(QString::fromStdString(R.Pairs.back()), QStringLiteral("and 29 more pairs"));
        QCOMPARE(QString::fromStdString(R.Pairs.front()), QStringLiteral("1 h to 2 h: n = 1.25"));
    }

    void Tests_data()
    {
        QTest::addColumn<double>("I1");
        QTest::addColumn<double>("T1");
        QTest::addColumn<double>("I2");
        QTest::addColumn<double>("T2");
        QTest::addColumn<QString>("N");
        QTest::addColumn<int>("Notes");
        // n = ln(T2 / T1) / ln(I1 / I2)
        QTest::newRow("10 A for 9.5 h, 2 A for 60 h: 1.15") << 10.0 << 9.5 << 2.0 << 60.0 << "1.15" << 0;
        QTest::newRow("the capacity grows with the current: below 1, noted")
            << 10.0 << 12.0 << 2.0 << 50.0 << "0.89" << 2;
        QTest::newRow("steep: above 1.50, noted") << 10.0 << 5.0 << 2.0 << 60.0 << "1.54" << 1;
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
            << "the capacity of test 1 (I1 * t1) is 1e+10 Ah, out of range: capacities from 0.000001 to 1000000 Ah";
        QTest::newRow("currents a hair apart give an n no battery has")
            << 5.0 << 10.0 << 5.001 << 20.0 << "n from these tests is -3466, out of range: exponents from 0.5 to 5";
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
        QFETCH(QString, N);
        QFETCH(int, Notes);
        const TTestsResults R = SolveTests({I1, T1}, {I2, T2});
        QCOMPARE(QString::fromStdString(R.N), N);
        QVERIFY(Near(R.Law.N, std::log(T2 / T1) / std::log(I1 / I2), 1e-14L));
        QCOMPARE(static_cast<int>(R.Notes.size()), Notes);
        QVERIFY(QString::fromStdString(R.Summary).contains(N));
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

    void Load_data()
    {
        QTest::addColumn<double>("N");
        QTest::addColumn<double>("Load");
        QTest::addColumn<bool>("Watts");
        QTest::addColumn<double>("Volts");
        QTest::addColumn<double>("Amperes");
        QTest::addColumn<QString>("MonitorN");
        QTest::addColumn<bool>("Clamped");
        // One rating throughout: 100 Ah in 20 h.
        QTest::newRow("8 A at n 1.25") << 1.25 << 8.0 << false << 0.0 << 8.0 << "1.25" << false;
        QTest::newRow("100 W at 12 V") << 1.25 << 100.0 << true << 12.0 << 100.0 / 12 << "1.25" << false;
        QTest::newRow("n above what a monitor takes") << 1.62 << 8.0 << false << 0.0 << 8.0 << "1.50" << true;
        QTest::newRow("n below") << 0.93 << 8.0 << false << 0.0 << 8.0 << "1.00" << true;
    }
    void Load()
    {
        QFETCH(double, N);
        QFETCH(double, Load);
        QFETCH(bool, Watts);
        QFETCH(double, Volts);
        QFETCH(double, Amperes);
        QFETCH(QString, MonitorN);
        QFETCH(bool, Clamped);
        const TLoadResults R = SolveLoad(N, {20, 100}, Load, Watts, Volts);
        // t = H * (C / (I * H))^n
        const long double Expected = 20 * std::pow(100 / (static_cast<long double>(Amperes) * 20), static_cast<long double>(N));
        QVERIFY(Near(R.Amperes, Amperes, 1e-15L));
        QVERIFY(Near(R.Runtime, Expected, 1e-12L));
        QCOMPARE(QString::fromStdString(R.MonitorN), MonitorN);
        QCOMPARE(QString::fromStdString(R.Notes.empty() ? std::string() : R.Notes.front()).startsWith(QLatin1String("A monitor takes")),
                 Clamped);
        // The plot's line is the law, and the load sits on it.
        QVERIFY(Near(R.Plot.Load.Amperes, R.Amperes, 1e-15L));
        QVERIFY(Near(R.Plot.Load.Hours, R.Runtime, 1e-15L));
        for (const TPlotPoint& P : R.Plot.Law)
            QVERIFY(Near(P.Hours, Runtime(R.Law, P.Amperes), 1e-14L));
        QVERIFY(R.Plot.Law.front().Amperes < R.Amperes && R.Plot.Law.back().Amperes > R.Amperes);
        QVERIFY(R.Plot.Amperes.Low <= R.Plot.Load.Amperes && R.Plot.Load.Amperes <= R.Plot.Amperes.High);
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QString::fromStdString(R.RuntimeText)));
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
                                << "the load is 2e+05 A, out of range: currents from 0.000001 to 100000 A";
        QTest::newRow("10 MW at 0.1 V is 100 MA")
            << 1e7 << true << 0.1 << 100.0
            << "the current of the load (P / U) is 1e+08 A, out of range: currents from 0.000001 to 100000 A";
        QTest::newRow("a rating no battery has")
            << 8.0 << false << 0.0 << 0.000001
            << "the current of the rating (C / H) is 5e-08 A, out of range: currents from 0.000001 to 100000 A";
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
        const std::optional<long double> N = ReadField("n", "1.045").Value;
        QVERIFY(N.has_value());
        const TLoadResults R = SolveLoad(*N, {20, 100}, 8, false, 0);
        QCOMPARE(QString::fromStdString(R.MonitorN), QStringLiteral("1.05"));
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("(n = 1.05,")));
    }

    void DecadeRange_data()
    {
        QTest::addColumn<double>("Low");
        QTest::addColumn<double>("High");
        QTest::addColumn<double>("From");
        QTest::addColumn<double>("To");
        QTest::newRow("within one decade: that decade") << 3.0 << 8.0 << 1.0 << 10.0;
        QTest::newRow("across decades") << 0.5 << 120.0 << 0.1 << 1000.0;
        QTest::newRow("a power of ten stays an end") << 10.0 << 100.0 << 10.0 << 100.0;
        QTest::newRow("one value, a power of ten: a decade above it") << 10.0 << 10.0 << 10.0 << 100.0;
    }
    void DecadeRange()
    {
        QFETCH(double, Low);
        QFETCH(double, High);
        QFETCH(double, From);
        QFETCH(double, To);
        const TAxisRange Range = Voltmere::DecadeRange(Low, High);
        QVERIFY(Near(Range.Low, From, 1e-15L));
        QVERIFY(Near(Range.High, To, 1e-15L));
    }
};

QTEST_GUILESS_MAIN(TPageResultsTest)
#include "tst_pageresults.moc"
