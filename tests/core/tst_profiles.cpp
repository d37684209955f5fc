// Load profiles put to a law: the runtimes by the three methods, the bank
// to buy, the state of charge over time, the profile read from a logger's
// file and an energy audit turned into a day. The expected figures are
// worked by hand or by the plain monitor simulation in
// tests/profiles/figures.py, never by the code under test.

#include <QtTest>

#include <cmath>

#include "Common/Profiles/Audit.h"
#include "Common/Profiles/BankValues.h"
#include "Common/Profiles/DayResults.h"
#include "Common/Profiles/KineticReplay.h"
#include "Common/Profiles/LoggedProfile.h"
#include "Common/Profiles/ProfileReport.h"
#include "Common/Profiles/Replay.h"
#include "Platform/Failure.h"

using namespace Voltmere;

namespace {

// Checks load profiles from text to answer: a log or an audit is read into a TProfile of steps, a
// TBank pairs it with a battery's law, and from the two come runtimes, bank sizes, charge curves,
// notes and reports. ProfileOf and BankOf build those two inputs for most tests; HoursOf, Near and
// Texts bring results into a form that can be compared. Runtimes come by up to four methods: per
// sample, through the mean current, linear, and kinetic when the bank has a kinetic model. The
// shared profiles and the model are constants, so no test depends on another.
constexpr double Forever = -1;

// 20 A for one second of every two: the worked example.
const QByteArray Half = "time,current\n0,20\n1,0\n";

// Reads a profile that the test expects to be good. Limit is the most steps kept; a longer text is
// merged down to it.
TProfile ProfileOf(const QByteArray& Text, std::size_t Limit = TProfileBuilder::MaxSteps)
{
    TProfileRead Read = ReadProfileText(std::string_view(Text.constData(), static_cast<std::size_t>(Text.size())),
                                        {}, Limit);
    // A refusal here is a mistake in the test's own text. qFatal ends the whole program, so no
    // later check runs on an empty profile.
    if (!Read.Refusal.empty())
        qFatal("profile refused: %s", Read.Refusal.c_str());
    // The profile is a member of a local object, which a return does not move by itself; the
    // explicit move saves copying its steps.
    return std::move(Read.Profile);
}

// Builds a bank from one rating, Capacity Ah over Hours, and the exponent N. NAN for Celsius
// leaves the temperature unset, so no correction is made at all, which is a different case from
// giving the reference temperature.
TBank BankOf(double N, double Hours, double Capacity, double Depth = 100, double Celsius = NAN)
{
    TBank Bank;
    Bank.Law = LawFromExponent(N, TRating{Hours, Capacity});
    Bank.DepthPercent = Depth;
    // The correction is 0.5 % a degree below 20 °C: at 10 °C the factor is 1 - 0.005 × 10 = 0.95.
    if (!std::isnan(Celsius))
        Bank.Temperature = TTemperature{Celsius, 0.5L, 20, {}};
    return Bank;
}

// Folds the endless case into the number -1, which no real runtime can be, so that a test row can
// hold one column of doubles.
double HoursOf(const TRuntime& Runtime)
{
    return Runtime.Forever ? Forever : static_cast<double>(Runtime.Hours);
}

// Within the last place of a figure shown with two decimals.
bool Near(double Got, double Expected, double Within = 0.005)
{
    // An endless runtime must match exactly; no tolerance applies to the mark.
    if (Expected == Forever)
        return Got == Forever;
    // A result that is not a number fails here, since a comparison with NaN is false.
    return std::fabs(Got - Expected) <= Within;
}

// Joins lines into one text. An empty list gives an empty string, which is how a row says that
// nothing was noted.
QString Texts(const std::vector<std::string>& Lines)
{
    QStringList Out;
    for (const std::string& Line : Lines)
        Out << QString::fromStdString(Line);
    return Out.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot ending in _data is
// not a test but the table of the one it is named after, wherever in the list it stands.
class TProfilesTest : public QObject {
    Q_OBJECT

private slots:
    void Runtimes_data();
    void Runtimes();
    void PowerNeedsTheNominalVoltage();
    void SizesTheBank_data();
    void SizesTheBank();
    void StateOfChargeFallsToTheRuntimes();
    void KineticModelReplaysTheProfile_data();
    void KineticModelReplaysTheProfile();
    void KineticModelRecoversBetweenLoads();
    void KineticModelSizesTheBank();
    void KineticStateOfChargeRisesInARest();
    void SaysWhereTheLawIsExtrapolated_data();
    void SaysWhichRuntimeIsCautious_data();
    void SaysWhichRuntimeIsCautious();
    void SaysWhereTheLawIsExtrapolated();
    void MemoryStaysBounded();
    void StopsWhenTold();
    void ReadsHostileProfiles_data();
    void ReadsHostileProfiles();
    void ReadsAuditRows_data();
    void ReadsAuditRows();
    void ReadsAuditFiles_data();
    void ReadsAuditFiles();
    void SpreadsTheAuditOverTheDay_data();
    void SpreadsTheAuditOverTheDay();
    void RefusesValuesOutOfRange_data();
    void RefusesValuesOutOfRange();
    void ReportOpensWithTheRuntime();
    void DayPageWritesTheMeanCurrentAsItsSummary_data();
    void DayPageWritesTheMeanCurrentAsItsSummary();
    void DecidesTheDirectionOnTheWholeLog_data();
    void DecidesTheDirectionOnTheWholeLog();
    void StartsTheDayWhereTold_data();
    void StartsTheDayWhereTold();
    void SizesTheBankOnTheWorstDays_data();
    void SizesTheBankOnTheWorstDays();
};

void TProfilesTest::Runtimes_data()
{
    QTest::addColumn<QByteArray>("Profile");
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("Hours");
    QTest::addColumn<double>("Capacity");
    QTest::addColumn<double>("Depth");
    QTest::addColumn<double>("Celsius");
    QTest::addColumn<double>("PerSample");
    QTest::addColumn<double>("Mean");
    QTest::addColumn<double>("Linear");
    // figures.py: 7.0708 h per sample; 20 (100 / (10 * 20))^1.25 = 8.4090 h; 100 Ah at 10 A = 10 h.
    QTest::newRow("20 A for half of every period: 7.07, 8.41 and 10 h")
        << Half << 1.25 << 20.0 << 100.0 << 100.0 << double(NAN) << 7.0708 << 8.4090 << 9.9997;
    // C5 = 100 * (5 / 20)^(1 - 1 / 1.25) = 75.7858 Ah: the same law.
    QTest::newRow("the same law given by its 5-hour rating gives the same runtimes")
        << Half << 1.25 << 5.0 << 75.785828 << 100.0 << double(NAN) << 7.0708 << 8.4090 << 9.9997;
    // 20 (100 / 160)^1.25 = 11.1142 h, as --load 8 gives; 100 Ah / 8 A = 12.5 h.
    QTest::newRow("a constant load lasts as the law at that load, by both methods that apply it")
        << QByteArray("time,current\n0,8\n60,8\n") << 1.25 << 20.0 << 100.0 << 100.0 << double(NAN) << 11.1142
        << 11.1142 << 12.5;
    // With n = 1 the capacity does not depend on the current. The mean still gives a full 10 h, as
    // it knows no pulses, and the two replays end one second earlier with the last pulse.
    QTest::newRow("n = 1: the three methods agree")
        << Half << 1.0 << 20.0 << 100.0 << 100.0 << double(NAN) << 9.9997 << 10.0 << 9.9997;
    QTest::newRow("at the reference temperature nothing changes")
        << Half << 1.25 << 20.0 << 100.0 << 100.0 << 20.0 << 7.0708 << 8.4090 << 9.9997;
    // The correction works in one direction only: warmth above the reference adds no capacity.
    QTest::newRow("above the reference nothing changes either")
        << Half << 1.25 << 20.0 << 100.0 << 100.0 << 35.0 << 7.0708 << 8.4090 << 9.9997;
    // 0.95 of each: 6.7174, 7.9885, 9.4997.
    QTest::newRow("10 degrees below the reference at 0.5 %/degree takes 5 % off")
        << Half << 1.25 << 20.0 << 100.0 << 100.0 << 10.0 << 6.7174 << 7.9885 << 9.4997;
    // Half of the charge is 9000 pulses of one second, the last ending at 8999 × 2 + 1 = 17999 s,
    // or 4.9997 h.
    QTest::newRow("to a depth of discharge of 50 %")
        << Half << 1.25 << 20.0 << 100.0 << 50.0 << double(NAN) << 3.5353 << 4.2045 << 4.9997;
    // 2 A with 50 A from 18:00 to 19:00 on 200 Ah, n 1.2: figures.py.
    QTest::newRow("a day written as changes of load up to 23:59:59 is one day")
        << QByteArray("time,current\n00:00:00,2\n18:00:00,50\n19:00:00,2\n23:59:59,2\n") << 1.2 << 20.0 << 200.0
        << 100.0 << double(NAN) << 44.7903 << 60.0562 << 52.0;
    // 0.7 A for 10 h a day is 7 Ah; 35 Ah are five such days, the last one
    // reached when its load stops: 4 days and 10 h = 106 h (the mean current,
    // 7/24 A, gives 35 / (7/24) = 120 h). A float's 0.7 is a little less than
    // 0.7, so the days add up to a hair under 35 Ah: not a sixth day.
    QTest::newRow("a capacity of whole days runs out on the last one")
        << QByteArray("time,current\n00:00:00,0.7\n10:00:00,0\n23:59:59,0\n") << 1.0 << 20.0 << 35.0 << 100.0
        << double(NAN) << 106.0 << 120.0 << 106.0;
    // Nothing is drawn, so none of the methods may divide by the current or replay without end;
    // each must say that the bank lasts for ever.
    QTest::newRow("a profile of zeros lasts for ever")
        << QByteArray("time,current\n0,0\n60,0\n") << 1.25 << 20.0 << 100.0 << 100.0 << double(NAN) << Forever
        << Forever << Forever;
    // 20 A for 2 s of 4, and a logger's -0.05 A, charging, for one: no load.
    QTest::newRow("charging counts as no load")
        << QByteArray("time,current\n0,20\n1,0\n2,20\n3,-0.05\n") << 1.25 << 20.0 << 100.0 << 100.0 << double(NAN) << 7.0708
        << 8.4090 << 9.9997;
    // The only sign in the file is negative, so it is taken as the discharge and the runtimes
    // equal those of the worked example.
    QTest::newRow("a file that writes a discharge as negative is turned")
        << QByteArray("time,current\n0,-20\n1,0\n2,-20\n3,0\n") << 1.25 << 20.0 << 100.0 << 100.0 << double(NAN)
        << 7.0708 << 8.4090 << 9.9997;
    // The unit is read from the column's name: 20000 mA is the same 20 A.
    QTest::newRow("milliamperes")
        << QByteArray("time,current(mA)\n0,20000\n1,0\n") << 1.25 << 20.0 << 100.0 << 100.0 << double(NAN)
        << 7.0708 << 8.4090 << 9.9997;
    // With a voltage in each row the power becomes a current while reading, 240 W / 12 V = 20 A,
    // so this bank needs no nominal voltage.
    QTest::newRow("power at a logged voltage")
        << QByteArray("time,voltage,power\n0,12,240\n1,12.5,0\n") << 1.25 << 20.0 << 100.0 << 100.0 << double(NAN)
        << 7.0708 << 8.4090 << 9.9997;
}

// Runs one profile through the three methods and checks each against its own figure. The tolerance
// of 0.0005 h is 1.8 s, tight enough to notice two periods of the worked example too many. The
// message prints the value reached, as QVERIFY2 would otherwise show only the expression.
void TProfilesTest::Runtimes()
{
    QFETCH(QByteArray, Profile);
    QFETCH(double, N);
    QFETCH(double, Hours);
    QFETCH(double, Capacity);
    QFETCH(double, Depth);
    QFETCH(double, Celsius);
    QFETCH(double, PerSample);
    QFETCH(double, Mean);
    QFETCH(double, Linear);
    const TProfileRuntimes R = ProfileRuntimes(ProfileOf(Profile), BankOf(N, Hours, Capacity, Depth, Celsius));
    QVERIFY2(Near(HoursOf(R.PerSample), PerSample, 0.0005), qPrintable(QString::number(HoursOf(R.PerSample), 'f', 5)));
    QVERIFY2(Near(HoursOf(R.MeanCurrent), Mean, 0.0005), qPrintable(QString::number(HoursOf(R.MeanCurrent), 'f', 5)));
    QVERIFY2(Near(HoursOf(R.Linear), Linear, 0.0005), qPrintable(QString::number(HoursOf(R.Linear), 'f', 5)));
}

// A log of power without a voltage column stays in watts, and turning it into amperes is left to
// the bank's nominal voltage.
void TProfilesTest::PowerNeedsTheNominalVoltage()
{
    const TProfile Profile = ProfileOf("time,power\n0,240\n1,0\n");
    QCOMPARE(Profile.Unit, TProfileUnit::Watts);
    TBank Bank = BankOf(1.25, 20, 100);
    // Without that voltage the call must throw instead of taking watts for amperes, which would
    // give a believable but wrong runtime.
    QVERIFY_THROWS_EXCEPTION(TFailure, ProfileRuntimes(Profile, Bank));
    Bank.Volts = 12;
    // 240 W at 12 V is 20 A: the worked example again.
    QVERIFY(Near(HoursOf(ProfileRuntimes(Profile, Bank).PerSample), 7.0708, 0.0005));
}

// The sizes are 20-hour capacities in Ah that last the given days. Each is also given as whole
// batteries of 100 Ah, rounded up.
void TProfilesTest::SizesTheBank_data()
{
    QTest::addColumn<QByteArray>("Profile");
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("Days");
    QTest::addColumn<double>("Depth");
    QTest::addColumn<double>("Celsius");
    QTest::addColumn<double>("PerSample");
    QTest::addColumn<double>("Mean");
    QTest::addColumn<double>("Linear");
    QTest::addColumn<QList<int>>("Batteries"); // of 100 Ah: per sample, mean, linear
    // Constant 5 A for 20 h is the 20-hour rating of 100 Ah, whatever n.
    QTest::newRow("5 A for 20 hours takes 100 Ah by every method")
        << QByteArray("time,current\n0,5\n60,5\n") << 1.25 << 20.0 / 24 << 100.0 << double(NAN) << 100.0 << 100.0
        << 100.0 << QList<int>{1, 1, 1};
    // figures.py by bisection; 200 (259200 / 34200)^0.8 = 1010.92; 720 Ah / 0.475 = 1515.79;
    // for a day 200 * 1.2^0.8 = 231.406 and 240 Ah.
    QTest::newRow("the worked example for 3 days to 50 % at 10 degrees")
        << Half << 1.25 << 3.0 << 50.0 << 10.0 << 1161.243 << 1010.92 << 1515.79 << QList<int>{12, 11, 16};
    // Half a day at 20 A is 12 h, so 20 (C / 400)^1.25 = 12 gives C = 400 × 0.6^0.8 = 265.816 Ah.
    // All three sizes lie between 200 and 300 Ah and so take 3 batteries.
    QTest::newRow("the worked example for a day")
        << Half << 1.25 << 1.0 << 100.0 << double(NAN) << 265.816 << 231.406 << 240.0 << QList<int>{3, 3, 3};
    // The depth scales the runtime the law gives. Through the mean of 4 A, 20 (C / 80)^1.2 × 0.5 =
    // 48 h gives 295.66 Ah, 3 batteries; counted linearly it is 2 × 96 Ah / 0.5 = 384 Ah, 4
    // batteries.
    QTest::newRow("a day written as changes of load, for 2 days to 50 %")
        << QByteArray("time,current\n00:00:00,2\n18:00:00,50\n19:00:00,2\n23:59:59,2\n") << 1.2 << 2.0 << 50.0
        << double(NAN) << 363.255 << 295.66 << 384.0 << QList<int>{4, 3, 4};
    // A load of nothing gives a size of 0 Ah and 0 batteries, not a minimum of one.
    QTest::newRow("a profile of zeros needs no battery")
        << QByteArray("time,current\n0,0\n60,0\n") << 1.25 << 3.0 << 50.0 << double(NAN) << 0.0 << 0.0 << 0.0
        << QList<int>{0, 0, 0};
}

// Sizes a bank for each row's days and compares the three capacities to 0.01 Ah and the three
// battery counts at once.
void TProfilesTest::SizesTheBank()
{
    QFETCH(QByteArray, Profile);
    QFETCH(double, N);
    QFETCH(double, Days);
    QFETCH(double, Depth);
    QFETCH(double, Celsius);
    QFETCH(double, PerSample);
    QFETCH(double, Mean);
    QFETCH(double, Linear);
    QFETCH(QList<int>, Batteries);
    // The law's own rating is not the 20-hour one: the C20 comes out the same.
    const TBank Bank = BankOf(N, 5, 100 * std::pow(5.0 / 20, 1 - 1 / N), Depth, Celsius);
    // The last argument is the capacity of one battery, 100 Ah, from which the counts are worked.
    const TBankSize Size = SizeBank(ProfileOf(Profile), Bank, Days, 100.0L);
    QVERIFY2(Near(double(Size.PerSample), PerSample, 0.01), qPrintable(QString::number(double(Size.PerSample), 'f', 4)));
    QVERIFY2(Near(double(Size.MeanCurrent), Mean, 0.01), qPrintable(QString::number(double(Size.MeanCurrent), 'f', 4)));
    QVERIFY2(Near(double(Size.Linear), Linear, 0.01), qPrintable(QString::number(double(Size.Linear), 'f', 4)));
    // The order is that of the expected list: per sample, mean, linear. The counts are compared as
    // one list, so a failure points to the first that differs.
    QCOMPARE(QList<int>({int(Size.Batteries), int(Size.BatteriesMean), int(Size.BatteriesLinear)}), Batteries);
}

// Checks that the plotted lines agree with the runtimes worked separately: each line starts full,
// does not rise, and meets the floor at the runtime of its own method.
void TProfilesTest::StateOfChargeFallsToTheRuntimes()
{
    const TProfile Profile = ProfileOf(Half);
    const TBank Bank = BankOf(1.25, 20, 100, 50);
    const TProfileRuntimes R = ProfileRuntimes(Profile, Bank);
    // The plot's end is taken from the runtimes, here with no number of days asked.
    const double End = SeriesEndHours(R, std::nullopt);
    QVERIFY(Near(End, 4.9997, 0.0005)); // the longest runtime, the linear one
    // Two days asked: the plot still ends at the runtime, not at 48 h.
    QVERIFY(Near(SeriesEndHours(R, 2.0L), 4.9997, 0.0005));
    // 401 points from 0 to 4.9997 h leave 400 gaps of 0.0125 h, the tolerance used for the
    // crossings below.
    const TSocSeries Series = SocSeries(Profile, Bank, End, 401);
    QCOMPARE(Series.PerSample.size(), std::size_t(401));
    // The floor is what may not be used: a depth of 50 % leaves 100 - 50 = 50 %.
    QCOMPARE(Series.FloorPercent, 50.0);
    for (const std::vector<TSocPoint>* Line : {&Series.PerSample, &Series.MeanCurrent, &Series.Linear}) {
        QCOMPARE(Line->front().Percent, 100.0);
        // Starts at 1 because each point is compared with the one before it. Equal neighbours are
        // allowed: a rest between loads leaves the charge where it was.
        for (std::size_t I = 1; I < Line->size(); ++I)
            QVERIFY((*Line)[I].Percent <= (*Line)[I - 1].Percent);
    }
    // Each method's line crosses the floor at its own runtime: 3.5353 h,
    // 4.2045 h and 4.9997 h; the points are 0.0125 h apart.
    const auto Crossing = [&](const std::vector<TSocPoint>& Line) {
        // The first point at or under the floor. The small allowance accepts a point that lands on
        // 50 % but for rounding.
        for (const TSocPoint& P : Line)
            if (P.Percent <= 50.0 + 1e-9)
                return P.Hours;
        // A line that never reaches the floor gives -1, which is near none of the expected
        // runtimes and so fails the check.
        return -1.0;
    };
    // The first point under the floor comes at most one gap after the true crossing, hence a
    // tolerance of one gap.
    QVERIFY(Near(Crossing(Series.PerSample), 3.5353, 0.0125));
    QVERIFY(Near(Crossing(Series.MeanCurrent), 4.2045, 0.0125));
    QVERIFY(Near(Crossing(Series.Linear), 4.9997, 0.0125));
    // Past the runtime the per-sample line goes on falling to empty at 7.0708 h, then stays there.
    const TSocSeries Long = SocSeries(Profile, Bank, 10, 101);
    // 101 points over 10 h are 0.1 h apart, so index 70 is 7.0 h. At the end the line must rest at
    // exactly 0 and not go on below it.
    QCOMPARE(Long.PerSample.back().Percent, 0.0);
    QVERIFY(Long.PerSample[70].Percent > 0 && Long.PerSample[71].Percent == 0); // 7.0 h and 7.1 h
}

// The kinetic model the tests replay: qmax 100 Ah, c = 0.3, k = 0.5 /h.
// Each runtime is tests/profiles/kinetic_figures.py's, which integrates the
// two tanks' equations step by step apart from the closed form replayed.
const TKinetic TestModel{100, 0.3L, 0.5L};
// The last sample is held as long as the one before it, 3600 s, so these two rows make a period of
// 7200 s.
const QByteArray Pulsed = "time,current\n0,20\n3600,0\n"; // 20 A for an hour in every two

// Each row gives a profile, a depth and a temperature for the kinetic model, with the runtime
// expected from it. The model ends a discharge either when the available tank is empty or when the
// depth is reached, whichever comes first.
void TProfilesTest::KineticModelReplaysTheProfile_data()
{
    QTest::addColumn<QByteArray>("Profile");
    QTest::addColumn<double>("Depth");
    QTest::addColumn<double>("Celsius");
    QTest::addColumn<double>("Kinetic");
    // 10 A for 5.61499 h draws 56.1 Ah of the 100: the available tank runs dry while the bound one
    // still holds charge.
    QTest::newRow("constant 10 A") << QByteArray("time,current\n0,10\n3600,10\n") << 100.0 << double(NAN) << 5.61499;
    // Twice the current gives less than half the time: 20 A × 2.02705 h is only 40.5 Ah, as less
    // charge crosses from the bound tank meanwhile.
    QTest::newRow("constant 20 A") << QByteArray("time,current\n0,20\n3600,20\n") << 100.0 << double(NAN) << 2.02705;
    // The first two pulses end at 1 h and 3 h, the third starts at 4 h, and the available tank is
    // empty 0.62872 h into it.
    QTest::newRow("20 A an hour in two, over three periods") << Pulsed << 100.0 << double(NAN) << 4.62872;
    // 0.95 of qmax in both tanks.
    QTest::newRow("10 A, 10 degrees below the reference")
        << QByteArray("time,current\n0,10\n3600,10\n") << 100.0 << 10.0 << 5.18292;
    // By hand: 50 Ah at 1 A is 50 h, and the available tank still holds
    // 0.3 * 50 - 1 * 0.3 * 0.7 / 0.5 = 14.6 Ah then: the depth decides.
    QTest::newRow("the depth of discharge decides at a small current")
        << QByteArray("time,current\n0,1\n3600,1\n") << 50.0 << double(NAN) << 50.0;
    QTest::newRow("nothing drawn lasts for ever") << QByteArray("time,current\n0,0\n60,0\n") << 100.0
                                                  << double(NAN) << Forever;
}

// Replays each profile with TestModel set on the bank. Depth and temperature still come from the
// bank, while the exponent and the rating play no part in the expected kinetic runtimes.
void TProfilesTest::KineticModelReplaysTheProfile()
{
    QFETCH(QByteArray, Profile);
    QFETCH(double, Depth);
    QFETCH(double, Celsius);
    QFETCH(double, Kinetic);
    TBank Bank = BankOf(1.25, 20, 100, Depth, Celsius);
    Bank.Kinetic = TestModel;
    const TProfileRuntimes R = ProfileRuntimes(ProfileOf(Profile), Bank);
    // The kinetic result is optional. This check must stand before the value is read, since
    // QVERIFY leaves the test when it fails.
    QVERIFY(R.Kinetic);
    QVERIFY2(Near(HoursOf(*R.Kinetic), Kinetic, 0.0002), qPrintable(QString::number(HoursOf(*R.Kinetic), 'f', 5)));
    // Without a model the fourth method is not worked.
    QVERIFY(!ProfileRuntimes(ProfileOf(Profile), BankOf(1.25, 20, 100, Depth, Celsius)).Kinetic);
}

// Compares the same 20 A drawn in pulses, drawn at once, and as its mean of 10 A. The kinetic
// model must put the pulses between the other two, which a law without memory of the rests cannot
// do.
void TProfilesTest::KineticModelRecoversBetweenLoads()
{
    TBank Bank = BankOf(1.25, 20, 100);
    Bank.Kinetic = TestModel;
    const double Pulses = HoursOf(*ProfileRuntimes(ProfileOf(Pulsed), Bank).Kinetic);
    const double Constant = HoursOf(*ProfileRuntimes(ProfileOf("time,current\n0,20\n3600,20\n"), Bank).Kinetic);
    const double AtTheMean = HoursOf(*ProfileRuntimes(ProfileOf("time,current\n0,10\n3600,10\n"), Bank).Kinetic);
    // 20 A drawn in pulses gives more than 20 A drawn at once, 52.57 Ah
    // against 40.54 Ah: the rests let the bound charge back. The pulses
    // still give less than their mean drawn evenly (5.61 h at 10 A).
    const double PulsedAh = 20 * (std::floor(Pulses / 2) + std::min(1.0, std::fmod(Pulses, 2.0)));
    // The pulses run for two full hours and 0.62872 h of a third, 2.62872 h × 20 A = 52.57 Ah. The
    // bar is 40.54 + 10 = 50.54 Ah, so a model that recovered nothing would fail by a wide margin.
    QVERIFY2(PulsedAh > 20 * Constant + 10, qPrintable(QString::number(PulsedAh)));
    QVERIFY(Pulses < AtTheMean);
    // Peukert's law per sample has no rest: 20 A an hour in two lasts
    // exactly twice 20 A at once.
    const TBank Law = BankOf(1.25, 20, 100);
    // The two differ by a fraction of a second, because the replay stops inside a pulse and skips
    // the rest after it: 7.0708 h against 2 × 3.5355 = 7.0711 h. The tolerance of 0.001 h covers
    // that.
    QVERIFY(Near(HoursOf(ProfileRuntimes(ProfileOf("time,current\n0,20\n1,0\n"), Law).PerSample),
                 2 * HoursOf(ProfileRuntimes(ProfileOf("time,current\n0,20\n1,20\n"), Law).PerSample), 0.001));
}

// Checks the size worked with the kinetic model, then replays a bank just above and just below it
// to show that it is the least that lasts.
void TProfilesTest::KineticModelSizesTheBank()
{
    TBank Bank = BankOf(1.25, 20, 100);
    Bank.Kinetic = TestModel;
    // kinetic_figures.py: qmax times 5.380962 lasts 48 h; the scaled
    // model's capacity at 20 h is 436.298 Ah.
    const TBankSize Size = SizeBank(ProfileOf(Pulsed), Bank, 2, 100.0L);
    QVERIFY(Size.Kinetic);
    QVERIFY2(Near(double(*Size.Kinetic), 436.298, 0.02), qPrintable(QString::number(double(*Size.Kinetic), 'f', 4)));
    // 436.298 Ah in batteries of 100 Ah is 4.36, rounded up to 5.
    QCOMPARE(Size.BatteriesKinetic, std::uint64_t(5));
    // The bank found is the least that lasts the days by the replay itself:
    // a hair smaller is empty at the end of the last pulse, at 47 h, and a
    // hair larger is left just enough to recover in the rest and run into
    // the next pulse, to 48.5 h (kinetic_figures.py integrates 47.0 h and
    // 48.5002 h either side of its own factor).
    const auto LastsWith = [&](long double Share) {
        // Works on a copy, so the two calls do not scale each other's model.
        TBank Sized = Bank;
        // The size found is a capacity at 20 h, while the model is set by its whole charge.
        // TestModel's 100 Ah give about 81.08 Ah at 20 h, so 436.298 / 81.08 = 5.381 times 100 Ah
        // is the model to replay, times the share asked.
        Sized.Kinetic->MaxAh = Share * 100 * *Size.Kinetic / KineticCapacityAt(TestModel, 20);
        return HoursOf(*ProfileRuntimes(ProfileOf(Pulsed), Sized).Kinetic);
    };
    // One part in 10^9 either side of the size is enough to change the runtime by an hour and a
    // half, because no bank can run empty during the rest from 47 h to 48 h.
    QVERIFY2(Near(LastsWith(1 + 1e-9L), 48.5002, 0.0002), qPrintable(QString::number(LastsWith(1 + 1e-9L), 'f', 6)));
    QVERIFY2(Near(LastsWith(1 - 1e-9L), 47, 0.0002), qPrintable(QString::number(LastsWith(1 - 1e-9L), 'f', 6)));
    // A bank without a kinetic model gets no kinetic size, not a size of zero.
    QVERIFY(!SizeBank(ProfileOf(Pulsed), BankOf(1.25, 20, 100), 2).Kinetic);
}

// The kinetic line is the one that may rise: it shows the available tank, which is refilled from
// the bound one while the load is off.
void TProfilesTest::KineticStateOfChargeRisesInARest()
{
    TBank Bank = BankOf(1.25, 20, 100);
    Bank.Kinetic = TestModel;
    const TProfile Profile = ProfileOf(Pulsed);
    const TProfileRuntimes R = ProfileRuntimes(Profile, Bank);
    // 0 to 6 h, a point every 0.01 h.
    const TSocSeries Series = SocSeries(Profile, Bank, 6, 601);
    QCOMPARE(Series.Kinetic.size(), std::size_t(601));
    QCOMPARE(Series.Kinetic.front().Percent, 100.0);
    // The available tank falls in the first hour and fills in the second.
    QVERIFY(Series.Kinetic[100].Percent < Series.Kinetic[50].Percent);
    // Indexes 110 and 190 are 1.10 h and 1.90 h, both inside the rest that lasts from 1 h to 2 h.
    QVERIFY(Series.Kinetic[190].Percent > Series.Kinetic[110].Percent);
    // Empty (the floor, 0 % at full depth) at the runtime, 4.62872 h.
    QVERIFY(Series.Kinetic[462].Percent > 0);
    // Index 463 is 4.63 h, the first point after the runtime of 4.62872 h; index 462, at 4.62 h,
    // is still just before it.
    QCOMPARE(Series.Kinetic[463].Percent, 0.0);
    QVERIFY(Near(HoursOf(*R.Kinetic), 4.62872, 0.0002));
    // Without a model the line is left empty, so a plot has nothing to draw for it.
    QVERIFY(SocSeries(Profile, BankOf(1.25, 20, 100), 6, 601).Kinetic.empty());
}

// Lowest and Highest are the currents of the ratings a law was fitted to. The notes must say how
// much of the charge is drawn outside them and by how many times; an empty text means that nothing
// may be said.
void TProfilesTest::SaysWhereTheLawIsExtrapolated_data()
{
    QTest::addColumn<QByteArray>("Profile");
    QTest::addColumn<double>("Lowest");
    QTest::addColumn<double>("Highest");
    QTest::addColumn<QString>("Notes");
    // 0.5 A on 225 Ah at 20 h, whose lowest rating current is 225 / 20 = 11.25 A: 22.5 times below.
    QTest::newRow("a small constant load, all below")
        << QByteArray("time,current\n0,0.5\n3600,0.5\n") << 11.25 << 112.5
        << "100.0 % of the Ah is drawn below 11.25 A, the lowest current measured (down to 0.5 A, 22.5 times below): "
           "the per-sample runtime is extrapolated.\n"
           "The mean current of 0.5 A is 22.5 times below 11.25 A, the lowest current measured: the runtime through "
           "the mean current is extrapolated.";
    // 2 A and 20 A an hour each: 2 of 22 Ah below 5 A, 9.1 %; the mean 11 A within.
    QTest::newRow("part below, the mean within")
        << QByteArray("time,current\n0,2\n3600,20\n") << 5.0 << 50.0
        << "9.1 % of the Ah is drawn below 5 A, the lowest current measured (down to 2 A, 2.5 times below): the "
           "per-sample runtime is extrapolated.";
    // 2 A an hour, 80 A a minute, 2 A a minute more (the last sample lasts as
    // long as the one before): 2.0333 Ah below, 1.3333 Ah above, of 3.3667 Ah,
    // 60.4 % and 39.6 %; the mean 3.3667 Ah over 3720 s is 3.258 A, 5 / 3.258 = 1.53.
    QTest::newRow("below and above")
        << QByteArray("time,current\n0,2\n3600,80\n3660,2\n") << 5.0 << 50.0
        << "60.4 % of the Ah is drawn below 5 A, the lowest current measured (down to 2 A, 2.5 times below); 39.6 % "
           "above 50 A, the highest current measured (up to 80 A, 1.6 times above): the per-sample runtime is "
           "extrapolated.\n"
           "The mean current of 3.26 A is 1.53 times below 5 A, the lowest current measured: the runtime through "
           "the mean current is extrapolated.";
    // The 0 A of the rests lies below 5 A but draws no charge, so it is no extrapolation. The mean
    // of 10 A lies within the range as well.
    QTest::newRow("within the range, nothing said") << Half << 5.0 << 20.0 << "";
    // The range includes its ends: loads of exactly 5 A and 20 A are measured, not extrapolated.
    QTest::newRow("its ends within") << QByteArray("time,current\n0,5\n60,20\n") << 5.0 << 20.0 << "";
}

// Works the runtimes with a range set on the law and compares the notes, then repeats the profile
// with a law that has none.
void TProfilesTest::SaysWhereTheLawIsExtrapolated()
{
    QFETCH(QByteArray, Profile);
    QFETCH(double, Lowest);
    QFETCH(double, Highest);
    QFETCH(QString, Notes);
    TBank Bank = BankOf(1.3, 20, 225);
    // The range is put on by hand, since a law made from an exponent and one rating has no
    // measured currents of its own.
    Bank.Law.Covers = TCurrentRange{Lowest, Highest};
    const TProfileRuntimes R = ProfileRuntimes(ProfileOf(Profile), Bank);
    QCOMPARE(Texts(ExtrapolationNotes(R)), Notes);
    // A published n covers nothing: nothing is said.
    QVERIFY(ExtrapolationNotes(ProfileRuntimes(ProfileOf(Profile), BankOf(1.3, 20, 225))).empty());
}

// n = 1.25 with 100 Ah at 20 h, I_20 = 5 A. At 0.5 A the law gives
// 20 * (100 / (0.5 * 20))^1.25 = 20 * 10^1.25 = 355.66 h against 100 / 0.5
// = 200 h counted linearly, 1.78 times; at 5 A both give 20 h; at 20 A the
// law gives 20 * (100 / 400)^1.25 = 3.54 h against 5 h.
void TProfilesTest::SaysWhichRuntimeIsCautious_data()
{
    // Each row is a constant load and the whole note expected for it. The note changes when the
    // law's runtime passes the linear one, which with n above 1 happens at currents below the
    // rating's own.
    QTest::addColumn<QByteArray>("Profile");
    QTest::addColumn<QString>("Note");
    const QString Usual = "Note: Peukert's law is made for a constant current at one temperature; where the load "
                          "varies the three methods part, and a battery rested between loads gives back part of "
                          "what a heavy load left behind, so it may last longer than the per-sample runtime.";
    QTest::newRow("a tenth of the 20-hour current")
        << QByteArray("time,current\n0,0.5\n1,0.5\n")
        << "Note: Peukert's law is made for a constant current at one temperature, and its capacity grows without "
           "end as the current falls: at this load's small currents it gives 1.78 times the linear runtime "
           "(355.66 h against 200 h), so here the per-sample runtime is not the cautious one: the linear runtime is.";
    // At 5 A both methods give 20 h. Equal is not longer, so the usual note stays.
    QTest::newRow("the 20-hour current") << QByteArray("time,current\n0,5\n1,5\n") << Usual;
    QTest::newRow("four times the 20-hour current") << QByteArray("time,current\n0,20\n1,20\n") << Usual;
}

// Feeds the runtimes of a constant load to LawAssumptionNote and compares the whole sentence,
// figures included.
void TProfilesTest::SaysWhichRuntimeIsCautious()
{
    QFETCH(QByteArray, Profile);
    QFETCH(QString, Note);
    QCOMPARE(QString::fromStdString(LawAssumptionNote(ProfileRuntimes(ProfileOf(Profile), BankOf(1.25, 20, 100)))),
             Note);
}

// A log longer than the limit is merged instead of refused. The test holds what merging may
// change, the per-sample runtime, against what it must keep, the charge and the period.
void TProfilesTest::MemoryStaysBounded()
{
    // 1000 seconds of 20 A and 0 A by turns, kept in 64 steps at most.
    QByteArray Text = "time,current\n";
    // Even seconds carry 20 A and odd ones 0 A, so each merged pair has a mean of 10 A and the
    // effect on the law is as large as it can be for these two currents.
    for (int S = 0; S < 1000; ++S)
        Text += QByteArray::number(S) + (S % 2 == 0 ? ",20\n" : ",0\n");
    const TProfile Whole = ProfileOf(Text);
    // Merging doubles the width until the steps fit: eight samples a step would leave 125 steps,
    // sixteen leave 63, which is within 64. That makes the 16 named in the note below.
    const TProfile Merged = ProfileOf(Text, 64);
    QCOMPARE(Whole.Steps(), std::size_t(1000));
    QVERIFY(Merged.Steps() <= 64);
    QVERIFY(Merged.Halvings > 0);
    // The ampere-hours and the period stay exact; the per-sample count can
    // only fall, the merged steps being means.
    QCOMPARE(Merged.PeriodSeconds, 1000.0);
    // 500 seconds at 20 A are 10000 A s, whatever the width of the steps.
    QCOMPARE(Merged.ValueSeconds, 10000.0);
    const TBank Bank = BankOf(1.25, 20, 100);
    // With n above 1 the law charges 20 A for half the time more than 10 A all the time, so the
    // merged profile lasts longer: the mean gives 8.41 h where the pulses give 7.07 h.
    QVERIFY(ProfileRuntimes(Merged, Bank).PerSample.Hours > ProfileRuntimes(Whole, Bank).PerSample.Hours);
    // The linear runtime depends on the charge alone, so merging may move it only by where within
    // a step it ends.
    QVERIFY(Near(double(ProfileRuntimes(Merged, Bank).Linear.Hours), double(ProfileRuntimes(Whole, Bank).Linear.Hours),
                 0.01));
    QVERIFY(Texts(ProfileNotes(Merged)).contains(QStringLiteral("merged 16 at a time")));
}

// Reads through callbacks: the first hands out the text in pieces, the second is asked between
// pieces whether to go on.
void TProfilesTest::StopsWhenTold()
{
    // The window's Cancel: the reading stops at the next piece and gives no profile.
    const std::string Text = "time,current\n0,20\n1,0\n";
    std::size_t At = 0, Calls = 0;
    const TProfileRead Read = ReadProfile(
        [&](char* Buffer, std::size_t Size) -> long {
            // The least of the room in the buffer, 8 bytes and what is left. At the end this is 0,
            // which tells the reader that the text is over.
            const std::size_t Take = std::min<std::size_t>({Size, 8, Text.size() - At});
            Text.copy(Buffer, Take, At);
            At += Take;
            return static_cast<long>(Take);
        },
        {}, [&](std::uint64_t) { return ++Calls < 2; });
    // The 22 bytes would take three pieces. The second answer is the first false one, and the
    // count shows that the question was not put again after it.
    QCOMPARE(Calls, std::size_t(2));
    QCOMPARE(QString::fromStdString(Read.Refusal), QStringLiteral("not read to its end"));
    // What had been read by then is dropped: a part of a log would give runtimes that look
    // complete.
    QVERIFY(Read.Profile.Empty());
}

// Refusal, Problems and Notes are three grades: the file gives no profile, a row was bad but the
// profile stands, or the profile is sound and the reader should know something about it.
void TProfilesTest::ReadsHostileProfiles_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QString>("Refusal");
    QTest::addColumn<QString>("Problems");
    QTest::addColumn<QString>("Notes");
    QTest::newRow("empty") << QByteArray("") << "the file is empty" << "" << "";
    QTest::newRow("one sample") << QByteArray("time,current\n0,5\n")
                                << "a load profile needs two samples at different times at least" << "" << "";
    // Two rows but no time between them: a load needs a duration, so samples at one instant count
    // as too few.
    QTest::newRow("samples all at one time") << QByteArray("time,current\n5,5\n5,6\n")
                                             << "a load profile needs two samples at different times at least" << ""
                                             << "";
    QTest::newRow("a voltage and no current")
        << QByteArray("time,voltage\n0,12.5\n1,12.4\n")
        << "the file has no current and no power column: a load profile is a time and a current (A, mA) or a "
           "power (W)"
        << "" << "";
    // Times of 10 s and then 5 s, so the message says 5 s. The file is refused instead of sorted.
    QTest::newRow("the time runs backwards") << QByteArray("time,current\n0,5\n10,5\n5,5\n")
                                             << "line 4: the time runs backwards, 5 s before the row on line 3" << ""
                                             << "";
    // The row's time still counts. Only its current is missing, and the 5 A before it go on
    // through that second.
    QTest::newRow("an empty current: the one before holds on")
        << QByteArray("time,current\n0,5\n1,\n2,5\n3,5\n") << ""
        << "line 3: the current is empty; the one before holds on" << "";
    // The value is quoted as it was read, 2000000, and not as it was typed. One bad row of four
    // leaves the profile standing.
    QTest::newRow("a current no battery gives")
        << QByteArray("time,current\n0,5\n1,2e6\n2,5\n3,5\n") << ""
        << "line 3: the current '2000000' is out of range: a load is from -100000 to 100000 A" << "";
    QTest::newRow("a long gap is said")
        << QByteArray("time,current\n0,5\n1,5\n2,5\n3,5\n3603,5\n3604,5\n") << "" << ""
        << "the longest gap between samples is 1 h, after line 5; the load before it is taken to hold through it";
    // A day: 60 Ah drawn, 120 Ah charged from noon.
    QTest::newRow("charging is said")
        << QByteArray("time,current\n0,5\n43200,-10\n86399,5\n") << "" << ""
        << "the log holds the battery's net current, which charges it for 12 h (120 Ah); charging counts as no "
           "load, and the loads that ran while it charged are netted away: the runtimes are the net current's, "
           "not the loads' alone (a log with the loads' current, or the charger's beside the battery's, gives "
           "the loads')";
    // 31708800 s / 86400 = 367 days, one more than the 366 that still admit a leap year.
    QTest::newRow("more than a year")
        << QByteArray("time,current\n0,5\n31708800,5\n") << "the profile spans 367 days; a profile spans 366 days at most"
        << "" << "";
    // Three of four rows are bad, so the file is refused. The refusal quotes the first, and each
    // bad row is still listed among the problems.
    QTest::newRow("most rows unreadable")
        << QByteArray("time,current\n0,5\n1,x\n2,x\n3,x\n") << "most rows cannot be read (3 of 4), the first: line 3: "
                                                                "the current 'x' is not a number"
        << "line 3: the current 'x' is not a number\nline 4: the current 'x' is not a number\nline 5: the current "
           "'x' is not a number"
        << "";
}

// Compares the three texts, then checks that a profile is there exactly when there is no refusal,
// so callers can go by either.
void TProfilesTest::ReadsHostileProfiles()
{
    QFETCH(QByteArray, Text);
    QFETCH(QString, Refusal);
    QFETCH(QString, Problems);
    QFETCH(QString, Notes);
    const TProfileRead Read = ReadProfileText(std::string_view(Text.constData(), static_cast<std::size_t>(Text.size())));
    QCOMPARE(QString::fromStdString(Read.Refusal), Refusal);
    QCOMPARE(Texts(Read.Problems), Problems);
    QCOMPARE(Texts(Read.Notes), Notes);
    QCOMPARE(Read.Profile.Empty(), !Refusal.isEmpty());
}

// Rows have six cells, or eight when a quantity and a type are given. The result is written as one
// line, where "-" stands for no start time and 0/0 for a load that does not cycle.
void TProfilesTest::ReadsAuditRows_data()
{
    QTest::addColumn<QStringList>("Cells"); // name, load, hours, start, on, period[, quantity, type]
    QTest::addColumn<QString>("Read");      // "A|W value hours start on/period[ ×count][ AC]", or the problems
    // A bare number is a power in watts.
    QTest::newRow("watts for hours") << QStringList{"fridge", "60", "8", "", "", ""} << "W 60 8 - 0/0";
    QTest::newRow("the unit in the cell") << QStringList{"pump", "5 A", "2", "", "", ""} << "A 5 2 - 0/0";
    // A decimal comma and a prefix together: 1,2 kW becomes 1200 W.
    QTest::newRow("milliamperes and kilowatts")
        << QStringList{"x", "1,2kW", "1", "", "", ""} << "W 1200 1 - 0/0";
    QTest::newRow("a start as a clock") << QStringList{"lights", "30W", "5", "18:30", "", ""} << "W 30 5 18.5 0/0";
    QTest::newRow("a start of 24:00 is midnight") << QStringList{"x", "1", "1", "24:00", "", ""} << "W 1 1 0 0/0";
    // Empty hours are allowed here, because a cycle is given: the load cycles for all 24 hours, on
    // for 20 minutes of each 60.
    QTest::newRow("a cycling load cycles all day unless told")
        << QStringList{"fridge", "60", "", "", "20", "60"} << "W 60 24 - 20/60";
    // A cell of blanks counts as empty, and a row without any content is neither a load nor a
    // problem.
    QTest::newRow("an empty row is no load") << QStringList{"", " ", "", "", "", ""} << "empty";
    QTest::newRow("negative hours")
        << QStringList{"x", "60", "-2", "", "", ""} << "hours '-2' is negative: a load runs from 0 to 24 hours a day";
    QTest::newRow("more than a day")
        << QStringList{"x", "60", "25", "", "", ""} << "hours '25' is out of range: a load runs from 0 to 24 hours a day";
    QTest::newRow("a negative load")
        << QStringList{"x", "-60", "2", "", "", ""} << "the load '-60' is out of range: a load is from 0 to 100000 W";
    QTest::newRow("an unknown unit")
        << QStringList{"x", "60 V", "2", "", "", ""} << "the load '60 V' is not a power in W or a current in A";
    QTest::newRow("no hours") << QStringList{"x", "60", "", "", "", ""} << "the hours a day are empty";
    // A load's unit is read as every quantity's is: a capital M is no milli,
    // where the audit once took "5 MA" for 5 mA.
    QTest::newRow("a capital M is no milliampere")
        << QStringList{"x", "5 MA", "2", "", "", ""} << "the load '5 MA' is not a power in W or a current in A";
    QTest::newRow("milliamperes as a small m")
        << QStringList{"x", "250 mA", "2", "", "", ""} << "A 0.25 2 - 0/0";
    // Zero lies within the range, so a load that is switched off stays in the audit.
    QTest::newRow("a load switched off reads") << QStringList{"x", "0 W", "2", "", "", ""} << "W 0 2 - 0/0";
    QTest::newRow("the audit's most watts") << QStringList{"x", "100 kW", "2", "", "", ""} << "W 100000 2 - 0/0";
    // Watts end at 100000 and amperes at 10000, so the limit named must follow the unit typed. The
    // limit itself is still accepted, as the row before this one shows.
    QTest::newRow("beyond the audit's watts")
        << QStringList{"x", "100.001 kW", "2", "", "", ""}
        << "the load '100.001 kW' is out of range: a load is from 0 to 100000 W";
    QTest::newRow("beyond the audit's amperes")
        << QStringList{"x", "10001 A", "2", "", "", ""}
        << "the load '10001 A' is out of range: a load is from 0 to 10000 A";
    // The upper limit is not fixed but is the row's own period, 60 minutes here.
    QTest::newRow("on longer than its period")
        << QStringList{"x", "60", "", "", "70", "60"}
        << "minutes on '70' is out of range: a load is on from 0 to 60 minutes of its period";
    // Minutes on and period only make sense together; one without the other is reported instead of
    // guessed.
    QTest::newRow("a period without minutes on")
        << QStringList{"x", "60", "", "", "", "60"} << "a cycling load needs its minutes on and its period in minutes";
    QTest::newRow("a start that is no time")
        << QStringList{"x", "60", "1", "dusk", "", ""} << "the start 'dusk' is not a time of day (hh:mm, or hours)";
    // Reading goes on after a bad cell, so one pass shows the user every problem in the row.
    QTest::newRow("every problem of a row, in the order of its cells")
        << QStringList{"x", "", "30", "25:00", "", ""}
        << "the load is empty\nhours '30' is out of range: a load runs from 0 to 24 hours a day\nthe start '25:00' is "
           "out of range: a load starts from 00:00 to 24:00";
    QTest::newRow("four alike") << QStringList{"lamp", "10", "5", "", "", "", "4", ""} << "W 10 5 - 0/0 ×4";
    QTest::newRow("the most alike") << QStringList{"led", "1", "5", "", "", "", "1000", ""} << "W 1 5 - 0/0 ×1000";
    QTest::newRow("none alike")
        << QStringList{"lamp", "10", "5", "", "", "", "0", ""}
        << "the quantity '0' is out of range: a quantity is from 1 to 1000 loads alike (a whole number)";
    QTest::newRow("more alike than an audit holds")
        << QStringList{"lamp", "10", "5", "", "", "", "1001", ""}
        << "the quantity '1001' is out of range: a quantity is from 1 to 1000 loads alike (a whole number)";
    // The decimal comma is understood, 2.5, and the count is then refused as not whole. That is a
    // different message from the one for a number out of range.
    QTest::newRow("half a lamp")
        << QStringList{"lamp", "10", "5", "", "", "", "2,5", ""}
        << "the quantity '2,5' is not a whole number: a quantity is from 1 to 1000 loads alike (a whole number)";
    QTest::newRow("an AC load") << QStringList{"tv", "90 W", "4", "", "", "", "", "AC"} << "W 90 4 - 0/0 AC";
    // One cell serves both kinds of column: AC or DC under a type, yes or no under ac. Yes means
    // AC, and case does not matter.
    QTest::newRow("an ac column's yes") << QStringList{"tv", "90", "4", "", "", "", "", "Yes"} << "W 90 4 - 0/0 AC";
    QTest::newRow("an ac column's no") << QStringList{"pump", "90", "4", "", "", "", "", "no"} << "W 90 4 - 0/0";
    QTest::newRow("a DC load") << QStringList{"pump", "90", "4", "", "", "", "", "DC"} << "W 90 4 - 0/0";
    // Watts can be carried through the inverter to the battery's side, but amperes at an unstated
    // mains voltage cannot, so the unit is refused with the reason.
    QTest::newRow("an AC load in amperes")
        << QStringList{"tv", "2 A", "4", "", "", "", "", "AC"}
        << "an AC load is given in W: its amperes on the mains side are not the battery's";
    QTest::newRow("a type that is neither")
        << QStringList{"tv", "90", "4", "", "", "", "", "mains"} << "the type 'mains' is neither AC nor DC (AC: yes or no)";
}

// Puts the cells into a TAuditRowTexts by position, reads the row, and writes the load back in the
// short form of the table, or its problems one to a line.
void TProfilesTest::ReadsAuditRows()
{
    QFETCH(QStringList, Cells);
    QFETCH(QString, Read);
    TAuditRowTexts Row;
    Row.Name = Cells[0].toStdString();
    Row.Load = Cells[1].toStdString();
    Row.Hours = Cells[2].toStdString();
    Row.Start = Cells[3].toStdString();
    Row.On = Cells[4].toStdString();
    Row.Period = Cells[5].toStdString();
    // Quantity and type come as a pair, so more than six cells means eight and index 7 exists. A
    // row of six leaves both texts empty, which reads as one load on DC.
    if (Cells.size() > 6) {
        Row.Count = Cells[6].toStdString();
        Row.Kind = Cells[7].toStdString();
    }
    // The reading has three outcomes: empty, a load, or problems. They are tested in that order,
    // so the problems are asked for only when there is no load.
    const TAuditRowReading R = ReadAuditRow(Row);
    QString Got;
    if (R.Empty)
        Got = QStringLiteral("empty");
    else if (R.Load)
        Got = QStringLiteral("%1 %2 %3 %4 %5/%6")
                  .arg(R.Load->Watts ? "W" : "A")
                  .arg(R.Load->Value)
                  .arg(R.Load->Hours)
                  .arg(R.Load->StartHours ? QString::number(*R.Load->StartHours) : QStringLiteral("-"))
                  .arg(R.Load->OnMinutes)
                  .arg(R.Load->PeriodMinutes)
            + (R.Load->Count != 1 ? QStringLiteral(" ×%1").arg(R.Load->Count) : QString())
            + (R.Load->Ac ? QStringLiteral(" AC") : QString());
    else
        Got = Texts(R.Problems());
    QCOMPARE(Got, Read);
}

// An audit is a text whose first line names the columns. The columns are found by name and not by
// place, and the separator and the decimal mark may be those of a spreadsheet.
void TProfilesTest::ReadsAuditFiles_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QString>("Outcome"); // each load "name unit value hours[ ×count][ AC]", or the problems, or the refusal
    QTest::newRow("name,watts,hours") << QByteArray("name,watts,hours\nfridge,60,24\nlights,30,5\n")
                                      << "fridge W 60 24\nlights W 30 5";
    // The semicolon separates, so the comma in 2,5 is a decimal mark, and the carriage return is
    // not part of the last cell.
    QTest::newRow("amps, semicolons and decimal commas, CRLF")
        << QByteArray("Name;Amps;Hours a day\r\npump;2,5;1,5\r\n") << "pump A 2.5 1.5";
    // Both unit columns may stand in one file as long as each row fills only one of them.
    QTest::newRow("watts and amps columns side by side")
        << QByteArray("name,watts,amps,hours\na,60,,1\nb,,5,2\n") << "a W 60 1\nb A 5 2";
    QTest::newRow("both units in one row")
        << QByteArray("name,watts,amps,hours\na,60,5,1\n") << "line 2: the load is given in watts and in amps; give one";
    // Without names the columns' meaning is unknown. The line is not taken as data, since 60 could
    // be watts or amperes.
    QTest::newRow("no header") << QByteArray("fridge,60,24\n")
                               << "refused: line 1 names no column of watts or amps: an audit's first line names its "
                                  "columns, as name,watts,hours or name,amps,hours";
    QTest::newRow("empty") << QByteArray("\n\n") << "refused: the audit is empty";
    QTest::newRow("a header alone") << QByteArray("name,watts,hours\n") << "refused: the audit names no load";
    QTest::newRow("too many cells") << QByteArray("name,watts,hours\na,60,1,9\n")
                                    << "line 2: 4 cells, but the first line names 3";
    // An empty quantity means one load, so the second row is written without a count.
    QTest::newRow("a quantity column") << QByteArray("name,qty,watts,hours\nlamp,4,10,5\npump,,60,1\n")
                                       << "lamp W 10 5 ×4\npump W 60 1";
    QTest::newRow("a quantity named as spreadsheets do")
        << QByteArray("Item;No.;Watts;Hours\nlamp;3;10;5\n") << "lamp W 10 5 ×3";
    QTest::newRow("an ac column and a type column's AC")
        << QByteArray("name,watts,hours,ac\ntv,90,4,yes\nfan,20,4,no\n") << "tv W 90 4 AC\nfan W 20 4";
    QTest::newRow("a note is left alone")
        << QByteArray("name,watts,hours,note\nfridge,60,24,in the galley\n") << "fridge W 60 24";
    // A column that is not understood refuses the file, because the figures under it would
    // otherwise be left out without a word. Only note and comment may be ignored.
    QTest::newRow("columns the audit does not read are named")
        << QByteArray("name,watts,hours,colour,Price (EUR)\nfridge,60,24,white,300\n")
        << "refused: line 1 names columns the audit does not read: 'colour' and 'Price (EUR)'; it reads name, watts "
           "or amps (or load, with the unit in each cell), qty, hours, start, on, period, and ac or type; note and "
           "comment are left alone";
    // Names are compared without regard to case, so Watts is the second watts column. Taking
    // either one could give the wrong load.
    QTest::newRow("a column named twice")
        << QByteArray("name,watts,hours,Watts\nfridge,60,24,70\n")
        << "refused: line 1 names the same column twice: 'Watts'; give each once";
    // A separator at the end of the lines makes a column with neither name nor content, which does
    // no harm. The next row shows that a cell with content there is a problem.
    QTest::newRow("a trailing separator reads")
        << QByteArray("name,watts,hours,\nfridge,60,24,\n") << "fridge W 60 24";
    QTest::newRow("a cell under an unnamed column")
        << QByteArray("name,watts,hours,\nfridge,60,24,x\n") << "line 2: the cell 'x' stands under no column's name";
}

