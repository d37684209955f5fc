// The workbench: laws from discharge tests, datasheets and published
// exponents, the runtime and capacity they give, the monitor settings, the
// values they read and the reports they print. Figures are published ones
// that can be checked by hand.

#include <QtTest>

#include "Common/Law/Law.h"
#include "Common/Law/Fit.h"
#include "Common/Law/Monitor.h"
#include "Common/Text/Quantity.h"
#include "Common/Law/Report.h"
#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "SeparatorScope.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace Voltmere;

Q_DECLARE_METATYPE(std::vector<Voltmere::TRating>)
Q_DECLARE_METATYPE(Voltmere::TQuantityKind)
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::function<std::string()>)
Q_DECLARE_METATYPE(std::function<Voltmere::TLaw()>)

namespace {

std::vector<TRating> Agm()
{
    // An AGM datasheet: 226, 214, 180 and 127.7 Ah at 20, 10, 5 and 1 hours.
    return {{20, 226}, {10, 214}, {5, 180}, {1, 127.7L}};
}

QString Text(const std::string& S)
{
    return QString::fromStdString(S);
}

QString Two(long double N)
{
    return Text(ExponentTwoDecimals(N));
}

} // namespace

class TWorkbenchTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ReadsQuantities_data();
    void ReadsQuantities();
    void ReadsQuantitiesWhateverTheSeparator();
    void ReadsQuantitiesOfAKind_data();
    void ReadsQuantitiesOfAKind();
    void NamesABadQuantity_data();
    void NamesABadQuantity();
    void EchoesTextSafely_data();
    void EchoesTextSafely();
    void WritesCounts_data();
    void WritesCounts();
    void WritesQuantities_data();
    void WritesQuantities();
    void ReadsLoads_data();
    void ReadsLoads();
    void NamesABadLoad_data();
    void NamesABadLoad();
    void NamesADerivedValueOutOfRange_data();
    void NamesADerivedValueOutOfRange();

    void Runtime_data();
    void Runtime();
    void CapacityAtAnotherRate_data();
    void CapacityAtAnotherRate();
    void CurrentFromWatts_data();
    void CurrentFromWatts();

    void ExponentFromTests_data();
    void ExponentFromTests();
    void TestLawPassesThroughTheSecondTest();
    void ExponentFromReserve_data();
    void ExponentFromReserve();
    void ReserveLawPassesThroughC20();

    void FitsRatings_data();
    void FitsRatings();
    void FitOfTwoRatingsIsTheTwoRatingExponent();
    void StudentsT_data();
    void StudentsT();
    void IntervalOfAFit_data();
    void IntervalOfAFit();
    void LawsCoverTheirCurrents_data();
    void LawsCoverTheirCurrents();
    void FitOfTheDatasheet();
    void FitOfAPoorDatasheet();
    void FitOfAnExactLawHasNoResiduals();
    void RatingsAtEqualHoursMakeOneRate();
    void ManyNoisyRatingsDrawOneWarning();
    void OrderDoesNotChangeTheAnswer();

    void Fails_data();
    void Fails();

    void MonitorSettings_data();
    void MonitorSettings();
    void MonitorAfterFit_data();
    void MonitorAfterFit();
    void Notes_data();
    void Notes();
    void RoundsATypedExponentOnItsDecimal_data();
    void RoundsATypedExponentOnItsDecimal();

    void Reports_data();
    void Reports();

private:
    TSeparatorScope* Separators = nullptr;
};

void TWorkbenchTest::init()
{
    Separators = new TSeparatorScope('.');
}

void TWorkbenchTest::cleanup()
{
    delete Separators;
    Separators = nullptr;
}

// ---- Reading and writing values --------------------------------------------

void TWorkbenchTest::ReadsQuantities_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("Valid");
    QTest::addColumn<double>("Value");
    QTest::newRow("a datasheet's capacity, not rounded") << "127.7" << true << 127.7;
    QTest::newRow("a comma as the mark") << "2,25" << true << 2.25;
    QTest::newRow("spaces around") << "  5 " << true << 5.0;
    QTest::newRow("an exponent") << "1e2" << true << 100.0;
    QTest::newRow("a tiny positive value") << "0.0001" << true << 0.0001;
    QTest::newRow("zero") << "0" << false << 0.0;
    QTest::newRow("negative") << "-1" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("spaces only") << "   " << false << 0.0;
    QTest::newRow("letters after the number") << "12x" << false << 0.0;
    QTest::newRow("two marks") << "1.2.3" << false << 0.0;
    QTest::newRow("both marks") << "1,000.5" << false << 0.0;
    QTest::newRow("a thousands space") << "1 000" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("beyond the extended range") << "1e5000" << false << 0.0;
    QTest::newRow("so small it is zero") << "1e-5000" << false << 0.0;
}

void TWorkbenchTest::ReadsQuantities()
{
    QFETCH(QString, Typed);
    QFETCH(bool, Valid);
    QFETCH(double, Value);
    const std::optional<long double> Read = ReadQuantity(Typed.toStdString());
    QCOMPARE(Read.has_value(), Valid);
    if (Valid)
        QCOMPARE(static_cast<double>(*Read), Value);
}

void TWorkbenchTest::ReadsQuantitiesWhateverTheSeparator()
{
    for (const char Separator : {'.', ','}) {
        const TSeparatorScope Scope(Separator);
        QCOMPARE(static_cast<double>(ReadQuantity("127.7").value_or(0)), 127.7);
        QCOMPARE(static_cast<double>(ReadQuantity("127,7").value_or(0)), 127.7);
    }
}

// Every value the workbench computes with is read by its kind: its unit
// may follow it, and it must lie within what a battery can have.
void TWorkbenchTest::ReadsQuantitiesOfAKind_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<TQuantityKind>("Kind");
    QTest::addColumn<bool>("Valid");
    QTest::addColumn<double>("Value"); // in the kind's own unit
    using K = TQuantityKind;
    QTest::newRow("hours, bare") << "20" << K::Hours << true << 20.0;
    QTest::newRow("hours with their unit, spaced") << "20 h" << K::Hours << true << 20.0;
    QTest::newRow("hours with their unit, joined, a capital") << "20H" << K::Hours << true << 20.0;
    QTest::newRow("minutes are hours / 60") << "30 min" << K::Hours << true << 0.5;
    QTest::newRow("capacity in Ah, a decimal comma") << "226,5 Ah" << K::AmpereHours << true << 226.5;
    QTest::newRow("capacity in mAh") << "500mAh" << K::AmpereHours << true << 0.5;
    QTest::newRow("mega is no milli") << "500MAh" << K::AmpereHours << false << 0.0;
    QTest::newRow("current in mA") << "250 mA" << K::Amperes << true << 0.25;
    QTest::newRow("power in kW") << "1.2kW" << K::Watts << true << 1200.0;
    QTest::newRow("volts") << "12.8 V" << K::Volts << true << 12.8;
    QTest::newRow("another kind's unit") << "20 Ah" << K::Hours << false << 0.0;
    QTest::newRow("a unit alone") << "h" << K::Hours << false << 0.0;
    QTest::newRow("the exponent has no unit") << "1.2 h" << K::Exponent << false << 0.0;
    QTest::newRow("the shortest hours: 3.6 s") << "0.001" << K::Hours << true << 0.001;
    QTest::newRow("below the shortest hours") << "0.0009" << K::Hours << false << 0.0;
    QTest::newRow("3.6 s in minutes is in range") << "0.06 min" << K::Hours << true << 0.001;
    QTest::newRow("the longest hours") << "100000" << K::Hours << true << 100000.0;
    QTest::newRow("beyond the longest hours") << "100000.1" << K::Hours << false << 0.0;
    QTest::newRow("the smallest current") << "0.000001" << K::Amperes << true << 0.000001;
    QTest::newRow("1 uA in mA") << "0.001 mA" << K::Amperes << true << 0.000001;
    // More digits than 64 bits hold: the shift is still one rounding of the
    // decimal, which lies above the range's start.
    QTest::newRow("just above 1 uA in mA, 43 digits")
        << ".00100000000000000000000000000000000000000442mA" << K::Amperes << true << 0.000001;
    QTest::newRow("below 1 uA in mA, 43 digits")
        << ".0009999999999999999000000000000000000000001mA" << K::Amperes << false << 0.0;
    QTest::newRow("a long capacity in mAh with a comma")
        << "1234,567890123456789012345 mAh" << K::AmpereHours << true << 1.234567890123456789012345;
    QTest::newRow("the largest capacity") << "1e6" << K::AmpereHours << true << 1e6;
    QTest::newRow("beyond the largest capacity") << "1e400" << K::AmpereHours << false << 0.0;
    QTest::newRow("10 MW") << "10000 kW" << K::Watts << true << 1e7;
    QTest::newRow("beyond 10 MW") << "10001 kW" << K::Watts << false << 0.0;
    QTest::newRow("below the lowest voltage") << "0.09" << K::Volts << false << 0.0;
    QTest::newRow("n 0.5") << "0.5" << K::Exponent << true << 0.5;
    QTest::newRow("n 5") << "5" << K::Exponent << true << 5.0;
    QTest::newRow("n below 0.5") << "0.49" << K::Exponent << false << 0.0;
    QTest::newRow("n beyond the extended range") << "1e5000" << K::Exponent << false << 0.0;
}

