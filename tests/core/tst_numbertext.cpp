// The number text routines: scaled values to text and back, rounding,
// clamping and tidying.

#include <QtTest>

#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "SeparatorScope.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <limits>

using namespace Voltmere;

class TNumberTextTest : public QObject {
    Q_OBJECT

private slots:
    void ScaledToStrFormats_data();
    void ScaledToStrFormats();
    void StrToScaledReads_data();
    void StrToScaledReads();
    void StrToScaledWithCommaSeparator_data();
    void StrToScaledWithCommaSeparator();
    void StrToScaledFails_data();
    void StrToScaledFails();
    void StrToScaledLimitLiesAtTwoToTheSixtyThreeOverTen();
    void StrToScaledTakesLongTexts();
    void RoundAwayRounds_data();
    void RoundAwayRounds();
    void RoundAwayFailsOutsideSixtyFourBits_data();
    void RoundAwayFailsOutsideSixtyFourBits();
    void LimitScaledClamps_data();
    void LimitScaledClamps();
    void RemoveSpacesRemovesOnlySpaces();
    void HasSubStringScansForward_data();
    void HasSubStringScansForward();
    void TrailingZeroRule_data();
    void TrailingZeroRule();
    void DecimalDigitsAsPrinted_data();
    void DecimalDigitsAsPrinted();
};

void TNumberTextTest::ScaledToStrFormats_data()
{
    QTest::addColumn<int>("Decimals");
    QTest::addColumn<qint64>("Value");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("zero, one decimal") << 1 << qint64(0) << "0.0";
    QTest::newRow("below one") << 1 << qint64(7) << "0.7";
    QTest::newRow("one tenth") << 1 << qint64(1) << "0.1";
    QTest::newRow("whole hours") << 1 << qint64(50) << "5.0";
    QTest::newRow("largest time") << 1 << qint64(2000) << "200.0";
    QTest::newRow("largest capacity") << 1 << qint64(99999) << "9999.9";
    QTest::newRow("zero, two decimals") << 2 << qint64(0) << "0.00";
    QTest::newRow("leading zero kept after the mark") << 2 << qint64(5) << "0.05";
    QTest::newRow("trailing zero kept") << 2 << qint64(10) << "0.10";
    QTest::newRow("exactly one") << 2 << qint64(100) << "1.00";
    QTest::newRow("exponent") << 2 << qint64(123) << "1.23";
    QTest::newRow("negative below one") << 2 << qint64(-5) << "-0.05";
    QTest::newRow("negative exponent") << 2 << qint64(-171) << "-1.71";
    QTest::newRow("largest 64-bit value")
        << 1 << std::numeric_limits<qint64>::max() << "922337203685477580.7";
    QTest::newRow("smallest allowed value")
        << 2 << std::numeric_limits<qint64>::min() + 1 << "-92233720368547758.07";
    QTest::newRow("the largest exponent written at once") << 2 << qint64(9999999999) << "99999999.99";
    QTest::newRow("one hundredth more, the general way") << 2 << qint64(10000000000) << "100000000.00";
    QTest::newRow("the same, negative") << 2 << qint64(-10000000000) << "-100000000.00";
    QTest::newRow("negative, written at once") << 2 << qint64(-9999999999) << "-99999999.99";
}

void TNumberTextTest::ScaledToStrFormats()
{
    QFETCH(int, Decimals);
    QFETCH(qint64, Value);
    QFETCH(QString, Expected);
    // The written mark is "." whatever the system uses.
    TSeparatorScope Comma(',');
    QCOMPARE(QString::fromStdString(ScaledToStr(Decimals, Value)), Expected);
}

void TNumberTextTest::StrToScaledReads_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<qint64>("Expected");
    QTest::newRow("whole number") << "12" << qint64(120);
    QTest::newRow("comma is a mark") << "1,5" << qint64(15);
    QTest::newRow("later marks are dropped, 12.3 goes down") << "1.2.3" << qint64(12);
    QTest::newRow("half goes away from zero") << "2.25" << qint64(23);
    QTest::newRow("sign is dropped") << "-5" << qint64(50);
    QTest::newRow("exponent letter is dropped") << "1e3" << qint64(130);
    QTest::newRow("letters only read as zero") << "abc" << qint64(0);
    QTest::newRow("lone mark is zero") << "." << qint64(0);
    QTest::newRow("empty text is zero") << "" << qint64(0);
    QTest::newRow("spaces are dropped like anything else") << " 7 " << qint64(70);
    QTest::newRow("leading comma") << "0,5" << qint64(5);
    QTest::newRow("first mark stays, the comma after it goes") << ".,5" << qint64(5);
    QTest::newRow("mark without digits after it") << "5." << qint64(50);
    QTest::newRow("three decimals round exactly") << "9999.949" << qint64(99999);
    QTest::newRow("three decimals, half way") << "0.050" << qint64(1);
    QTest::newRow("control characters dropped") << "1\t2\n" << qint64(120);
    QTest::newRow("many digits round on the extended value") << "2.2499999999999999999" << qint64(23);
    QTest::newRow("seventeen zeros still fit") << "100000000000000000" << qint64(1000000000000000000);
    QTest::newRow("non-ASCII letters dropped") << QString::fromUtf8("4½ Ah") << qint64(40);
}