// Puts the refusal and the problems into the result first. The loads are written only when there
// are none of those, so a row that expects loads also proves that nothing was reported.
void TProfilesTest::ReadsAuditFiles()
{
    QFETCH(QByteArray, Text);
    QFETCH(QString, Outcome);
    const TAudit Audit = ReadAudit(std::string_view(Text.constData(), static_cast<std::size_t>(Text.size())));
    QStringList Got;
    if (!Audit.Refusal.empty())
        Got << QStringLiteral("refused: ") + QString::fromStdString(Audit.Refusal);
    for (const std::string& Problem : Audit.Problems)
        Got << QString::fromStdString(Problem);
    if (Got.isEmpty())
        for (const TAuditLoad& L : Audit.Loads)
            Got << QStringLiteral("%1 %2 %3 %4")
                       .arg(QString::fromStdString(L.Name), L.Watts ? "W" : "A")
                       .arg(L.Value)
                       .arg(L.Hours)
                   + (L.Count != 1 ? QStringLiteral(" ×%1").arg(L.Count) : QString())
                   + (L.Ac ? QStringLiteral(" AC") : QString());
    QCOMPARE(Got.join(QLatin1Char('\n')), Outcome);
}

// Hours lists 24 currents, one for the start of each hour, as a short way to write a day's
// profile. OnHours gives each load's time on, in the order of the audit.
void TProfilesTest::SpreadsTheAuditOverTheDay_data()
{
    QTest::addColumn<QByteArray>("Audit");
    QTest::addColumn<double>("DayStart"); // hours: where the day starts, for the loads without a start time
    QTest::addColumn<QString>("Hours");  // the current at each whole hour of the day, at 12 V
    QTest::addColumn<QString>("OnHours"); // each load's hours on
    QTest::addColumn<QString>("Notes");
    // A load without a start time is on for a 24th of its time at the start
    // of every hour: 2 h is 5 min an hour, 3 h 7.5 min.
    QTest::newRow("loads without a start are spread over every hour")
        << QByteArray("name,amps,hours\na,1,2\nb,2,3\n") << 0.0 << "3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3"
        << "2 3" << "";
    QTest::newRow("whatever their order")
        << QByteArray("name,amps,hours\nb,2,3\na,1,2\n") << 0.0 << "3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3"
        << "3 2" << "";
    // Load b has no start, draws 2 A and is on at the start of each hour; a adds its 1 A at 18:00
    // and 19:00 only.
    QTest::newRow("a start of its own moves no other load")
        << QByteArray("name,amps,hours,start\na,1,2,18:00\nb,2,1,\n") << 0.0
        << "2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 3 3 2 2 2 2" << "2 1" << "";
    // The day starts at 18:30, so a is on for 5 minutes from each half hour and cannot be seen at
    // a whole hour. Only b is, with its own start at 03:00.
    QTest::newRow("the loads without a start are spread from where the day starts")
        << QByteArray("name,amps,hours,start\na,1,2,\nb,2,1,3\n") << 18.5
        << "0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0" << "2 1" << "";
    // Four hours from 22:00 fill 22 and 23 and, past midnight, 0 and 1 of the same day, as the
    // profile is one day that repeats.
    QTest::newRow("a block past midnight runs on into the morning")
        << QByteArray("name,amps,hours,start\na,1,4,22:00\n") << 0.0
        << "1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1" << "4" << "";
    // 24 W / 12 V = 2 A for the hours 0 and 1, and 12 W / 12 V = 1 A beside it in hour 1.
    QTest::newRow("watts at the nominal voltage, loads side by side")
        << QByteArray("name,watts,hours,start\na,24,2,0\nb,12,1,1\n") << 0.0
        << "2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0" << "2 1" << "";
    // On 20 min of each hour: on at the whole hours, 8 h in the day.
    QTest::newRow("a cycling load is on at the start of each period")
        << QByteArray("name,amps,hours,on,period\nfridge,5,,20,60\na,1,1,,\n") << 0.0
        << "6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6" << "8 1" << "";
    // 0.1 + 0.2 - 0.1 - 0.2 leaves 5.6e-17 in doubles: no current.
    QTest::newRow("what two loads leave when both are off is no current")
        << QByteArray("name,amps,hours,start\na,0.1,1,0\nb,0.2,2,0\n") << 0.0
        << "0.3 0.2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0" << "1 2" << "";
    // The counterpart of the row before: what is cleared as rounding must not take a real load
    // with it, however small.
    QTest::newRow("a load of a picoampere is a current")
        << QByteArray("name,amps,hours\na,0.000000000001,2\n") << 0.0
        << "1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12 1e-12" << "2" << "";
    // 20 h and 6 h, more than a day in all: spread, never past the day, and nothing to say.
    QTest::newRow("loads of more than a day in all stay in the day")
        << QByteArray("name,amps,hours\na,1,20\nb,2,6\n") << 0.0
        << "3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3" << "20 6" << "";
    // The count multiplies the current, 4 × 0.5 A = 2 A, and not the hours, which stay those of
    // one lamp.
    QTest::newRow("four alike draw four times one")
        << QByteArray("name,qty,amps,hours\nlamp,4,0.5,2\n") << 0.0
        << "2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2" << "2" << "";
    // 108 W / 12 V = 9 A on the mains side of the inverter, 9 / 0.9 = 10 A from the battery.
    QTest::newRow("an AC load through the inverter's 90 %")
        << QByteArray("name,watts,hours,type,start\ntv,108,1,AC,1\nlamp,12,1,DC,1\n") << 0.0
        << "0 11 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0" << "1 1" << "";
}