void TWorkbenchTest::ReadsQuantitiesOfAKind()
{
    QFETCH(QString, Typed);
    QFETCH(TQuantityKind, Kind);
    QFETCH(bool, Valid);
    QFETCH(double, Value);
    const std::optional<long double> Read = ReadQuantity(Typed.toStdString(), Kind);
    QCOMPARE(Read.has_value(), Valid);
    if (Valid)
        QCOMPARE(static_cast<double>(*Read), Value);
    // The reading that names a problem agrees, and names one exactly when
    // there is no value.
    const TQuantityReading Named = ReadQuantity("x", Typed.toStdString(), Kind);
    QCOMPARE(Named.Value.has_value(), Valid);
    QCOMPARE(Named.Problem.empty(), Valid);
}

void TWorkbenchTest::NamesABadQuantity_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Message");
    QTest::newRow("short text quoted whole") << "12x" << "C2 '12x' is not a number above zero";
    QTest::newRow("zero") << "0" << "C2 '0' is not a number above zero";
    QTest::newRow("negative, in its unit") << "-5 Ah"
                                           << "C2 '-5 Ah' is negative: capacities from 0.000001 to 1000000 Ah";
    QTest::newRow("negative beyond the extended range")
        << "-1e5000" << "C2 '-1e5000' is negative: capacities from 0.000001 to 1000000 Ah";
    QTest::newRow("beyond the range") << "1e400"
                                      << "C2 '1e400' is out of range: capacities from 0.000001 to 1000000 Ah";
    QTest::newRow("beyond the extended range is out of range, not no number")
        << "1e5000" << "C2 '1e5000' is out of range: capacities from 0.000001 to 1000000 Ah";
    QTest::newRow("so small it is zero in 80 bits is out of range too")
        << "1e-5000" << "C2 '1e-5000' is out of range: capacities from 0.000001 to 1000000 Ah";
    QTest::newRow("below the range in its unit")
        << "0.0001 mAh" << "C2 '0.0001 mAh' is out of range: capacities from 0.000001 to 1000000 Ah";
    QTest::newRow("a line break stays on the line") << "12\n0" << "C2 '12\\n0' is not a number above zero";
    QTest::newRow("long text cut at 40 characters")
        << QString(50, QLatin1Char('9')) + "x"
        << "C2 '" + QString(40, QLatin1Char('9')) + QString::fromUtf8("\u2026") + "' is not a number above zero";
    QTest::newRow("a cut never splits a character")
        << QString(39, QLatin1Char('a')) + QString::fromUtf8("\u00e9\u00e9\u00e9")
        << "C2 '" + QString(39, QLatin1Char('a')) + QString::fromUtf8("\u00e9\u2026") + "' is not a number above zero";
}

void TWorkbenchTest::NamesABadQuantity()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Message);
    QCOMPARE(Text(ReadQuantity("C2", Typed.toStdString(), TQuantityKind::AmpereHours).Problem), Message);
}

// A quoted text never reaches a terminal raw: what a terminal would act on
// is escaped, what is not UTF-8 shown as its bytes, and the whole cut.
void TWorkbenchTest::EchoesTextSafely_data()
{
    QTest::addColumn<QByteArray>("Typed");
    QTest::addColumn<QString>("Echoed");
    QTest::newRow("plain text as it is") << QByteArray("12x") << "12x";
    QTest::newRow("UTF-8 as it is") << QByteArray("12\xc2\xb0" "C \xe2\x82\xac") << QString::fromUtf8("12\u00b0C \u20ac");
    QTest::newRow("a terminal's title and clear-screen sequences")
        << QByteArray("\x1b]0;pwned\x07\x1b[2J") << "\\x1b]0;pwned\\x07\\x1b[2J";
    QTest::newRow("line breaks, tabs and returns by name") << QByteArray("a\nb\tc\rd") << "a\\nb\\tc\\rd";
    QTest::newRow("a NUL, and what follows it") << QByteArray("214\0xyz", 7) << "214\\x00xyz";
    QTest::newRow("DEL") << QByteArray("a\x7f") << "a\\x7f";
    QTest::newRow("a backslash doubled, so an escape is never mistaken")
        << QByteArray("C:\\x1b") << "C:\\\\x1b";
    QTest::newRow("a C1 control, as a terminal may take CSI")
        << QByteArray("a\xc2\x9b" "2J") << "a\\u009b2J";
    QTest::newRow("a right-to-left override")
        << QByteArray("5\xe2\x80\xae" "001") << "5\\u202e001";
    QTest::newRow("bytes that are not UTF-8") << QByteArray("a\xff\xfe" "b") << "a\\xff\\xfeb";
    QTest::newRow("a character cut short") << QByteArray("a\xe2\x82") << "a\\xe2\\x82";
    QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << "\\xc0\\xaf";
    QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << "\\xed\\xa0\\x80";
    QTest::newRow("40 characters stay whole") << QByteArray(40, 'x') << QString(40, QLatin1Char('x'));
    QTest::newRow("41 are cut to 40 and an ellipsis")
        << QByteArray(41, 'x') << QString(40, QLatin1Char('x')) + QString::fromUtf8("\u2026");
    QTest::newRow("an escape counts as one character, and is never split")
        << QByteArray(39, 'x') + QByteArray("\x1b\x1b") << QString(39, QLatin1Char('x')) + "\\x1b" + QString::fromUtf8("\u2026");
}

void TWorkbenchTest::EchoesTextSafely()
{
    QFETCH(QByteArray, Typed);
    QFETCH(QString, Echoed);
    const std::string Out = EchoText(std::string_view(Typed.constData(), Typed.size()));
    QCOMPARE(Text(Out), Echoed);
    for (const char C : Out)
        QVERIFY(static_cast<unsigned char>(C) >= 0x20 && C != 0x7f);
    QVERIFY(QString::fromUtf8(Out.data(), Out.size()).toUtf8() == QByteArray(Out.data(), Out.size()));
}

void TWorkbenchTest::WritesCounts_data()
{
    QTest::addColumn<qulonglong>("Count");
    QTest::addColumn<QString>("Written");
    QTest::newRow("none") << qulonglong(0) << "0";
    QTest::newRow("three digits, no comma") << qulonglong(999) << "999";
    QTest::newRow("thousands") << qulonglong(2508) << "2,508";
    QTest::newRow("millions") << qulonglong(1000000) << "1,000,000";
}

void TWorkbenchTest::WritesCounts()
{
    QFETCH(qulonglong, Count);
    QFETCH(QString, Written);
    QCOMPARE(Text(CountText(Count)), Written);
}

void TWorkbenchTest::WritesQuantities_data()
{
    QTest::addColumn<double>("Value");
    QTest::addColumn<int>("Decimals");
    QTest::addColumn<QString>("Written");
    QTest::newRow("rounded to two") << 1234.5678 << 2 << "1234.57";
    QTest::newRow("trailing zeros dropped") << 20.0 << 2 << "20";
    QTest::newRow("one decimal left") << 127.70 << 2 << "127.7";
    QTest::newRow("small") << 0.05 << 2 << "0.05";
    QTest::newRow("half away from zero, no decimals") << 2.5 << 0 << "3";
    QTest::newRow("a negative that rounds to zero is zero") << -0.004 << 2 << "0";
    QTest::newRow("negative") << -2.25 << 1 << "-2.3";
    QTest::newRow("beyond 64 bits of digits") << 1e30 << 2 << "1e+30";
}

void TWorkbenchTest::WritesQuantities()
{
    QFETCH(double, Value);
    QFETCH(int, Decimals);
    QFETCH(QString, Written);
    QCOMPARE(Text(QuantityText(Value, Decimals)), Written);
}

void TWorkbenchTest::ReadsLoads_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("Valid");
    QTest::addColumn<double>("Value");
    QTest::addColumn<bool>("Watts");
    QTest::newRow("amperes, bare") << "20" << true << 20.0 << false;
    QTest::newRow("amperes with their unit") << "20A" << true << 20.0 << false;
    QTest::newRow("a space and a small unit") << "2,5 a" << true << 2.5 << false;
    QTest::newRow("watts") << "600W" << true << 600.0 << true;
    QTest::newRow("watts, small, with spaces") << " 600.5 w " << true << 600.5 << true;
    QTest::newRow("a unit alone") << "W" << false << 0.0 << false;
    QTest::newRow("zero watts") << "0W" << false << 0.0 << false;
    QTest::newRow("kilowatts") << "1.2kW" << true << 1200.0 << true;
    QTest::newRow("milliamperes") << "500 mA" << true << 0.5 << false;
    QTest::newRow("another unit") << "600VA" << false << 0.0 << false;
    QTest::newRow("two units") << "20AW" << false << 0.0 << false;
    QTest::newRow("beyond the currents") << "200000" << false << 0.0 << false;
    QTest::newRow("as many watts are in range") << "200000W" << true << 200000.0 << true;
}

void TWorkbenchTest::ReadsLoads()
{
    QFETCH(QString, Typed);
    QFETCH(bool, Valid);
    QFETCH(double, Value);
    QFETCH(bool, Watts);
    const std::optional<TLoadText> Load = ReadLoad(Typed.toStdString());
    QCOMPARE(Load.has_value(), Valid);
    if (Valid) {
        QCOMPARE(static_cast<double>(Load->Value), Value);
        QCOMPARE(Load->Watts, Watts);
    }
}

// The load's problem names the kind its unit says: no word of amperes for
// a load in watts.
void TWorkbenchTest::NamesABadLoad_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Message");
    QTest::newRow("zero watts") << "0W" << "--load '0W' is not a number above zero";
    QTest::newRow("no number") << "fast" << "--load 'fast' is not a number above zero";
    QTest::newRow("too many amperes") << "2e5" << "--load '2e5' is out of range: currents from 0.000001 to 100000 A";
    QTest::newRow("too many watts")
        << "20000 kW" << "--load '20000 kW' is out of range: powers from 0.000001 to 10000000 W";
    QTest::newRow("a load is no problem") << "600W" << "";
}