void TNumberTextTest::StrToScaledReads()
{
    QFETCH(QString, Text);
    QFETCH(qint64, Expected);
    TSeparatorScope Point('.');
    QCOMPARE(StrToScaled(Text.toStdString(), 1), Expected);
}

void TNumberTextTest::StrToScaledWithCommaSeparator_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<qint64>("Expected");
    QTest::newRow("point becomes the system's comma") << "1.5" << qint64(15);
    QTest::newRow("comma stays") << "0,5" << qint64(5);
    QTest::newRow("typed with a comma and rounded") << "7,25" << qint64(73);
    QTest::newRow("no mark converts whatever the separator") << "20" << qint64(200);
}

void TNumberTextTest::StrToScaledWithCommaSeparator()
{
    QFETCH(QString, Text);
    QFETCH(qint64, Expected);
    TSeparatorScope Comma(',');
    QCOMPARE(StrToScaled(Text.toStdString(), 1), Expected);
}

void TNumberTextTest::StrToScaledFails_data()
{
    QTest::addColumn<char>("System");
    QTest::addColumn<char>("Conversion");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Message");
    QTest::newRow("nineteen digits reach 2^63 once scaled")
        << '.' << '.' << "1000000000000000000" << "Invalid floating point operation";
    QTest::newRow("mark the conversion does not expect")
        << ',' << '.' << "7.25" << "'7,25' is not a valid floating point value";
    QTest::newRow("beyond the extended range")
        << '.' << '.' << QString(5000, '9') << QString("'%1' is not a valid floating point value").arg(QString(5000, '9'));
    QTest::newRow("within range, but ten times it is not")
        << '.' << '.' << "1" + QString(4932, '0') << "Floating point overflow";
}

void TNumberTextTest::StrToScaledFails()
{
    QFETCH(char, System);
    QFETCH(char, Conversion);
    QFETCH(QString, Text);
    QFETCH(QString, Message);
    TSeparatorScope Separators(System, Conversion);
    QCOMPARE(FailureOf([&] { StrToScaled(Text.toStdString(), 1); }), Message);
}

void TNumberTextTest::StrToScaledLimitLiesAtTwoToTheSixtyThreeOverTen()
{
    TSeparatorScope Point('.');
    // 2^63 / 10 = 922337203685477580.8: the largest whole number below it
    // fits, the tenth above the limit does not.
    QCOMPARE(StrToScaled("922337203685477580", 1), qint64(9223372036854775800));
    QCOMPARE(FailureOf([] { StrToScaled("922337203685477581", 1); }), QString("Invalid floating point operation"));
}

void TNumberTextTest::StrToScaledTakesLongTexts()
{
    TSeparatorScope Point('.');
    // 65535 characters of noise around a small number: read, not rejected.
    std::string Text(65535, 'x');
    Text.replace(30000, 4, "12.5");
    QCOMPARE(StrToScaled(Text, 1), qint64(125));
    const std::string Zeros = "0." + std::string(65533, '0');
    QCOMPARE(StrToScaled(Zeros, 1), qint64(0));
}

void TNumberTextTest::RoundAwayRounds_data()
{
    QTest::addColumn<double>("X");
    QTest::addColumn<qint64>("Expected");
    QTest::newRow("half goes up") << 2.5 << qint64(3);
    QTest::newRow("below half goes down") << 2.4999 << qint64(2);
    QTest::newRow("negative half goes down") << -2.5 << qint64(-3);
    QTest::newRow("negative below half goes up") << -2.4 << qint64(-2);
    QTest::newRow("half of one") << 0.5 << qint64(1);
    QTest::newRow("negative half of one") << -0.5 << qint64(-1);
    QTest::newRow("negative zero is zero") << -0.0 << qint64(0);
    QTest::newRow("large whole value") << 4503599627370496.0 << qint64(4503599627370496);
}

void TNumberTextTest::RoundAwayRounds()
{
    QFETCH(double, X);
    QFETCH(qint64, Expected);
    QCOMPARE(RoundAway(X), Expected);
}

void TNumberTextTest::RoundAwayFailsOutsideSixtyFourBits_data()
{
    QTest::addColumn<long double>("X");
    QTest::newRow("2^63") << 9223372036854775808.0L;
    QTest::newRow("just below 2^63, rounding up past it") << 9223372036854775807.5L;
    QTest::newRow("-2^63 - 1") << -9223372036854775809.0L;
    QTest::newRow("just above -2^63, rounding down past it") << -9223372036854775807.5L;
    QTest::newRow("infinity") << std::numeric_limits<long double>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<long double>::quiet_NaN();
}

void TNumberTextTest::RoundAwayFailsOutsideSixtyFourBits()
{
    QFETCH(long double, X);
    QCOMPARE(FailureOf([&] { RoundAway(X); }), QString("Invalid floating point operation"));
}