// Builds the day's profile at 12 V and samples it at each whole hour. The audit must read without
// a fault first, or the figures would be those of fewer loads.
void TProfilesTest::SpreadsTheAuditOverTheDay()
{
    QFETCH(QByteArray, Audit);
    QFETCH(double, DayStart);
    QFETCH(QString, Hours);
    QFETCH(QString, OnHours);
    QFETCH(QString, Notes);
    const TAudit Read = ReadAudit(std::string_view(Audit.constData(), static_cast<std::size_t>(Audit.size())));
    QVERIFY(Read.Refusal.empty() && Read.Problems.empty());
    TAuditSettings Settings;
    Settings.DayStartHours = DayStart;
    const TAuditDay Day = AuditDay(Read.Loads, 12, Settings);
    QCOMPARE(Day.Profile.PeriodSeconds, 86400.0);
    // The current at the start of each hour, walked through the steps.
    QStringList At;
    // Start is the time at which the step in hand begins. Start and Step go forward together and
    // are kept from hour to hour, so the steps are walked once.
    double Start = 0;
    std::size_t Step = 0;
    for (int H = 0; H < 24; ++H) {
        // A step that ends exactly on the hour is passed, so the value read is the one that begins
        // there. The index needs no bound: the steps make up 86400 s and the last hour asked is at
        // 82800 s.
        while (Start + Day.Profile.Seconds[Step] <= H * 3600.0) {
            Start += Day.Profile.Seconds[Step];
            ++Step;
        }
        // Numbers are written with six significant digits, which hides rounding in 0.1 + 0.2 but
        // would still show a leftover of 5.6e-17 where 0 is expected.
        At << QString::number(Day.Profile.Values[Step]);
    }
    QCOMPARE(At.join(QLatin1Char(' ')), Hours);
    QStringList On;
    for (double H : Day.OnHours)
        On << QString::number(H);
    QCOMPARE(On.join(QLatin1Char(' ')), OnHours);
    QCOMPARE(Texts(Day.Notes), Notes);
}