void TWorkbenchTest::NamesABadLoad()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Message);
    QCOMPARE(Text(LoadProblem("--load", Typed.toStdString())), Message);
}

// A rating's current and a test's capacity are held to the ranges as the
// values typed are.
void TWorkbenchTest::NamesADerivedValueOutOfRange_data()
{
    QTest::addColumn<std::function<std::string()>>("Problem");
    QTest::addColumn<QString>("Message");
    using F = std::function<std::string()>;
    QTest::newRow("a rating of 1 uAh in 1 h draws 1 uA: in range")
        << F([] { return RatingCurrentProblem({1, 0.000001L}, "the current"); }) << "";
    QTest::newRow("1 uAh over 20 h is 50 nA")
        << F([] { return RatingCurrentProblem({20, 0.000001L}, "the current of rating 2 (C2 / H2)"); })
        << "the current of rating 2 (C2 / H2) is 0.05 µA, out of range: currents from 0.000001 to 100000 A";
    QTest::newRow("1 MAh in 3.6 s is a billion amperes")
        << F([] { return RatingCurrentProblem({0.001L, 1e6L}, "the current"); })
        << "the current is more than 100,000 A, out of range: currents from 0.000001 to 100000 A";
    QTest::newRow("100 kA for 100000 h is 10 GAh")
        << F([] { return TestCapacityProblem({100000, 100000}, "the capacity of test 1 (I1 * t1)"); })
        << "the capacity of test 1 (I1 * t1) is more than 1,000,000 Ah, out of range: capacities from 0.000001 to "
           "1000000 Ah";
    QTest::newRow("a test of 5 A for 20 h: in range")
        << F([] { return TestCapacityProblem({5, 20}, "the capacity"); }) << "";
}

void TWorkbenchTest::NamesADerivedValueOutOfRange()
{
    QFETCH(std::function<std::string()>, Problem);
    QFETCH(QString, Message);
    QCOMPARE(Text(Problem()), Message);
}

// ---- The law -----------------------------------------------------------------

void TWorkbenchTest::Runtime_data()
{
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("Hours");
    QTest::addColumn<double>("Capacity");
    QTest::addColumn<double>("Amperes");
    QTest::addColumn<QString>("Runtime");
    // 100 / 20^1.2, the form with the rated capacity, would give 2.73 h.
    QTest::newRow("C20 100 Ah, n 1.2, 20 A: about 3.79 h") << 1.2 << 20.0 << 100.0 << 20.0 << "3.79";
    QTest::newRow("at the rating's own current, its hours") << 1.2 << 20.0 << 100.0 << 5.0 << "20";
    QTest::newRow("n 1: no loss at any current") << 1.0 << 20.0 << 100.0 << 10.0 << "10";
    QTest::newRow("C20 100 Ah, n 1.25, 10 A") << 1.25 << 20.0 << 100.0 << 10.0 << "8.41";
    QTest::newRow("a small load lasts longer than the rating") << 1.25 << 20.0 << 100.0 << 1.0 << "149.53";
}

void TWorkbenchTest::Runtime()
{
    QFETCH(double, N);
    QFETCH(double, Hours);
    QFETCH(double, Capacity);
    QFETCH(double, Amperes);
    QFETCH(QString, Runtime);
    QCOMPARE(Text(QuantityText(Voltmere::Runtime(TLaw{N, Hours, Capacity}, Amperes))), Runtime);
}

void TWorkbenchTest::CapacityAtAnotherRate_data()
{
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("Hours");
    QTest::addColumn<double>("Capacity");
    QTest::addColumn<double>("At");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("C5 75 Ah, n 1.26: C20 close to 100 Ah") << 1.26 << 5.0 << 75.0 << 20.0 << "99.84";
    QTest::newRow("the law's own rating") << 1.26 << 5.0 << 75.0 << 5.0 << "75";
    QTest::newRow("n 1: the same capacity at every rate") << 1.0 << 5.0 << 75.0 << 20.0 << "75";
    QTest::newRow("back from C20 120 Ah to C5 100 Ah at the two-rating n")
        << 1.1514332849868898 << 20.0 << 120.0 << 5.0 << "100";
}

void TWorkbenchTest::CapacityAtAnotherRate()
{
    QFETCH(double, N);
    QFETCH(double, Hours);
    QFETCH(double, Capacity);
    QFETCH(double, At);
    QFETCH(QString, Expected);
    QCOMPARE(Text(QuantityText(CapacityAt(TLaw{N, Hours, Capacity}, At))), Expected);
}

void TWorkbenchTest::CurrentFromWatts_data()
{
    QTest::addColumn<double>("Watts");
    QTest::addColumn<double>("Volts");
    QTest::addColumn<QString>("Amperes");
    QTest::newRow("600 W at 12 V") << 600.0 << 12.0 << "50";
    QTest::newRow("100 W at 12.8 V") << 100.0 << 12.8 << "7.8125";
    QTest::newRow("1 kW at 48 V") << 1000.0 << 48.0 << "20.8333";
}

void TWorkbenchTest::CurrentFromWatts()
{
    QFETCH(double, Watts);
    QFETCH(double, Volts);
    QFETCH(QString, Amperes);
    QCOMPARE(Text(QuantityText(Voltmere::CurrentFromWatts(Watts, Volts), 4)), Amperes);
}

// ---- Ways to the exponent ---------------------------------------------------

void TWorkbenchTest::ExponentFromTests_data()
{
    QTest::addColumn<double>("I1");
    QTest::addColumn<double>("T1");
    QTest::addColumn<double>("I2");
    QTest::addColumn<double>("T2");
    QTest::addColumn<QString>("N");
    QTest::newRow("20 A for 3.79 h, 5 A for 20 h") << 20.0 << 3.79 << 5.0 << 20.0 << "1.20";
    QTest::newRow("the same tests the other way round") << 5.0 << 20.0 << 20.0 << 3.79 << "1.20";
    QTest::newRow("a test against the 20-hour rating, exact hours") << 25.0 << 2.25 << 5.0 << 20.0 << "1.36";
    QTest::newRow("no loss: the same ampere-hours") << 10.0 << 10.0 << 4.0 << 25.0 << "1.00";
    // 24 A for 4.19 h is 100.56 Ah against 100 Ah at 5 A: n = ln(20 / 4.19) /
    // ln 4.8 = 0.9960, shown as 1.00, so not below 1 and not inconsistent.
    QTest::newRow("a hair more at the higher current shows 1.00") << 24.0 << 4.19 << 5.0 << 20.0 << "1.00";
}

void TWorkbenchTest::ExponentFromTests()
{
    QFETCH(double, I1);
    QFETCH(double, T1);
    QFETCH(double, I2);
    QFETCH(double, T2);
    QFETCH(QString, N);
    QCOMPARE(Two(LawFromTests({I1, T1}, {I2, T2}).N), N);
}

void TWorkbenchTest::TestLawPassesThroughTheSecondTest()
{
    const TLaw Law = LawFromTests({20, 3.79L}, {5, 20});
    QCOMPARE(static_cast<double>(Law.Hours), 20.0);
    QCOMPARE(static_cast<double>(Law.Capacity), 100.0);
    // And through the first: 20 A lasts the 3.79 h it did.
    QCOMPARE(Text(QuantityText(Voltmere::Runtime(Law, 20))), QStringLiteral("3.79"));
}

// A battery monitor's manual lists, for each battery, the reserve minutes at
// 25 A, the 20-hour rating and the exponent worked out from them; each row
// here is one battery of that table, n = ln(20 / (RC / 60)) / ln(25 / (C20
// / 20)) worked again with a calculator to four decimals.
void TWorkbenchTest::ExponentFromReserve_data()
{
    QTest::addColumn<double>("Minutes");
    QTest::addColumn<double>("C20");
    QTest::addColumn<double>("Unrounded");
    QTest::addColumn<QString>("N");
    QTest::newRow("447 min, 225 Ah: 1.24") << 447.0 << 225.0 << 1.2367 << "1.24";
    QTest::newRow("375 min, 180 Ah: 1.14") << 375.0 << 180.0 << 1.1385 << "1.14";
    QTest::newRow("130 min, 70 Ah: 1.13") << 130.0 << 70.0 << 1.1304 << "1.13";
    QTest::newRow("488 min, 235 Ah: 1.19") << 488.0 << 235.0 << 1.1917 << "1.19";
    QTest::newRow("660 min, 305 Ah: 1.21") << 660.0 << 305.0 << 1.2095 << "1.21";
    QTest::newRow("760 min, 350 Ah: 1.28") << 760.0 << 350.0 << 1.2806 << "1.28";
    QTest::newRow("135 min, 85 Ah: 1.23") << 135.0 << 85.0 << 1.2330 << "1.23";
    QTest::newRow("500 min, 225 Ah: 1.10, half a hundredth up") << 500.0 << 225.0 << 1.0964 << "1.10";
    // C20 above 500 Ah is drawn above 25 A: the reserve is then the longer,
    // smaller-current test. 1200 min (20 h) at 25 A against 600 Ah (30 A for
    // 20 h) would be no loss at all; 1500 min is 25 h: ln(20 / 25) / ln(25 / 30).
    QTest::newRow("C20 drawn above 25 A") << 1500.0 << 600.0 << 1.2239 << "1.22";
}

