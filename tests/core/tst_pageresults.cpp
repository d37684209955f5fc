// What the workbench pages show, from the texts of their fields: each field
// read, the datasheet's table read row by row, the results' texts, and the
// plots' numbers, which must lie on the law the core fitted.

#include <QtTest>

#include <cmath>
#include <vector>

#include "Common/Calculator/Equation.h"
#include "Common/Pages/PageResults.h"
#include "Platform/Failure.h"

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
    // the axes whole decades round everything. The fits were worked apart
    // from the core (python3 with mpmath at 40 digits): the least-squares
    // line ln H = ln H1 - n ln I over the ratings (I = C / H), H1 the hours
    // it gives at 1 A, and each rating's residual C / (I' H) - 1 where I' is
    // the line's current at the rating's hours, to two decimals.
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
            << QStringList{"-2.45 %", "+4.8 %", "+0.69 %", "-2.85 %"};
        // Two ratings: the line passes through both, and the first counts as the worst.
        QTest::newRow("two ratings, out of order")
            << "20;100|5;85" << 1.1328012683522792 << 123.82949537725646 << "1.13" << "1" << 0
            << QStringList{"0 %", "0 %"};
        QTest::newRow("twenty ratings")
            << "1;50|2;62|3;68|4;72|5;75|6;77|8;80|10;83|12;84|15;86|20;90|24;91|30;93|36;94|48;96|60;98|72;99|100;"
               "101|120;102|200;105"
            << 1.1399141530145644 << 105.29637502952455 << "1.14" << "0.9981" << 0
            << QStringList{"-15.9 %", "-4.22 %", "-0.05 %", "+2.15 %", "+3.54 %", "+3.94 %", "+4.25 %",
                           "+5.23 %", "+4.15 %", "+3.74 %", "+4.8 %",  "+3.62 %", "+3.04 %", "+1.84 %",
                           "+0.4 %",  "-0.28 %", "-1.49 %", "-3.47 %", "-4.67 %", "-7.83 %"};
        QTest::newRow("a rating far off the line")
            << "1;60|5;85|10;120|20;100" << 1.2341729060520592 << 168.62413245367028 << "1.23" << "0.9827" << 2
            << QStringList{"-5.86 %", "-1.73 %", "+21.63 %", "-11.13 %"};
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
        const TDatasheetPlot& Plot = R.Plot;
        QCOMPARE(Plot.Ratings.size(), Texts.size());
        double LowCurrent = 1e300, HighCurrent = 0;
        for (std::size_t I = 0; I < Texts.size(); ++I) {
            const double Hours = QString::fromStdString(Texts[I].Hours).toDouble();
            const double Capacity = QString::fromStdString(Texts[I].Capacity).toDouble();
            QVERIFY(Near(Plot.Ratings[I].Amperes, Capacity / Hours, 1e-15L));
            QVERIFY(Near(Plot.Ratings[I].Hours, Hours, 1e-15L));
            LowCurrent = std::min(LowCurrent, Plot.Ratings[I].Amperes);
            HighCurrent = std::max(HighCurrent, Plot.Ratings[I].Amperes);
        }
        QCOMPARE(Plot.Worst, static_cast<std::size_t>(Worst));
        QCOMPARE(Plot.Law.size(), CurvePoints);
        for (const TPlotPoint& P : Plot.Law)
            QVERIFY(Near(P.Hours, HoursAt1A * std::pow(P.Amperes, -N), 1e-12L));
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
        QStringList GotResiduals;
        for (const std::string& Residual : R.Residuals)
            GotResiduals << QString::fromStdString(Residual);
        QCOMPARE(GotResiduals, Residuals);
        // One exponent for each pair of ratings next to each other in hours.
        QCOMPARE(R.Pairs.size(), Texts.size() - 1);
        QCOMPARE(QString::fromStdString(R.N), NText);
        QCOMPARE(QString::fromStdString(R.RSquared), RSquared);
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("n = ") + NText));
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("R² = ") + RSquared));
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
        QVERIFY_THROWS_EXCEPTION(TFailure, SolveDatasheet(Read.Ratings));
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
        //   ln(50 / 12) / ln 5 = 0.88671724744062165
        //   ln(60 / 5) / ln 5  = 1.5439593106327714
        QTest::newRow("10 A for 9.5 h, 2 A for 60 h: 1.15")
            << 10.0 << 9.5 << 2.0 << 60.0 << 1.145153068271014 << "1.15" << 0;
        QTest::newRow("the capacity grows with the current: below 1, noted")
            << 10.0 << 12.0 << 2.0 << 50.0 << 0.88671724744062165 << "0.89" << 2;
        QTest::newRow("steep: above 1.50, noted") << 10.0 << 5.0 << 2.0 << 60.0 << 1.5439593106327714 << "1.54" << 1;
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
        QTest::addColumn<QPointF>("LineStart"); // amperes, hours
        QTest::addColumn<QPointF>("LineEnd");
        QTest::addColumn<QString>("MonitorN");
        QTest::addColumn<bool>("Clamped");
        QTest::newRow("8 A at n 1.25") << 1.25 << 8.0 << false << 0.0 << 8.0 << 11.114246312743268 << "11.11 h"
                                       << QPointF(0.5, 355.65588200778456) << QPointF(80, 0.625) << "1.25" << false;
        QTest::newRow("100 W at 12 V") << 1.25 << 100.0 << true << 12.0 << 100.0 / 12 << 10.561340841520721 << "10.56 h"
                                       << QPointF(0.5, 355.65588200778456)
                                       << QPointF(1000.0 / 12, 0.59390784046077186) << "1.25" << false;
        QTest::newRow("n above what a monitor takes")
            << 1.62 << 8.0 << false << 0.0 << 8.0 << 9.3401881275689039 << "9.34 h" << QPointF(0.5, 833.7387669406708)
            << QPointF(80, 0.22405550750247303) << "1.50" << true;
        QTest::newRow("n below") << 0.93 << 8.0 << false << 0.0 << 8.0 << 12.918093148742018 << "12.92 h"
                                 << QPointF(0.5, 170.22760764047529) << QPointF(80, 1.5177436054938086) << "1.00"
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
        QFETCH(QPointF, LineStart);
        QFETCH(QPointF, LineEnd);
        QFETCH(QString, MonitorN);
        QFETCH(bool, Clamped);
        const TLoadResults R = SolveLoad(N, {20, 100}, Load, Watts, Volts);
        QVERIFY(Near(R.Amperes, Amperes, 1e-15L));
        QVERIFY(Near(R.Runtime, Runtime, 1e-12L));
        QCOMPARE(QString::fromStdString(R.RuntimeText), RuntimeText);
        QCOMPARE(QString::fromStdString(R.MonitorN), MonitorN);
        QCOMPARE(QString::fromStdString(R.Notes.empty() ? std::string() : R.Notes.front()).startsWith(QLatin1String("A monitor takes")),
                 Clamped);
        // The plot's line is the law: it runs between the worked ends, and
        // every step along it falls with the slope -n on log-log axes. The
        // load sits on it.
        QVERIFY(Near(R.Plot.Load.Amperes, Amperes, 1e-15L));
        QVERIFY(Near(R.Plot.Load.Hours, Runtime, 1e-12L));
        QCOMPARE(R.Plot.Law.size(), CurvePoints);
        QVERIFY(Near(R.Plot.Law.front().Amperes, LineStart.x(), 1e-15L));
        QVERIFY(Near(R.Plot.Law.front().Hours, LineStart.y(), 1e-12L));
        QVERIFY(Near(R.Plot.Law.back().Amperes, LineEnd.x(), 1e-15L));
        QVERIFY(Near(R.Plot.Law.back().Hours, LineEnd.y(), 1e-12L));
        for (std::size_t I = 1; I < R.Plot.Law.size(); ++I) {
            const TPlotPoint& A = R.Plot.Law[I - 1];
            const TPlotPoint& B = R.Plot.Law[I];
            QVERIFY(A.Amperes < B.Amperes);
            QVERIFY(Near(std::log(B.Hours / A.Hours) / std::log(B.Amperes / A.Amperes), -N, 1e-12L));
        }
        QVERIFY(R.Plot.Law.front().Amperes < R.Amperes && R.Plot.Law.back().Amperes > R.Amperes);
        QVERIFY(R.Plot.Amperes.Low <= R.Plot.Load.Amperes && R.Plot.Load.Amperes <= R.Plot.Amperes.High);
        QVERIFY(QString::fromStdString(R.PlotDescription).contains(QStringLiteral("the runtime is ") + RuntimeText));
        QVERIFY(QString::fromStdString(R.Summary).contains(QStringLiteral("Runtime")));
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