// Each row is an option's name, the text given for it and the full message expected. The name
// appears in the message as typed, so the user knows which option to mend.
void TProfilesTest::RefusesValuesOutOfRange_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Problem");
    QTest::newRow("depth above 100 %") << "--dod" << "150"
                                       << "--dod '150' is out of range: a depth of discharge is from 1 to 100 %";
    // The range starts at 1 %: a depth of 0 would leave no charge to use at all.
    QTest::newRow("depth of nothing") << "--dod" << "0"
                                      << "--dod '0' is out of range: a depth of discharge is from 1 to 100 %";
    QTest::newRow("a temperature below any battery's")
        << "--temperature" << "-60" << "--temperature '-60' is out of range: a battery's temperature is from -40 to 60 °C";
    QTest::newRow("a coefficient that is no number") << "--temp-coeff" << "half" << "--temp-coeff 'half' is not a number";
    QTest::newRow("a decimal comma reads") << "--days" << "2,5" << "";
}

// Picks the range that belongs to the name and reads the text against it. The problem is returned
// as text and the number comes back through the last argument.
void TProfilesTest::RefusesValuesOutOfRange()
{
    QFETCH(QString, Name);
    QFETCH(QString, Text);
    QFETCH(QString, Problem);
    // A name other than the first three falls to DaysRange, so a row for a new option needs its
    // own branch here.
    const TValueRange* Range = Name == QLatin1String("--dod")           ? &DepthRange
                             : Name == QLatin1String("--temperature") ? &TemperatureRange
                             : Name == QLatin1String("--temp-coeff")  ? &CoefficientRange
                                                                      : &DaysRange;
    long double Value = 0;
    QCOMPARE(QString::fromStdString(ReadInRange(Name.toStdString(), Text.toStdString(), *Range, Value)), Problem);
    // 2.5 belongs to the one row that reads without a problem; another such row would need a
    // column of its own for the value.
    if (Problem.isEmpty())
        QCOMPARE(double(Value), 2.5);
}