void TWorkbenchTest::ExponentFromReserve()
{
    QFETCH(double, Minutes);
    QFETCH(double, C20);
    QFETCH(double, Unrounded);
    QFETCH(QString, N);
    const TLaw Law = LawFromReserve({Minutes, C20});
    QCOMPARE(Text(QuantityText(Law.N, 4)), Text(QuantityText(Unrounded, 4)));
    QCOMPARE(Two(Law.N), N);
}

void TWorkbenchTest::ReserveLawPassesThroughC20()
{
    const TLaw Law = LawFromReserve({447, 225});
    QCOMPARE(static_cast<double>(Law.Hours), 20.0);
    QCOMPARE(static_cast<double>(Law.Capacity), 225.0);
    // And through the reserve test: 25 A lasts the 447 minutes.
    QCOMPARE(Text(QuantityText(Voltmere::Runtime(Law, 25) * 60, 2)), QStringLiteral("447"));
}

void TWorkbenchTest::FitsRatings_data()
{
    QTest::addColumn<std::vector<TRating>>("Ratings");
    QTest::addColumn<QString>("N");
    QTest::addColumn<QString>("RSquared");
    QTest::addColumn<int>("Worst");
    QTest::newRow("two ratings: the worked example") << std::vector<TRating>{{5, 100}, {20, 120}} << "1.15" << "1" << 0;
    QTest::newRow("two ratings swapped") << std::vector<TRating>{{20, 120}, {5, 100}} << "1.15" << "1" << 0;
    QTest::newRow("the AGM datasheet") << Agm() << "1.25" << "0.9988" << 1;
    QTest::newRow("the AGM datasheet, shortest first")
        << std::vector<TRating>{{1, 127.7L}, {5, 180}, {10, 214}, {20, 226}} << "1.25" << "0.9988" << 2;
    QTest::newRow("a datasheet that does not follow one law")
        << std::vector<TRating>{{1, 60}, {5, 110}, {10, 100}, {20, 160}} << "1.39" << "0.9783" << 2;
    // n is 9/8: 512 h over 1 h, 256 A over 1 A.
    QTest::newRow("an exact half in hundredths goes up")
        << std::vector<TRating>{{1, 256}, {512, 512}} << "1.13" << "1" << 0;
    QTest::newRow("two ratings at the same hours among others")
        << std::vector<TRating>{{5, 100}, {5, 101}, {20, 120}} << "1.15" << "0.9999" << 0;
}

void TWorkbenchTest::FitsRatings()
{
    QFETCH(std::vector<TRating>, Ratings);
    QFETCH(QString, N);
    QFETCH(QString, RSquared);
    QFETCH(int, Worst);
    const TFit Fit = FitRatings(Ratings);
    QCOMPARE(Two(Fit.Law.N), N);
    QCOMPARE(Text(QuantityText(Fit.RSquared, 4)), RSquared);
    QCOMPARE(Fit.Worst, static_cast<std::size_t>(Worst));
    QCOMPARE(Fit.Ratings.size(), Ratings.size());
    // One pair between each two hour rates next to each other, in order.
    std::vector<long double> Hours;
    for (const TRating& R : Ratings)
        Hours.push_back(R.Hours);
    std::sort(Hours.begin(), Hours.end());
    Hours.erase(std::unique(Hours.begin(), Hours.end()), Hours.end());
    QCOMPARE(Fit.Pairs.size(), Hours.size() - 1);
    for (std::size_t I = 0; I < Fit.Pairs.size(); ++I) {
        QCOMPARE(static_cast<double>(Fit.Pairs[I].FromHours), static_cast<double>(Hours[I]));
        QCOMPARE(static_cast<double>(Fit.Pairs[I].ToHours), static_cast<double>(Hours[I + 1]));
    }
}

void TWorkbenchTest::StudentsT_data()
{
    // Published tables of Student's t at 97.5 % (two-sided 95 %), three
    // decimals; 1 and 2 degrees also in closed form: tan(0.475 pi) =
    // 12.7062047, 0.95 * sqrt(2 / (1 - 0.95^2)) = 4.3026527.
    QTest::addColumn<int>("Freedom");
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("Within");
    QTest::newRow("one degree, closed form") << 1 << 12.7062047361747 << 1e-9;
    QTest::newRow("two degrees, closed form") << 2 << 4.30265272974946 << 1e-9;
    QTest::newRow("three") << 3 << 3.182 << 5e-4;
    QTest::newRow("ten") << 10 << 2.228 << 5e-4;
    QTest::newRow("thirty") << 30 << 2.042 << 5e-4;
    QTest::newRow("a thousand, the sum") << 1000 << 1.962 << 5e-4;
    QTest::newRow("past a thousand, the expansion") << 1001 << 1.962 << 5e-4;
    QTest::newRow("many: the normal's 1.960") << 99998 << 1.960 << 5e-4;
}

void TWorkbenchTest::StudentsT()
{
    QFETCH(int, Freedom);
    QFETCH(double, T);
    QFETCH(double, Within);
    const long double Got = StudentT975(static_cast<std::size_t>(Freedom));
    QVERIFY2(std::fabs(Got - T) < Within, qPrintable(QString::number(static_cast<double>(Got), 'g', 15)));
}

void TWorkbenchTest::IntervalOfAFit_data()
{
    // Worked apart in python3 with the textbook formulas (the slope of log H
    // on log I, SE = sqrt(SSE / (N - 2) / Sxx), t by bisection on Abramowitz
    // and Stegun 26.7.3-4).
    QTest::addColumn<std::vector<TRating>>("Ratings");
    QTest::addColumn<double>("StandardError");
    QTest::addColumn<double>("Low");
    QTest::addColumn<double>("High");
    QTest::addColumn<bool>("HoldsOne");
    QTest::newRow("the AGM datasheet: 1.25 +- 0.13") << Agm() << 0.030371921220393 << 1.115847423091281
                                                    << 1.377207082584601 << false;
    QTest::newRow("lithium-like ratings hold 1")
        << std::vector<TRating>{{1, 98.8L}, {2, 99.5L}, {5, 99.4L}, {10, 100}} << 0.001568180449128
        << 0.997643270325151 << 1.011137942105513 << true;
    // Made from n = 1.25 through 100 Ah at 20 h: no scatter, no width.
    QTest::newRow("ratings on one law") << std::vector<TRating>{{20, 100}, {5, 100 * std::pow(0.25L, 0.2L)},
                                                                {1, 100 * std::pow(0.05L, 0.2L)}}
                                        << 0.0 << 1.25 << 1.25 << false;
}

void TWorkbenchTest::IntervalOfAFit()
{
    QFETCH(std::vector<TRating>, Ratings);
    QFETCH(double, StandardError);
    QFETCH(double, Low);
    QFETCH(double, High);
    QFETCH(bool, HoldsOne);
    const TFit Fit = FitRatings(Ratings);
    QVERIFY(Fit.Interval.has_value());
    QVERIFY(std::fabs(Fit.Interval->StandardError - StandardError) < 1e-9L);
    QVERIFY(std::fabs(Fit.Interval->Low - Low) < 1e-9L);
    QVERIFY(std::fabs(Fit.Interval->High - High) < 1e-9L);
    QCOMPARE(Fit.Interval->HoldsOne(), HoldsOne);
    QCOMPARE(Fit.Interval->Count, Ratings.size());
}

void TWorkbenchTest::LawsCoverTheirCurrents_data()
{
    QTest::addColumn<std::function<TLaw()>>("Make");
    QTest::addColumn<bool>("Covers");
    QTest::addColumn<double>("Lowest");
    QTest::addColumn<double>("Highest");
    QTest::newRow("two tests, the larger current first") << std::function<TLaw()>([] { return LawFromTests({10, 8}, {2, 50}); })
                                                         << true << 2.0 << 10.0;
    QTest::newRow("two ratings: C / H of each") << std::function<TLaw()>([] { return LawFromRatings({5, 100}, {20, 120}); })
                                                << true << 6.0 << 20.0;
    QTest::newRow("a fit of two") << std::function<TLaw()>([] { return FitRatings(std::vector<TRating>{{20, 120}, {5, 100}}).Law; })
                                  << true << 6.0 << 20.0;
    QTest::newRow("a datasheet: its lowest and highest rating current")
        << std::function<TLaw()>([] { return FitRatings(Agm()).Law; }) << true << 11.3 << 127.7;
    QTest::newRow("a published n: nothing measured")
        << std::function<TLaw()>([] { return LawFromExponent(1.25L, {20, 100}); }) << false << 0.0 << 0.0;
}

void TWorkbenchTest::LawsCoverTheirCurrents()
{
    QFETCH(std::function<TLaw()>, Make);
    QFETCH(bool, Covers);
    QFETCH(double, Lowest);
    QFETCH(double, Highest);
    const TLaw Law = Make();
    QCOMPARE(Law.Covers.has_value(), Covers);
    if (!Covers)
        return;
    QVERIFY(std::fabs(Law.Covers->Lowest - Lowest) < 1e-12L);
    QVERIFY(std::fabs(Law.Covers->Highest - Highest) < 1e-12L);
    // Within the range, its ends included, nothing is extrapolated.
    QVERIFY(!ExtrapolationOf(Law, Law.Covers->Lowest));
    QVERIFY(!ExtrapolationOf(Law, Law.Covers->Highest));
    const std::optional<TExtrapolation> Below = ExtrapolationOf(Law, Lowest / 10);
    QVERIFY(Below && Below->Below);
    QVERIFY(std::fabs(Below->Times - 10) < 1e-12L);
    const std::optional<TExtrapolation> Above = ExtrapolationOf(Law, Highest * 3);
    QVERIFY(Above && !Above->Below);
    QVERIFY(std::fabs(Above->Times - 3) < 1e-12L);
}