void TNumberTextTest::LimitScaledClamps_data()
{
    QTest::addColumn<qint64>("Value");
    QTest::addColumn<qint64>("Min");
    QTest::addColumn<qint64>("Max");
    QTest::addColumn<qint64>("Expected");
    QTest::newRow("below the time range") << qint64(0) << qint64(1) << qint64(2000) << qint64(1);
    QTest::newRow("above the time range") << qint64(2500) << qint64(1) << qint64(2000) << qint64(2000);
    QTest::newRow("zero capacity stays") << qint64(0) << qint64(0) << qint64(99999) << qint64(0);
    QTest::newRow("inside stays") << qint64(55) << qint64(1) << qint64(2000) << qint64(55);
    QTest::newRow("minimum is tested first") << qint64(5) << qint64(10) << qint64(1) << qint64(10);
}

void TNumberTextTest::LimitScaledClamps()
{
    QFETCH(qint64, Value);
    QFETCH(qint64, Min);
    QFETCH(qint64, Max);
    QFETCH(qint64, Expected);
    QCOMPARE(LimitScaled(Value, Min, Max), Expected);
}

void TNumberTextTest::RemoveSpacesRemovesOnlySpaces()
{
    QCOMPARE(RemoveSpaces(" 1 0 "), std::string("10"));
    QCOMPARE(RemoveSpaces("   "), std::string());
    QCOMPARE(RemoveSpaces("\t1\t"), std::string("\t1\t"));
}

void TNumberTextTest::HasSubStringScansForward_data()
{
    QTest::addColumn<QString>("SubStr");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Expected");
    QTest::newRow("in the middle") << ".0" << "10.05" << true;
    QTest::newRow("absent") << ".0" << "105" << false;
    QTest::newRow("empty text") << ".0" << "" << false;
    QTest::newRow("at the end") << ".0" << "200.0" << true;
    QTest::newRow("broken match retried at the same place") << ".0" << "..0" << true;
    QTest::newRow("never steps back") << "aab" << "aaab" << false;
}

void TNumberTextTest::HasSubStringScansForward()
{
    QFETCH(QString, SubStr);
    QFETCH(QString, Text);
    QFETCH(bool, Expected);
    QCOMPARE(HasSubString(SubStr.toStdString(), Text.toStdString()), Expected);
}

void TNumberTextTest::TrailingZeroRule_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("whole value loses its .0") << "5.0" << "5";
    QTest::newRow("zero") << "0.0" << "0";
    QTest::newRow("largest time") << "200.0" << "200";
    QTest::newRow("fraction stays") << "12.5" << "12.5";
    QTest::newRow("fraction below one stays") << "0.5" << "0.5";
}

void TNumberTextTest::TrailingZeroRule()
{
    QFETCH(QString, Text);
    QFETCH(QString, Expected);
    std::string S = Text.toStdString();
    DropTrailingZero(S);
    QCOMPARE(QString::fromStdString(S), Expected);
}

// The digits of a whole number below 10^8 all at once: against printf's,
// over every number in each range, the ranges where the digit count changes
// and the two ways (below 10^4 in one lane, above in two) meet.
void TNumberTextTest::DecimalDigitsAsPrinted_data()
{
    QTest::addColumn<quint32>("First");
    QTest::addColumn<quint32>("Last");
    QTest::newRow("up to five digits, every number") << quint32(0) << quint32(120000);
    QTest::newRow("around a million") << quint32(999000) << quint32(1001000);
    QTest::newRow("around ten million") << quint32(9999000) << quint32(10001000);
    QTest::newRow("up to the largest") << quint32(99990000) << quint32(99999999);
}

void TNumberTextTest::DecimalDigitsAsPrinted()
{
    QFETCH(quint32, First);
    QFETCH(quint32, Last);
    for (quint32 Value = First; Value <= Last; ++Value) {
        char Text[16];
        const std::size_t Length = PutDigits(DecimalDigits(Value), Text);
        char Printed[16];
        const int PrintedLength = std::snprintf(Printed, sizeof Printed, "%u", Value);
        if (std::string_view(Text, Length) != std::string_view(Printed, static_cast<std::size_t>(PrintedLength)))
            QFAIL(qPrintable(QString("%1 written as '%2'").arg(Value).arg(QString::fromLatin1(Text, int(Length)))));
        // Two at once, below 10^4: each lane as the value alone, whatever
        // the other holds.
        if (Value < 10000) {
            TDigits A, B;
            DecimalDigitsOfTwo(Value, 9999 - Value, A, B);
            const TDigits Alone = DecimalDigits(9999 - Value);
            if (A.Bytes != DecimalDigits(Value).Bytes || A.Length != Length || B.Bytes != Alone.Bytes
                || B.Length != Alone.Length)
                QFAIL(qPrintable(QString("%1 and %2 written together differ").arg(Value).arg(9999 - Value)));
        }
    }
}

QTEST_GUILESS_MAIN(TNumberTextTest)
#include "tst_numbertext.moc"