// The answer must be the first line of the report, before any detail: 7.07 h / 24 = 0.29 days. The
// note on what the law assumes must be somewhere in the text.
void TProfilesTest::ReportOpensWithTheRuntime()
{
    const TProfile Profile = ProfileOf(Half);
    TProfileSource Source;
    Source.Name = "half.csv";
    const std::string Report = ProfileReport(Source, Profile, BankOf(1.25, 20, 100), TProfileAsk{}, false);
    QCOMPARE(QString::fromStdString(Report.substr(0, Report.find('\n'))), QStringLiteral("Runtime = 7.07 h = 0.29 days"));
    QVERIFY(QString::fromStdString(Report).contains(QStringLiteral("constant current at one temperature")));
}

// Small means must not be rounded away. Each row is a log and the mean current as the page should
// write it.
void TProfilesTest::DayPageWritesTheMeanCurrentAsItsSummary_data()
{
    QTest::addColumn<QByteArray>("Log");
    QTest::addColumn<QString>("MeanAmperes");
    // The page once wrote two decimals alone, "0 A", beside its summary's 0.004 A.
    QTest::newRow("a sleep current keeps its digits") << QByteArray("time,current\n0,0.004\n1,0.004\n") << "0.004 A";
    // 20 mA for a sleep current would hide what matters: the mean of 0.025 A and 0 A over equal
    // times is 0.0125 A, and its third digit is kept.
    QTest::newRow("half of 0.025 A, three significant digits")
        << QByteArray("time,current\n0,0.025\n1,0\n") << "0.0125 A";
    QTest::newRow("two decimals from 0.1 A up") << QByteArray("time,current\n0,0.5\n1,0.5\n") << "0.5 A";
}