void TWorkbenchTest::FitOfTwoRatingsIsTheTwoRatingExponent()
{
    const std::vector<TRating> Ratings{{5, 100}, {20, 120}};
    const TFit Fit = FitRatings(Ratings);
    // n = (ln 20 - ln 5) / (ln 20 - ln 6) = 1.15143328498689001 (worked with
    // python3 and mpmath), the two-rating exponent of the worked example.
    QVERIFY(std::fabs(Fit.Law.N - 1.15143328498689001L) < 1e-15L);
    // The law passes through the longer rating, and misses neither.
    QCOMPARE(static_cast<double>(Fit.Law.Hours), 20.0);
    QCOMPARE(static_cast<double>(Fit.Law.Capacity), 120.0);
    for (const TFittedRating& R : Fit.Ratings)
        QCOMPARE(static_cast<double>(R.ResidualPercent), 0.0);
    QVERIFY(Fit.Warnings.empty());
    QCOMPARE(Two(*Fit.Pairs.at(0).N), QStringLiteral("1.15"));
    // Two points leave no degree of freedom for an interval.
    QVERIFY(!Fit.Interval);
}

void TWorkbenchTest::FitOfTheDatasheet()
{
    const TFit Fit = FitRatings(Agm());
    // Each pair its own exponent, from 1.09 to 1.33: the pair a user picks
    // would decide the answer.
    QCOMPARE(Fit.Pairs.size(), std::size_t(3));
    const QStringList Pairs{Two(*Fit.Pairs[0].N), Two(*Fit.Pairs[1].N), Two(*Fit.Pairs[2].N)};
    QCOMPARE(Pairs, (QStringList{"1.27", "1.33", "1.09"}));
    QCOMPARE(static_cast<double>(Fit.Pairs[0].FromHours), 1.0);
    QCOMPARE(static_cast<double>(Fit.Pairs[2].ToHours), 20.0);
    QCOMPARE(Fit.Pairs[2].FarFromFit, true);
    QCOMPARE(Fit.Pairs[1].FarFromFit, false);
    QCOMPARE(Fit.Warnings.size(), std::size_t(1));
    QCOMPARE(Text(Fit.Warnings[0]), QStringLiteral("the law fits these ratings poorly between 10 h and 20 h"));
    // Residuals in the order given, and the fitted law at the longest hours.
    QCOMPARE(Text(QuantityText(Fit.Ratings[0].ResidualPercent, 1)), QStringLiteral("-3.7"));
    QCOMPARE(Text(QuantityText(Fit.Ratings[1].ResidualPercent, 1)), QStringLiteral("4.6"));
    QCOMPARE(static_cast<double>(Fit.Law.Hours), 20.0);
    QCOMPARE(Text(QuantityText(Fit.Law.Capacity)), QStringLiteral("234.68"));
    // The line's capacity at 1 h, worked apart (python3 with mpmath): 129.768 Ah.
    QCOMPARE(Text(QuantityText(Fit.Ratings[3].Fitted)), QStringLiteral("129.77"));
    QCOMPARE(Text(QuantityText(CapacityAt(Fit.Law, 1))), QStringLiteral("129.77"));
}

void TWorkbenchTest::FitOfAPoorDatasheet()
{
    const TFit Fit = FitRatings(std::vector<TRating>{{1, 60}, {5, 110}, {10, 100}, {20, 160}});
    // Every pair is far from the fit: one warning spans them all.
    for (const TPairExponent& Pair : Fit.Pairs)
        QVERIFY(Pair.FarFromFit);
    QCOMPARE(Fit.Warnings.size(), std::size_t(2));
    QCOMPARE(Text(Fit.Warnings[0]),
             QStringLiteral("R^2 = 0.9783 lies below 0.99: one law does not describe these ratings closely"));
    QCOMPARE(Text(Fit.Warnings[1]), QStringLiteral("the law fits these ratings poorly between 1 h and 20 h"));
}

void TWorkbenchTest::FitOfAnExactLawHasNoResiduals()
{
    // Ratings on n = 1.3 through C20 = 200 Ah, C = 200 * (H / 20)^(1 - 1/1.3),
    // worked with python3 and mpmath to 21 digits.
    const std::vector<TRating> Ratings{{0.5L, 85.3736489197943575172L}, {1, 100.182601333695361767L},
                                       {3, 129.091369838105223053L},   {10, 170.436079285714915388L},
                                       {20, 200},                      {100, 289.955109326117673469L}};
    const TFit Fit = FitRatings(Ratings);
    QVERIFY(std::fabs(Fit.Law.N - 1.3L) < 1e-15L);
    QVERIFY(Fit.RSquared > 1 - 1e-15L);
    QVERIFY(std::fabs(Fit.Law.Capacity - 289.955109326117673469L) < 1e-12L);
    for (const TFittedRating& R : Fit.Ratings)
        QVERIFY2(std::fabs(R.ResidualPercent) < 1e-12L, qPrintable(Text(QuantityText(R.ResidualPercent, 15))));
    QVERIFY(Fit.Warnings.empty());
}

// Ratings at one hour rate are one end of a pair, whatever their order:
// its current the geometric mean of theirs, sqrt(20 * 20.2) = 20.1 A.
void TWorkbenchTest::RatingsAtEqualHoursMakeOneRate()
{
    QString Reports[2];
    const std::vector<TRating> Orders[2] = {{{20, 120}, {5, 100}, {5, 101}}, {{5, 101}, {20, 120}, {5, 100}}};
    for (int I = 0; I < 2; ++I) {
        const TFit Fit = FitRatings(Orders[I]);
        QCOMPARE(Fit.Pairs.size(), std::size_t(1));
        const TPairExponent& Pair = Fit.Pairs[0];
        QCOMPARE(Pair.FromCount, std::size_t(2));
        QCOMPARE(Pair.ToCount, std::size_t(1));
        QVERIFY(std::fabs(Pair.FromCurrent - std::sqrt(20.0L * 20.2L)) < 1e-15L);
        // n = log(20 / 5) / log(20.0998 / 6)
        QCOMPARE(Two(*Pair.N), Two(std::log(4.0L) / std::log(std::sqrt(20.0L * 20.2L) / 6)));
        Reports[I] = Text(FitReport(Fit, true));
        QVERIFY2(Reports[I].contains(QStringLiteral("  5 h to 20 h (2 ratings at 5 h): n = (log 20 - log 5) / "
                                                    "(log 20.1 - log 6) = 1.15\n")),
                 qPrintable(Reports[I]));
    }
    // Only the table's own listing follows the order given.
    QCOMPARE(Reports[0].section(QStringLiteral("Pairs"), 1), Reports[1].section(QStringLiteral("Pairs"), 1));
}

// A long table of ratings with a little noise: the pairs of neighbouring
// rates, minutes apart, scatter far from the fit, and the warning is one
// line with a count, not a line for every stretch.
void TWorkbenchTest::ManyNoisyRatingsDrawOneWarning()
{
    const TLaw Law{1.25L, 20, 100};
    std::vector<TRating> Ratings;
    std::uint32_t Random = 12345;
    for (int I = 0; I < 20000; ++I) {
        Random = Random * 1664525u + 1013904223u;
        const long double Hours = 0.5L + (Random >> 8) % 99500 / 1000.0L;
        Random = Random * 1664525u + 1013904223u;
        const long double Noise = 0.004L * ((Random >> 8) % 1001 / 1000.0L - 0.5L);
        Ratings.push_back({Hours, CapacityAt(Law, Hours) * (1 + Noise)});
    }
    const TFit Fit = FitRatings(Ratings);
    QCOMPARE(Two(Fit.Law.N), QStringLiteral("1.25"));
    std::size_t Far = 0;
    for (const TPairExponent& Pair : Fit.Pairs)
        Far += Pair.FarFromFit ? 1 : 0;
    QVERIFY(Far > 100);
    QCOMPARE(Fit.Warnings.size(), std::size_t(1));
    const QString Warning = Text(Fit.Warnings[0]);
    QVERIFY2(Warning.startsWith(QStringLiteral("the law fits these ratings poorly over ")), qPrintable(Warning));
    QVERIFY2(Warning.contains(QRegularExpression(QStringLiteral(
                 "^the law fits these ratings poorly over [0-9,]+ spans of hours: (between [0-9.]+ h and [0-9.]+ h, ){3}"
                 "and [0-9,]+ more$"))),
             qPrintable(Warning));
}

// The same ratings in any order give the same report but for the order of
// the ratings' own listing, and the same monitor settings.
void TWorkbenchTest::OrderDoesNotChangeTheAnswer()
{
    std::vector<TRating> Ratings{{20, 100}, {20, 120}, {10, 90}, {5, 80}};
    std::sort(Ratings.begin(), Ratings.end(),
              [](const TRating& A, const TRating& B) { return A.Hours < B.Hours || (A.Hours == B.Hours && A.Capacity < B.Capacity); });
    QString First;
    do {
        const TFit Fit = FitRatings(Ratings);
        const QString Report = Text(FitReport(Fit, false) + MonitorLines(Fit, true));
        if (First.isEmpty())
            First = Report;
        QCOMPARE(Report, First);
    } while (std::next_permutation(Ratings.begin(), Ratings.end(), [](const TRating& A, const TRating& B) {
        return A.Hours < B.Hours || (A.Hours == B.Hours && A.Capacity < B.Capacity);
    }));
    // The two 20 h ratings state 100 and 120 Ah: the monitor takes their mean.
    QVERIFY2(First.contains(QStringLiteral("Monitor capacity (C20) = the mean of the datasheet's 2 ratings at 20 h = 110 Ah")),
             qPrintable(First));
    QVERIFY2(First.contains(QStringLiteral(
                 "Note: 2 ratings state the 20 h capacity, 100 Ah and 120 Ah; the monitor's C20 is their mean.\n")),
             qPrintable(First));
}

// ---- Failures ------------------------------------------------------------------

void TWorkbenchTest::Fails_data()
{
    QTest::addColumn<std::function<void()>>("Call");
    QTest::addColumn<QString>("Message");
    const QString ZeroDivide = QString::fromUtf8(MsgZeroDivide.data(), MsgZeroDivide.size());
    const QString InvalidOp = QString::fromUtf8(MsgInvalidOp.data(), MsgInvalidOp.size());
    const QString Overflow = QString::fromUtf8(MsgOverflow.data(), MsgOverflow.size());
    using F = std::function<void()>;
    // Two tests say what is wrong; two ratings keep the window's messages.
    const QString SameTestCurrent("The two tests have the same current, 5 A: n needs two currents");
    QTest::newRow("tests at equal currents") << F([] { LawFromTests({5, 10}, {5, 20}); }) << SameTestCurrent;
    QTest::newRow("tests at equal currents and hours") << F([] { LawFromTests({5, 10}, {5, 10}); }) << SameTestCurrent;
    QTest::newRow("ratings with equal currents") << F([] { LawFromRatings({5, 100}, {10, 200}); }) << ZeroDivide;
    QTest::newRow("ratings with equal currents that differ as floats")
        << F([] { LawFromRatings({0.1L, 0.03L}, {0.3L, 0.09L}); }) << ZeroDivide;
    QTest::newRow("the same rating twice") << F([] { LawFromRatings({5, 100}, {5, 100}); }) << InvalidOp;
    // A fit says what is wrong with its table, where the two-rating
    // calculation keeps the window's arithmetic messages.
    const QString SameCurrent = QStringLiteral("All the ratings have the same current, 20 A: a fit needs two currents at least");
    QTest::newRow("a fit of two equal currents")
        << F([] { FitRatings(std::vector<TRating>{{5, 100}, {10, 200}}); }) << SameCurrent;
    QTest::newRow("a fit of all equal currents")
        << F([] { FitRatings(std::vector<TRating>{{5, 100}, {10, 200}, {20, 400}}); }) << SameCurrent;
    QTest::newRow("a fit of one rating three times")
        << F([] { FitRatings(std::vector<TRating>{{5, 100}, {5, 100}, {5, 100}}); }) << SameCurrent;
    QTest::newRow("a fit of ratings all at one hour rate")
        << F([] { FitRatings(std::vector<TRating>{{5, 100}, {5, 120}, {5, 90}}); })
        << "All the ratings are at the same hours, 5 h: a fit needs two hour rates at least";
    QTest::newRow("a fit of one rating") << F([] { FitRatings(std::vector<TRating>{{5, 100}}); })
                                         << "A fit needs two ratings at least";
    QTest::newRow("a fit of too many ratings")
        << F([] { FitRatings(std::vector<TRating>(MaxRatings + 1, TRating{5, 100})); })
        << "A fit takes 100,000 ratings at most, not 100,001";
    // 20 h to 10 h with 100 to 50.01 Ah: the currents 5 and 5.001 A are a
    // hair apart, n = log 2 / log 1.0002 = 3466.
    QTest::newRow("a fit whose n no battery has")
        << F([] { FitRatings(std::vector<TRating>{{20, 100}, {10, 50.01L}}); })
        << "n from these ratings is 3466, out of range: exponents from 0.5 to 5";
    QTest::newRow("tests whose n no battery has")
        << F([] { LawFromTests({1.0000000000000001L, 1}, {1, 20}); })
        << "n from these tests is more than 1,000,000, out of range: exponents from 0.5 to 5";
    QTest::newRow("tests swapped into a negative n")
        << F([] { LawFromTests({20, 20}, {5, 3.79L}); })
        << "These tests are inconsistent: the larger current lasted longer, 20 A for 20 h against 5 A for 3.79 h; "
           "the tests may be swapped";
    QTest::newRow("tests whose larger current lasted longer, the smaller given first")
        << F([] { LawFromTests({10, 8.5L}, {20, 20}); })
        << "These tests are inconsistent: the larger current lasted longer, 20 A for 20 h against 10 A for 8.5 h; "
           "the tests may be swapped";
    // 20 A for 6 h is 120 Ah, 5 A for 20 h 100 Ah: n = ln(20 / 6) / ln 4 = 0.87.
    QTest::newRow("tests whose larger current gave more ampere-hours")
        << F([] { LawFromTests({20, 6}, {5, 20}); })
        << "These tests are inconsistent: n from them is 0.87, below 1: the larger current gave the more "
           "ampere-hours, 120 Ah at 20 A against 100 Ah at 5 A";
    QTest::newRow("tests of the same hours")
        << F([] { LawFromTests({20, 6}, {5, 6}); })
        << "These tests are inconsistent: 20 A and 5 A both lasted 6 h, so the current would not matter";
    QTest::newRow("two ratings, C5 and C20 swapped")
        << F([] { FitRatings(std::vector<TRating>{{5, 120}, {20, 100}}); })
        << "These ratings are inconsistent: n from them is 0.88, below 1: the larger current gave the more "
           "ampere-hours, 120 Ah at 24 A against 100 Ah at 5 A";
    // 140 min at 25 A is 58.33 Ah, more than a C20 of 43 Ah: n = 0.88. A
    // monitor's table prints these figures with n = 1.20, which they cannot give.
    QTest::newRow("a reserve beyond its C20")
        << F([] { LawFromReserve({140, 43}); })
        << "These figures are inconsistent: n from them is 0.88, below 1: the larger current gave the more "
           "ampere-hours, 58.33 Ah at 25 A against 43 Ah at 2.15 A";
    QTest::newRow("a C20 drawn at 25 A")
        << F([] { LawFromReserve({600, 500}); })
        << "The reserve capacity is at 25 A, the 20-hour current of 500 Ah: n needs two currents";
    // Found by the fuzzer: a residual of 10^4931 percent was infinite. Its
    // n lies out of range, which is now said before any residual is taken.
    QTest::newRow("a residual beyond range")
        << F([] {
               FitRatings(std::vector<TRating>{{20, 3.53125L},
                                               {160, 8.5617278069149366037e-4933L},
                                               {1.64493204835307577625e-4294L, 1.64493204835307577625e-4294L}});
           })
        << "n from these ratings is 0.4355, out of range: exponents from 0.5 to 5";
    QTest::newRow("a runtime beyond range, said as the two-rating mode says it")
        << F([] { Voltmere::Runtime(TLaw{1000, 20, 100}, 1e-10L); }) << "The runtime at this load is too long to show";
    QTest::newRow("a capacity beyond range")
        << F([] { CapacityAt(TLaw{0.001L, 20, 100}, 1e-10L); }) << Overflow;
    QTest::newRow("a capacity at another rate with n = 0")
        << F([] { CapacityAt(TLaw{0, 20, 100}, 5); }) << ZeroDivide;
    QTest::newRow("watts at zero volts") << F([] { Voltmere::CurrentFromWatts(600, 0); }) << ZeroDivide;
}

void TWorkbenchTest::Fails()
{
    QFETCH(std::function<void()>, Call);
    QFETCH(QString, Message);
    QCOMPARE(FailureOf(Call), Message);
}

// ---- What a monitor takes -------------------------------------------------------

void TWorkbenchTest::MonitorSettings_data()
{
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("Hours");
    QTest::addColumn<double>("Capacity");
    QTest::addColumn<int>("Hundredths");
    QTest::addColumn<bool>("Clamped");
    QTest::addColumn<QString>("C20");
    QTest::newRow("C5 75 Ah, n 1.26") << 1.26 << 5.0 << 75.0 << 126 << false << "99.84";
    QTest::newRow("rounded to the 0.01 step") << 1.2571 << 20.0 << 100.0 << 126 << false << "100";
    QTest::newRow("the top of the range is not clamped") << 1.504 << 20.0 << 100.0 << 150 << false << "100";
    QTest::newRow("above the range") << 1.62 << 20.0 << 100.0 << 150 << true << "100";
    QTest::newRow("below the range") << 0.994 << 20.0 << 100.0 << 100 << true << "100";
    QTest::newRow("far below the range") << 0.2 << 20.0 << 100.0 << 100 << true << "100";
}

void TWorkbenchTest::MonitorSettings()
{
    QFETCH(double, N);
    QFETCH(double, Hours);
    QFETCH(double, Capacity);
    QFETCH(int, Hundredths);
    QFETCH(bool, Clamped);
    QFETCH(QString, C20);
    const TMonitorSettings Settings = Voltmere::MonitorSettings(TLaw{N, Hours, Capacity});
    QCOMPARE(Settings.NHundredths, std::int64_t(Hundredths));
    QCOMPARE(Settings.Clamped, Clamped);
    QCOMPARE(Text(QuantityText(Settings.C20)), C20);
}