// Solves a day from the log and compares the mean as its own field and again inside the summary,
// so the two places cannot show different figures.
void TProfilesTest::DayPageWritesTheMeanCurrentAsItsSummary()
{
    QFETCH(QByteArray, Log);
    QFETCH(QString, MeanAmperes);
    TProfileSource Source;
    Source.Name = "sleep.csv";
    const TDayResults D = SolveDay(ProfileOf(Log), Source, BankOf(1.25, 20, 100), TProfileAsk{});
    QCOMPARE(QString::fromStdString(D.MeanAmperes), MeanAmperes);
    // The comma after the figure closes it, so a longer number or another unit in the summary does
    // not match by its beginning.
    QVERIFY2(QString::fromStdString(D.Summary).contains("Mean current = " + MeanAmperes + ","), D.Summary.c_str());
}

namespace {

// A monitor's net current by the hour, discharge negative: loads of 3 A, 8 A
// from 18:00 to 22:00, the panels charging 12 A net from 08:00 to 17:00:
// 108 Ah charged, 65 Ah drawn. From the hour First, to the next day's.
QByteArray SolarDay(int First, const char* Header = "time,current", bool Panels = false)
{
    QByteArray Text = QByteArray(Header) + "\n";
    // Runs to 24 so that the day is closed by a sample. K = 24 is written as 86399 s, a second
    // short of the full day, which keeps the log within one day.
    for (int K = 0; K <= 24; ++K) {
        const int Hour = (First + K) % 24;
        // The panels give 15 A from 08:00 to 17:00. The loads draw 8 A from 18:00 to 22:00 and 3 A
        // otherwise, so the panels' hours and the heavy hours do not overlap.
        const int Pv = Hour >= 8 && Hour < 17 ? 15 : 0, Loads = Hour >= 18 && Hour < 22 ? 8 : 3;
        // Both forms give the same net current, 15 - 3 = 12 A while the panels run. With Panels
        // their own current is written as a further column, from which the loads can be worked
        // back.
        const int Net = Panels ? Pv - Loads : (Pv > 0 ? 12 : -Loads);
        Text += QByteArray::number((K == 24 ? 24 * 3600 - 1 : K * 3600)) + "," + QByteArray::number(Net);
        if (Panels)
            Text += "," + QByteArray::number(Pv);
        Text += "\n";
    }
    return Text;
}

} // namespace