// After a fit the C20 to enter is a rating's own capacity when the table
// states one at exactly 20 h, the law's otherwise.
void TWorkbenchTest::MonitorAfterFit_data()
{
    QTest::addColumn<std::vector<TRating>>("Ratings");
    QTest::addColumn<bool>("Stated");
    QTest::addColumn<QString>("C20");
    QTest::addColumn<int>("Hundredths"); // the fitted n, worked apart (python3 with mpmath), on the 0.01 step
    QTest::addColumn<QString>("Explained");
    QTest::newRow("the AGM datasheet states its C20, not the fitted 234.68")
        << Agm() << true << "226" << 125
        << "Monitor exponent = n on the 0.01 step = 1.2465 -> 1.25\n"
           "Monitor capacity (C20) = the datasheet's 20 h rating = 226 Ah (the fitted law gives 234.68 Ah)\n";
    QTest::newRow("no 20 h rating: the fitted law's capacity at 20 h")
        << std::vector<TRating>{{10, 214}, {5, 180}, {1, 127.7L}} << false << "247.68" << 129
        << "Monitor exponent = n on the 0.01 step = 1.2857 -> 1.29\n"
           "Monitor capacity (C20) = C * (20 / H)^(1 - 1/n) = 212.32 * (20 / 10)^(1 - 1/1.2857) = 247.68 Ah\n";
    QTest::newRow("20.000 h is exactly 20 h")
        << std::vector<TRating>{{5, 80}, {20.000L, 100}, {10, 91}} << true << "100" << 119
        << "Monitor exponent = n on the 0.01 step = 1.1915 -> 1.19\n"
           "Monitor capacity (C20) = the datasheet's 20 h rating = 100 Ah (the fitted law gives 100.56 Ah)\n";
    QTest::newRow("19.99 h is not")
        << std::vector<TRating>{{5, 80}, {19.99L, 100}} << false << "100.01" << 119
        << "Monitor exponent = n on the 0.01 step = 1.1919 -> 1.19\n"
           "Monitor capacity (C20) = C * (20 / H)^(1 - 1/n) = 100 * (20 / 19.99)^(1 - 1/1.1919) = 100.01 Ah\n";
}

void TWorkbenchTest::MonitorAfterFit()
{
    QFETCH(std::vector<TRating>, Ratings);
    QFETCH(bool, Stated);
    QFETCH(QString, C20);
    QFETCH(int, Hundredths);
    QFETCH(QString, Explained);
    const TFit Fit = FitRatings(Ratings);
    const TMonitorSettings Settings = Voltmere::MonitorSettings(Fit);
    QCOMPARE(Settings.C20Stated, Stated);
    QCOMPARE(Text(QuantityText(Settings.C20)), C20);
    QCOMPARE(Settings.NHundredths, std::int64_t(Hundredths));
    QCOMPARE(Text(MonitorLines(Fit, true)), Explained);
}

void TWorkbenchTest::Notes_data()
{
    QTest::addColumn<double>("N");
    QTest::addColumn<QString>("Rounded");
    QTest::addColumn<int>("Count");
    QTest::newRow("usual") << 1.2 << "1.20" << 0;
    QTest::newRow("above the monitor range") << 1.6 << "1.60" << 1;
    QTest::newRow("below 1") << 0.87 << "0.87" << 2;
    QTest::newRow("shown as 1.00 is not below 1") << 0.996 << "1.00" << 0;
    QTest::newRow("an exact half goes up") << 1.125 << "1.13" << 0;
    QTest::newRow("a computed n a hair below a half goes down") << 1.1249999999 << "1.12" << 0;
    // No exponent notation for a person: an n no battery has is said so.
    QTest::newRow("a pair's n from currents a hair apart is beyond any battery's") << 3.0e16 << "more than 1,000,000"
                                                                                   << 1;
}

void TWorkbenchTest::Notes()
{
    QFETCH(double, N);
    QFETCH(QString, Rounded);
    QFETCH(int, Count);
    QCOMPARE(Two(N), Rounded);
    QCOMPARE(ExponentNotes(N).size(), std::size_t(Count));
}

// A published n is the decimal typed: 1.005 is half way to 1.01 and goes
// up, though its nearest 80-bit value lies a hair below (1.045 too; 1.065
// a hair above). Each row is the decimal's own rounding, worked by hand.
void TWorkbenchTest::RoundsATypedExponentOnItsDecimal_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Rounded");
    QTest::addColumn<QString>("Monitor");
    const char* const Halves[] = {"1.005", "1.015", "1.025", "1.035", "1.045", "1.055", "1.065", "1.075",
                                  "1.085", "1.095", "1.105", "1.115", "1.255", "1.265", "1.275", "1.285",
                                  "1.295", "1.305", "1.315", "1.325", "1.335", "1.345", "1.355", "1.365"};
    for (const char* Half : Halves) {
        const QString Typed = QString::fromLatin1(Half);
        const int Hundredths = Typed.mid(2, 2).toInt() + 1; // x.yz5 -> x.(yz + 1)
        const QString Up = QStringLiteral("1.%1").arg(Hundredths, 2, 10, QLatin1Char('0'));
        QTest::newRow(qPrintable(Typed + " goes up to " + Up)) << Typed << Up << Up;
    }
    QTest::newRow("1,005 with a decimal comma") << "1,005" << "1.01" << "1.01";
    QTest::newRow("a hair below a half stays below") << "1.0049999999999999" << "1.00" << "1.00";
    QTest::newRow("a half below 1.00 goes up to it, no note") << "0.995" << "1.00" << "1.00";
    QTest::newRow("clamped for the monitor as shown") << "1.505" << "1.51" << "1.50";
}

void TWorkbenchTest::RoundsATypedExponentOnItsDecimal()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Rounded);
    QFETCH(QString, Monitor);
    const std::optional<long double> N = ReadQuantity(Typed.toStdString(), TQuantityKind::Exponent);
    QVERIFY(N.has_value());
    const TLaw Law = LawFromExponent(*N, {20, 100});
    QCOMPARE(Text(ExponentTwoDecimals(Law)), Rounded);
    QCOMPARE(Text(ExponentReport(*N, {20, 100}, false)).section(QLatin1Char('\n'), 0, 0), Rounded);
    QCOMPARE(Text(ScaledToStr(2, Voltmere::MonitorSettings(Law).NHundredths)), Monitor);
    // "1.00" is not below 1, whatever the extended value says.
    QCOMPARE(ExponentNotes(Law).empty() || Rounded != QLatin1String("1.00"), true);
}

// ---- Reports ---------------------------------------------------------------------

void TWorkbenchTest::Reports_data()
{
    QTest::addColumn<std::function<std::string()>>("Report");
    QTest::addColumn<QString>("Expected");
    using F = std::function<std::string()>;
    const TLaw C20Law{1.2L, 20, 100};

    QTest::newRow("tests") << F([] { return TestsReport({20, 3.79L}, {5, 20}, false); }) << "1.20\n";
    // Below 1 is no longer a note but a failure (Fails); above 1.50 still a note.
    // ln(60 / 5) / ln 5 = 1.5440.
    QTest::newRow("tests with n above 1.50") << F([] { return TestsReport({10, 5}, {2, 60}, false); })
        << "1.54\n"
           "Note: n lies outside 1.00 to 1.50, the range battery monitors accept.\n";
    QTest::newRow("reserve") << F([] { return ReserveReport({447, 225}, false); }) << "1.24\n";
    // 447 / 60 = 7.45 h; 225 / 20 = 11.25 A.
    QTest::newRow("reserve explained") << F([] { return ReserveReport({447, 225}, true); })
        << "Reserve capacity: RC = 447 min at 25 A, a test of 25 A for RC / 60 = 7.45 h\n"
           "20-hour capacity: C20 = 225 Ah, a test of C20 / 20 = 11.25 A for 20 h\n"
           "n = log(20 / (RC / 60)) / log(25 / (C20 / 20)) = log(20 / 7.45) / log(25 / 11.25) = 1.24\n"
           "Law: t = H * (C / (I * H))^n = 20 * (225 / (I * 20))^1.2367 (n to four decimals, as worked with)\n";
    QTest::newRow("tests explained") << F([] { return TestsReport({20, 3.79L}, {5, 20}, true); })
        << "Test 1: I1 = 20 A for t1 = 3.79 h\n"
           "Test 2: I2 = 5 A for t2 = 20 h\n"
           "n = log(t2 / t1) / log(I1 / I2) = log(20 / 3.79) / log(20 / 5) = 1.20\n"
           "Rating of the second test: C = I2 * t2 = 5 * 20 = 100 Ah\n"
           "Law: t = H * (C / (I * H))^n = 20 * (100 / (I * 20))^1.1999 (n to four decimals, as worked with)\n";
    QTest::newRow("fit of two") << F([] { return FitReport(std::vector<TRating>{{5, 100}, {20, 120}}, false); })
        << "1.15\n"
           "From two ratings no interval of n can be given; measured from 6 A to 20 A\n";
    QTest::newRow("fit of two explained as the two-rating mode")
        << F([] { return FitReport(std::vector<TRating>{{5, 100}, {20, 120}}, true); })
        << "Ratings (H h, C Ah, I = C / H):\n"
           "  5 h, 100 Ah, I = 100 / 5 = 20 A\n"
           "  20 h, 120 Ah, I = 120 / 20 = 6 A\n"
           "n = (log H2 - log H1) / (log I1 - log I2) = (log 20 - log 5) / (log 20 - log 6) = 1.15\n"
           "From two ratings no interval of n can be given; measured from 6 A to 20 A\n"
           "Law: t = H * (C / (I * H))^n = 20 * (120 / (I * 20))^1.1514 (n to four decimals, as worked with)\n";
    // The interval as worked apart in python3: SE 0.030372 of the slope,
    // t(97.5 %, 2) = 4.302653, 1.246527 +- 0.130680.
    QTest::newRow("fit of the datasheet") << F([] { return FitReport(Agm(), false); })
        << "1.25\n"
           "95 % interval of n: 1.12 to 1.38 (± 0.13, 4 ratings); measured from 11.3 A to 127.7 A\n"
           "R^2 = 0.9988\n"
           "Worst rating: 10 h, 214 Ah, +4.6 % from the fitted 204.62 Ah\n"
           "Warning: The law fits these ratings poorly between 10 h and 20 h.\n";
    QTest::newRow("fit of the datasheet explained") << F([] { return FitReport(Agm(), true); })
        << "Ratings (H h, C Ah, I = C / H):\n"
           "  20 h, 226 Ah, I = 226 / 20 = 11.3 A\n"
           "  10 h, 214 Ah, I = 214 / 10 = 21.4 A\n"
           "  5 h, 180 Ah, I = 180 / 5 = 36 A\n"
           "  1 h, 127.7 Ah, I = 127.7 / 1 = 127.7 A\n"
           "n = -slope of the least-squares line of log H on log I = 1.25\n"
           "SE of the slope = sqrt(SSE / (N - 2) / Sxx) = 0.03037, t(97.5 %, 2) = 4.303\n"
           "95 % interval of n: 1.12 to 1.38 (± 0.13, 4 ratings); measured from 11.3 A to 127.7 A\n"
           "R^2 = 0.9988\n"
           "Law: t = H * (C / (I * H))^n = 20 * (234.68 / (I * 20))^1.2465 (n to four decimals, as worked with)\n"
           "Residuals (C / fitted - 1):\n"
           "  20 h: 226 Ah, fitted 234.68 Ah, -3.7 %\n"
           "  10 h: 214 Ah, fitted 204.62 Ah, +4.6 %\n"
           "  5 h: 180 Ah, fitted 178.4 Ah, +0.9 %\n"
           "  1 h: 127.7 Ah, fitted 129.77 Ah, -1.6 %\n"
           "Worst rating: 10 h, 214 Ah, +4.6 % from the fitted 204.62 Ah\n"
           "Pairs in order of hours, n = (log H2 - log H1) / (log I1 - log I2):\n"
           "  1 h to 5 h: n = (log 5 - log 1) / (log 127.7 - log 36) = 1.27\n"
           "  5 h to 10 h: n = (log 10 - log 5) / (log 36 - log 21.4) = 1.33\n"
           "  10 h to 20 h: n = (log 20 - log 10) / (log 21.4 - log 11.3) = 1.09, more than 0.1 from the fit\n"
           "Warning: The law fits these ratings poorly between 10 h and 20 h.\n";
    // Lithium-like ratings: n = 1.004391 +- 0.006747 (python3), so 1 lies inside.
    QTest::newRow("fit whose interval holds 1")
        << F([] { return FitReport(std::vector<TRating>{{1, 98.8L}, {2, 99.5L}, {5, 99.4L}, {10, 100}}, false); })
        << "1.00\n"
           "95 % interval of n: 0.998 to 1.011 (± 0.007, 4 ratings), indistinguishable from 1.00; measured from 10 A "
           "to 98.8 A\n"
           "R^2 = 1.0000\n"
           "Worst rating: 2 h, 99.5 Ah, +0.3 % from the fitted 99.23 Ah\n";
    // Tests at 2 A for 50 h and 10 A for 8 h, n = ln(50 / 8) / ln(10 / 2) =
    // 1.138647, runtimes by python3; 0.5 A is 2 / 0.5 = 4 times below, 40 A 4 times above,
    // 10.5 A is 5 % above; 100 Ah at 20 h is 5 A, within.
    QTest::newRow("load below the tested currents") << F([] { return LoadLines(LawFromTests({2, 50}, {10, 8}), 0.5L, false); })
        << "Runtime = 242.38 h\nCapacity delivered = 121.19 Ah\n"
           "Note: The runtime is extrapolated: 0.5 A is 4 times below the lowest current measured, 2 A.\n";
    QTest::newRow("load above the tested currents, explained")
        << F([] { return LoadLines(LawFromTests({2, 50}, {10, 8}), 10.5L, true); })
        << "Runtime = H * (C / (I * H))^n = 8 * (80 / (10.5 * 8))^1.1386 = 7.57 h\n"
           "Capacity delivered = I * t = 10.5 * 7.56768 = 79.46 Ah\n"
           "Note: The runtime is extrapolated: 10.5 A is 5.0 % above the highest current measured, 10 A.\n";
    QTest::newRow("load at a tested current") << F([] { return LoadLines(LawFromTests({2, 50}, {10, 8}), 2, false); })
        << "Runtime = 50 h\nCapacity delivered = 100 Ah\n";
    QTest::newRow("load of a published n: nothing measured")
        << F([] { return LoadLines(LawFromExponent(1.2L, {20, 100}), 0.01L, false); })
        << "Runtime = 34657.24 h\nCapacity delivered = 346.57 Ah\n";
    QTest::newRow("rate outside the tested currents")
        << F([] { return RateLines(LawFromTests({2, 50}, {10, 8}), 1, false); })
        << "Capacity at 1 h = 62.1 Ah\n"
           "Note: The capacity at 1 h is extrapolated: its current, 62.1 A, is 6.2 times above the highest current "
           "measured, 10 A.\n";
    QTest::newRow("published exponent") << F([] { return ExponentReport(1.25L, {20, 100}, false); }) << "1.25\n";
    QTest::newRow("published exponent explained") << F([] { return ExponentReport(1.25L, {20, 100}, true); })
        << "n = 1.25, as published\n"
           "Rating: 20 h, 100 Ah, I = 100 / 20 = 5 A\n"
           "Law: t = H * (C / (I * H))^n = 20 * (100 / (I * 20))^1.2500 (n to four decimals, as worked with)\n"
           "n = 1.25\n";
    QTest::newRow("load") << F([=] { return LoadLines(C20Law, 20, false); })
        << "Runtime = 3.79 h\nCapacity delivered = 75.79 Ah\n";
    QTest::newRow("load explained") << F([=] { return LoadLines(C20Law, 20, true); })
        << "Runtime = H * (C / (I * H))^n = 20 * (100 / (20 * 20))^1.2000 = 3.79 h\n"
           "Capacity delivered = I * t = 20 * 3.78929 = 75.79 Ah\n";
    QTest::newRow("watts explained") << F([] { return WattsLines(600, 12, true); }) << "I = P / U = 600 W / 12 V = 50 A\n";
    QTest::newRow("watts plain say nothing") << F([] { return WattsLines(600, 12, false); }) << "";
    QTest::newRow("rate") << F([] { return RateLines(TLaw{1.26L, 5, 75}, 20, false); })
        << "Capacity at 20 h = 99.84 Ah\n";
    QTest::newRow("rate explained") << F([] { return RateLines(TLaw{1.26L, 5, 75}, 20, true); })
        << "Capacity at 20 h = C * (H' / H)^(1 - 1/n) = 75 * (20 / 5)^(1 - 1/1.2600) = 99.84 Ah\n";
    QTest::newRow("monitor") << F([] { return MonitorLines(TLaw{1.26L, 5, 75}); })
        << "Monitor exponent = 1.26\nMonitor capacity (C20) = 99.84 Ah\n";
    QTest::newRow("monitor clamped") << F([] { return MonitorLines(TLaw{1.62L, 20, 100}); })
        << "Monitor exponent = 1.50\n"
           "Monitor capacity (C20) = 100 Ah\n"
           "Note: Monitors take n from 1.00 to 1.50; 1.62 is set to 1.50.\n";
    QTest::newRow("no uses: the report as it is")
        << F([=] { return ReportWithUses("1.20\n", C20Law, TLawUses{}, false); }) << "1.20\n";
    QTest::newRow("a load in watts, a rate and the monitor")
        << F([=] {
               TLawUses Uses;
               Uses.Watts = 240;
               Uses.Volts = 12;
               Uses.RateHours = 5;
               Uses.Monitor = true;
               return ReportWithUses(ExponentReport(1.2L, {20, 100}, false), C20Law, Uses, false);
           })
        << "n = 1.20\n"
           "Runtime = 3.79 h\n"
           "Capacity delivered = 75.79 Ah\n"
           "Capacity at 5 h = 79.37 Ah\n"
           "Monitor exponent = 1.20\n"
           "Monitor capacity (C20) = 100 Ah\n";
    QTest::newRow("a load in watts explained")
        << F([=] {
               TLawUses Uses;
               Uses.Watts = 240;
               Uses.Volts = 12;
               return ReportWithUses("n = 1.20\n", C20Law, Uses, true);
           })
        << "n = 1.20\n"
           "I = P / U = 240 W / 12 V = 20 A\n"
           "Runtime = H * (C / (I * H))^n = 20 * (100 / (20 * 20))^1.2000 = 3.79 h\n"
           "Capacity delivered = I * t = 20 * 3.78929 = 75.79 Ah\n";
    QTest::newRow("monitor explained") << F([] { return MonitorLines(TLaw{1.2571L, 5, 75}, true); })
        << "Monitor exponent = n on the 0.01 step = 1.2571 -> 1.26\n"
           "Monitor capacity (C20) = C * (20 / H)^(1 - 1/n) = 75 * (20 / 5)^(1 - 1/1.2571) = 99.58 Ah\n";
}

void TWorkbenchTest::Reports()
{
    QFETCH(std::function<std::string()>, Report);
    QFETCH(QString, Expected);
    QCOMPARE(Text(Report()), Expected);
}

QTEST_GUILESS_MAIN(TWorkbenchTest)
#include "tst_law.moc"