// Said holds the sentence on which sign is discharge, or the refusal when that cannot be told;
// DrawnAh is the load that follows from it, and 0 goes with a refusal.
void TProfilesTest::DecidesTheDirectionOnTheWholeLog_data()
{
    QTest::addColumn<QByteArray>("Log");
    QTest::addColumn<int>("Sign"); // 0 from the file, 1 positive, -1 negative
    QTest::addColumn<QString>("Said"); // the direction, or the refusal
    QTest::addColumn<double>("DrawnAh");
    // 20 A for one second is 20 / 3600 = 0.0056 Ah.
    QTest::newRow("one sign") << Half << 0 << "Discharge is positive current (the only sign in the log)." << 0.0056;
    QTest::newRow("one sign, negative") << QByteArray("time,current\n0,-20\n1,0\n") << 0
                                        << "Discharge is negative current (the only sign in the log)." << 0.0056;
    // 40 A s drawn, 0.05 A s the other way: 0.125 %.
    QTest::newRow("a logger's noise the other way")
        << QByteArray("time,current\n0,20\n1,0\n2,20\n3,-0.05\n") << 0
        << "Discharge is positive current (the log's current is positive but for 0.13 % of its charge)." << 0.0111;
    // Over a whole day a battery is given at least what it gives, so the larger total is the
    // charge: 108 Ah positive against 65 Ah negative makes negative the discharge.
    QTest::newRow("a day from midnight: the balance")
        << SolarDay(0) << 0 << "Discharge is negative current (the balance over the whole log: 108 Ah charged, 65 Ah "
                               "drawn)." << 65.0;
    // Starts with hours of charging. A decision on the first rows would take positive for the
    // load; the whole log gives the same answer as from midnight.
    QTest::newRow("the same day from 10:00, while the panels charge")
        << SolarDay(10) << 0 << "Discharge is negative current (the balance over the whole log: 108 Ah charged, 65 "
                                "Ah drawn)." << 65.0;
    // A sign given by the user outranks the balance: the same log then counts its 108 Ah as drawn.
    QTest::newRow("told the other way")
        << SolarDay(10) << 1 << "Discharge is positive current (as given)." << 108.0;
    // 10 A for three hours and 8 A for the next three. In six hours the larger side may as well be
    // the load, so the file is refused and the message names the option that settles it.
    QTest::newRow("six hours both ways")
        << QByteArray("time,current\n0,10\n10800,-8\n") << 0
        << "the direction of the current cannot be told from the file: the current runs both ways, 30 Ah positive "
           "and 24 Ah negative over 6 h, and a log shorter than a day need not balance what charges and what draws; "
           "say which sign is discharge with --discharge positive or --discharge negative" << 0.0;
    // Long enough to balance, but 240 Ah each way gives no larger side to go by.
    QTest::newRow("two days that balance")
        << QByteArray("time,current\n0,10\n43200,-10\n86400,10\n129600,-10\n172799,-10\n") << 0
        << "the direction of the current cannot be told from the file: the current runs both ways, 240 Ah positive "
           "and 240 Ah negative over 2 days, within 1 % of each other; say which sign is discharge with "
           "--discharge positive or --discharge negative" << 0.0;
    // The column's name settles the sign before any balance is asked: 5 A for the second 12 h is
    // 60 Ah drawn, and the -10 A before it is charging.
    QTest::newRow("a current named for what is drawn")
        << QByteArray("time,discharge current\n0,-10\n43200,5\n86399,5\n") << 0
        << "Discharge is positive current (the column 'discharge current' is named for what is drawn)." << 60.0;
    QTest::newRow("the loads' current alone stands for the battery's")
        << QByteArray("time,load current\n0,-1\n43200,5\n86399,5\n") << 0
        << "Discharge is positive current (the column 'load current' is named for what is drawn)." << 60.0;
    // Both currents are positive here. Only the state tells them apart, so the 10 A of the first
    // half day is charge and the 5 A after it the load, 60 Ah.
    QTest::newRow("a state column")
        << QByteArray("time,current,state\n0,10,charge\n43200,5,discharge\n86399,5,discharge\n") << 0
        << "Charge and discharge are as the state column 'state' gives each row." << 60.0;
    // 3 A all day and 8 A from 18:00 to 22:00: 92 Ah, charging or not.
    QTest::newRow("the battery's current and the panels'")
        << SolarDay(0, "time,battery current,pv current", true) << 0
        << "Discharge is negative current (the balance over the whole log: 108 Ah charged, 65 Ah drawn)." << 92.0;
    // With the loads measured by themselves nothing need be inferred from the net current: 3 A for
    // 24 h is 72 Ah, also while the battery charges.
    QTest::newRow("the loads' current beside the battery's")
        << QByteArray("time,battery current,load current\n0,12,3\n43200,-3,3\n86399,-3,3\n") << 0
        << "The load is the loads' own current, the column 'load current'." << 72.0;
}

// Reads each log twice, whole and in small pieces, and expects the same direction and charge from
// both.
void TProfilesTest::DecidesTheDirectionOnTheWholeLog()
{
    QFETCH(QByteArray, Log);
    QFETCH(int, Sign);
    QFETCH(QString, Said);
    QFETCH(double, DrawnAh);
    const TDischargeSign Given = Sign == 0 ? TDischargeSign::FromFile
                               : Sign > 0 ? TDischargeSign::Positive
                                          : TDischargeSign::Negative;
    const std::string_view Text(Log.constData(), static_cast<std::size_t>(Log.size()));
    const TProfileRead Read = ReadProfileText(Text, {}, TProfileBuilder::MaxSteps, Given);
    // A row has one text for either outcome: the direction when the log was read, or the refusal
    // when it was not.
    QCOMPARE(QString::fromStdString(Read.Refusal.empty() ? Read.Direction : Read.Refusal), Said);
    // Ampere-seconds divided by 3600 are Ah. After a refusal the profile is empty and this is 0,
    // as its row expects.
    QVERIFY2(Near(Read.Profile.ValueSeconds / 3600, DrawnAh, 0.0001),
             qPrintable(QString::number(Read.Profile.ValueSeconds / 3600)));
    // Read in pieces, the head's rows and the rest are the same samples.
    std::size_t At = 0;
    const TProfileRead Pieces = ReadProfile(
        [&](char* Buffer, std::size_t Size) -> long {
            // Seven bytes at a time cut through numbers and lines, so the reader must carry an
            // unfinished line over to the next piece.
            const std::size_t Take = std::min<std::size_t>({Size, 7, Text.size() - At});
            Text.copy(Buffer, Take, At);
            At += Take;
            return static_cast<long>(Take);
        },
        {}, {}, Given);
    QCOMPARE(Pieces.Direction, Read.Direction);
    QCOMPARE(Pieces.Profile.ValueSeconds, Read.Profile.ValueSeconds);
}

// Times are in seconds, and a clock time counts from midnight: 36000 is 10:00. Offset is how far
// into the profile the replay begins.
void TProfilesTest::StartsTheDayWhereTold_data()
{
    QTest::addColumn<bool>("Logged");
    QTest::addColumn<double>("FirstClock"); // NAN: no clock
    QTest::addColumn<double>("Period");
    QTest::addColumn<double>("Start");      // NAN: none given
    QTest::addColumn<double>("Offset");
    QTest::addColumn<QString>("Said");      // the line, or the problem
    QTest::newRow("an audit: midnight") << false << double(NAN) << 86400.0 << double(NAN) << 0.0
                                        << "The day starts at 00:00 with the battery full.";
    // An audit's day begins at midnight, so a start at 08:00 is also the offset, 28800 s.
    QTest::newRow("an audit full at 08:00")
        << false << double(NAN) << 86400.0 << 28800.0 << 28800.0
        << "The day starts at 08:00 with the battery full, as given: the loads before 08:00 come at the end of the day.";
    QTest::newRow("a log: its first sample") << true << 36000.0 << 86400.0 << double(NAN) << 0.0
                                             << "The day starts at the log's first sample, 10:00, with the battery full.";
    // Midnight comes after the log's 10:00, so it is the next one: 0 - 36000 + 86400 = 50400 s, or
    // 14 h.
    QTest::newRow("a log from 10:00 started at 00:00: 14 h in")
        << true << 36000.0 << 86400.0 << 0.0 << 50400.0
        << "The day starts at 00:00 with the battery full, as given, 14 h into the log: what the log holds before "
           "it (14 h) is replayed after the rest.";
    // The next 06:15 after 23:30 is 22500 - 84600 + 86400 = 24300 s in. It is the first one the
    // log reaches, though a log of two days holds another.
    QTest::newRow("a log of two days from 23:30, started at 06:15")
        << true << 84600.0 << 172800.0 << 22500.0 << 24300.0
        << "The day starts at 06:15 with the battery full, as given, 6.75 h into the log: what the log holds before "
           "it (6.75 h) is replayed after the rest.";
    // Without a clock the start cannot be a time of day, so the same 1800 s is taken as time since
    // the log began.
    QTest::newRow("a log timed from its start")
        << true << double(NAN) << 7200.0 << 1800.0 << 1800.0
        << "The day starts 30 min into the log with the battery full, as given (its times are not clock times): "
           "what the log holds before it (30 min) is replayed after the rest.";
    // The next 08:00 after 10:00 is 22 h on and the log runs only 6 h, so a problem is returned
    // and the offset stays 0.
    QTest::newRow("a start the log never reaches")
        << true << 36000.0 << 21600.0 << 28800.0 << 0.0
        << "--start 08:00: the log runs 6 h from 10:00 and never reaches 08:00";
}

// Turns a row into a call to PlanDayStart and compares the line said, or the problem, and the
// offset.
void TProfilesTest::StartsTheDayWhereTold()
{
    QFETCH(bool, Logged);
    QFETCH(double, FirstClock);
    QFETCH(double, Period);
    QFETCH(double, Start);
    QFETCH(double, Offset);
    QFETCH(QString, Said);
    // The table's columns are plain doubles, so NAN stands for a value not given and becomes an
    // empty optional here. Zero could not do that: it is midnight, a start that can be asked for.
    const auto Given = [](double Value) { return std::isnan(Value) ? std::nullopt : std::optional<double>(Value); };
    // The first argument is the name under which the start was given; a problem opens with it.
    const TDayStart Day = PlanDayStart("--start", Logged, Given(FirstClock), Period, Given(Start));
    QCOMPARE(QString::fromStdString(Day.Problem.empty() ? Day.Line : Day.Problem), Said);
    QCOMPARE(Day.Offset, Offset);
}

// A log longer than the days asked offers a choice of days. Both rows hold the same ten days in a
// different order, so the sizes must be equal and only the first of the worst days may move.
void TProfilesTest::SizesTheBankOnTheWorstDays_data()
{
    QTest::addColumn<bool>("LightFirst");
    QTest::addColumn<int>("FirstDay");
    // Three days of 2 A and seven with 22 A from 18:00 to 21:00, either way
    // round: the worst 2 days are two heavy ones (figures.py: 371.615 Ah per
    // sample, 315.672 Ah through their mean of 4.5 A, 432 Ah linear; the
    // first two light days alone would give 140.30 Ah).
    QTest::newRow("light days first") << true << 4;
    // Several pairs of heavy days are equally bad; the earliest is the one named. That is day 1
    // here and day 4 in the row above, after three light days.
    QTest::newRow("heavy days first") << false << 1;
}

// Writes the ten days hour by hour, sizes a bank for two of them to 50 %, and checks both the
// sizes and the days they were worked on.
void TProfilesTest::SizesTheBankOnTheWorstDays()
{
    QFETCH(bool, LightFirst);
    QFETCH(int, FirstDay);
    QByteArray Text = "time,current\n";
    for (int Day = 0; Day < 10; ++Day)
        for (int Hour = 0; Hour < 24; ++Hour) {
            // Day counts from 0 here while FirstDay counts from 1: the first heavy day at index 3
            // is day 4.
            const bool Heavy = LightFirst ? Day >= 3 : Day < 7;
            Text += QByteArray::number((Day * 24 + Hour) * 3600) + (Heavy && Hour >= 18 && Hour < 21 ? ",22\n" : ",2\n");
        }
    const TBankSize Size = SizeBank(ProfileOf(Text), BankOf(1.25, 20, 100, 50), 2, 100.0L);
    // Worst is optional and is read below, so its presence is checked first.
    QVERIFY(Size.Worst.has_value());
    QCOMPARE(Size.Worst->FirstDay, std::size_t(FirstDay));
    QVERIFY2(Near(double(Size.PerSample), 371.615, 0.01), qPrintable(QString::number(double(Size.PerSample))));
    QVERIFY2(Near(double(Size.MeanCurrent), 315.672, 0.01), qPrintable(QString::number(double(Size.MeanCurrent))));
    // A heavy day is 3 × 22 + 21 × 2 = 108 Ah; two of them to a depth of 50 % take 216 / 0.5 = 432
    // Ah.
    QVERIFY(Near(double(Size.Linear), 432, 0.01));
    QVERIFY(Near(double(Size.Worst->MeanAmperes), 4.5, 1e-6));
    // Seven days of 108 Ah and three of 48 Ah are 900 Ah over 240 h, 3.75 A. Sizing on this mean
    // would hide the heavy days, which is why both means are reported.
    QVERIFY(Near(double(Size.Worst->LogMeanAmperes), 3.75, 1e-6));
    QCOMPARE(QString::fromStdString(WorstDaysText(*Size.Worst, 2)),
             QStringLiteral("Worst 2 days of 10: day %1 to day %2 (mean current 4.5 A, against 3.75 A over the whole log)")
                 .arg(FirstDay).arg(FirstDay + 1));
}

QTEST_GUILESS_MAIN(TProfilesTest)
#include "tst_profiles.moc"
