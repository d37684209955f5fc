// The platform services under the core: text to extended float, the
// floating-point faults and their messages, the default report's text and
// the locale's decimal separator.

#include <QtTest>

#include "Platform/Failure.h"
#include "Platform/FloatMath.h"
#include "Platform/FloatText.h"
#include "Platform/Locale.h"
#include "SeparatorScope.h"

#include <cmath>
#include <locale.h>
#include <limits>

using namespace Voltmere;

// Converts and Rejects settle which texts are numbers, RoundsCorrectly and KeepsTheExactDecimal
// how precisely they are held. The later slots cover the checked arithmetic, the closing full stop
// of a report and the locale's separator.
class TFloatTextTest : public QObject {
    Q_OBJECT

private slots:
    void Converts_data();
    void Converts();
    void Rejects_data();
    void Rejects();
    void RoundsCorrectly_data();
    void RoundsCorrectly();
    void KeepsTheExactDecimal_data();
    void KeepsTheExactDecimal();
    void FaultsAreReported_data();
    void FaultsAreReported();
    void TruncatesTowardZero_data();
    void TruncatesTowardZero();
    void ReportAddsAFullStop_data();
    void ReportAddsAFullStop();
    void LocaleSeparator();
};

void TFloatTextTest::Converts_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<char>("Separator");
    QTest::addColumn<double>("Expected");
    QTest::newRow("whole number") << "12" << '.' << 12.0;
    QTest::newRow("fraction") << "12.5" << '.' << 12.5;
    // A separator with no digit on either side counts as zero, whereas a lone sign or an empty
    // text is refused in Rejects_data.
    QTest::newRow("lone separator is zero") << "." << '.' << 0.0;
    QTest::newRow("separator without digits after it") << "5." << '.' << 5.0;
    QTest::newRow("separator without digits before it") << ".5" << '.' << 0.5;
    QTest::newRow("surrounding spaces") << "  7.5 " << '.' << 7.5;
    QTest::newRow("sign") << "-3.25" << '.' << -3.25;
    QTest::newRow("plus sign") << "+3" << '.' << 3.0;
    QTest::newRow("exponent") << "1.5E3" << '.' << 1500.0;
    QTest::newRow("negative exponent") << "25e-1" << '.' << 2.5;
    QTest::newRow("comma as the expected separator") << "7,25" << ',' << 7.25;
    QTest::newRow("far exponent goes the long way") << "1e-40" << '.' << 1e-40;
    // These 24 digits do not fit an unsigned 64-bit integer, which ends at 18446744073709551615, a
    // number of 20 digits.
    QTest::newRow("many digits go the long way") << "123456789012345678901234" << '.' << 123456789012345678901234.0;
    // The exponent is far out of range, but zero times any power of ten is zero. So this must not
    // fail as "1e5000" does.
    QTest::newRow("exponent of zero") << "0e999999999999" << '.' << 0.0;
}

void TFloatTextTest::Converts()
{
    QFETCH(QString, Text);
    QFETCH(char, Separator);
    QFETCH(double, Expected);
    // QCOMPARE allows doubles a small relative difference, so this checks the reading of the
    // syntax. The last bit is the business of RoundsCorrectly.
    QCOMPARE(static_cast<double>(StrToFloat(Text.toStdString(), Separator)), Expected);
}

void TFloatTextTest::Rejects_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<char>("Separator");
    QTest::newRow("empty") << "" << '.';
    QTest::newRow("only spaces") << "   " << '.';
    // StrToFloat knows only the separator it is given. FieldToFloat, which reads "7.3" on a comma
    // system, therefore has to allow for the point itself.
    QTest::newRow("separator the conversion does not expect") << "7.25" << ',';
    QTest::newRow("two separators") << "1.2.3" << '.';
    QTest::newRow("letters") << "abc" << '.';
    QTest::newRow("lone sign") << "-" << '.';
    QTest::newRow("exponent without digits") << "1e" << '.';
    QTest::newRow("exponent without mantissa") << "e5" << '.';
    QTest::newRow("space inside") << "1 0" << '.';
    // The C function strtold would accept this text and "inf" as well. These rows keep the syntax
    // to plain decimal numbers.
    QTest::newRow("hexadecimal") << "0x10" << '.';
    QTest::newRow("infinity") << "inf" << '.';
    // Well formed but too large. It gets the same message as a malformed text, not the overflow
    // message of the arithmetic.
    QTest::newRow("beyond the extended range") << "1e5000" << '.';
}

void TFloatTextTest::Rejects()
{
    QFETCH(QString, Text);
    QFETCH(char, Separator);
    QCOMPARE(FailureOf([&] { StrToFloat(Text.toStdString(), Separator); }),
             QString("'%1' is not a valid floating point value").arg(Text));
}

void TFloatTextTest::RoundsCorrectly_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Reference");
    // Quick and long paths must agree with the correctly rounded conversion.
    QTest::newRow("one tenth") << "0.1" << "0.1";
    // Nineteen nines still fit an unsigned 64-bit integer. The twenty digits of the next row,
    // taken as 22499999999999999999, do not, so the two rows stand on either side of that limit.
    QTest::newRow("nineteen digits") << "9999999999999999999" << "9999999999999999999";
    QTest::newRow("twenty digits") << "2.2499999999999999999" << "2.2499999999999999999";
    QTest::newRow("small capacity over time") << "0.3" << "0.3";
    QTest::newRow("largest capacity") << "9999.9" << "9999.9";
    // 10^27 is the largest power of ten that a 64-bit mantissa holds exactly, because 5^27 is
    // below 2^64 and 5^28 is above it. One division by it therefore rounds only once.
    QTest::newRow("27 decimals") << "0.000000000000000000000000001" << "1e-27";
}

void TFloatTextTest::RoundsCorrectly()
{
    QFETCH(QString, Text);
    QFETCH(QString, Reference);
    const long double Expected = strtold(Reference.toLatin1().constData(), nullptr);
    // Compared with == and no tolerance: a result one unit off in the last place fails.
    QVERIFY(StrToFloat(Text.toStdString(), '.') == Expected);
}

// An exact result stands for Digits * 10^Exponent, with the sign kept apart and no trailing zeros
// left in Digits. "0.30" is 30 * 10^-2, stored as 3 and -1.
void TFloatTextTest::KeepsTheExactDecimal_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Exact");
    QTest::addColumn<bool>("Negative");
    QTest::addColumn<qulonglong>("Digits");
    QTest::addColumn<int>("Exponent");
    QTest::newRow("trailing zeros move into the exponent") << "2000" << true << false << 2ULL << 3;
    QTest::newRow("fraction") << "0.30" << true << false << 3ULL << -1;
    // Zero has no last nonzero digit to stop at, so its exponent is fixed at 0. The sign survives
    // all the same.
    QTest::newRow("zero has one form") << "-0.000" << true << true << 0ULL << 0;
    // The mark and the written exponent are added up: 12.5 is 125 * 10^-1, and e2 makes that 125 *
    // 10^1.
    QTest::newRow("written exponent") << "-12.5e2" << true << true << 125ULL << 1;
    QTest::newRow("more digits than 64 bits hold") << "12345678901234567890123" << false << false << 0ULL << 0;
}

void TFloatTextTest::KeepsTheExactDecimal()
{
    QFETCH(QString, Text);
    QFETCH(bool, Exact);
    QFETCH(bool, Negative);
    QFETCH(qulonglong, Digits);
    QFETCH(int, Exponent);
    TFloatText Converted;
    QVERIFY(TryTextToFloat(Text.toStdString(), '.', Converted));
    QCOMPARE(Converted.Exact, Exact);
    // Without an exact form the other members are not compared; the conversion itself must still
    // succeed, as the check above demands.
    if (Exact) {
        QCOMPARE(Converted.Negative, Negative);
        QCOMPARE(qulonglong(Converted.Digits), Digits);
        QCOMPARE(Converted.Exponent, Exponent);
    }
}

void TFloatTextTest::FaultsAreReported_data()
{
    constexpr long double Max = std::numeric_limits<long double>::max();
    QTest::addColumn<int>("Operation");
    QTest::addColumn<long double>("A");
    QTest::addColumn<long double>("B");
    QTest::addColumn<QString>("Message");
    // The order is bound to the case numbers in FaultsAreReported, where Trunc falls to the
    // default. A new operation needs a case there too, or it would run as a truncation. Operations
    // with one operand ignore B.
    enum { Log, Divide, Multiply, Store, Trunc };
    // The logarithm's pole at zero counts as a division by zero, while a negative argument is an
    // invalid operation. In the same way 1/0 and 0/0 below give different messages.
    QTest::newRow("logarithm of zero") << int(Log) << 0.0L << 0.0L << "Floating point division by zero";
    QTest::newRow("logarithm of a negative") << int(Log) << -1.0L << 0.0L << "Invalid floating point operation";
    QTest::newRow("division by zero") << int(Divide) << 1.0L << 0.0L << "Floating point division by zero";
    QTest::newRow("zero by zero") << int(Divide) << 0.0L << 0.0L << "Invalid floating point operation";
    QTest::newRow("quotient beyond range") << int(Divide) << Max << 0.5L << "Floating point overflow";
    QTest::newRow("product beyond range") << int(Multiply) << Max << 10.0L << "Floating point overflow";
    // 1e309 is an ordinary long double, but a double ends near 1.8e308. The fault arises only on
    // narrowing.
    QTest::newRow("too large for a double") << int(Store) << 1e309L << 0.0L << "Floating point overflow";
    QTest::newRow("truncation beyond 64 bits") << int(Trunc) << 1e19L << 0.0L << "Invalid floating point operation";
    // The control row: without a fault FailureOf gives an empty message.
    QTest::newRow("logarithm of one is fine") << int(Log) << 1.0L << 0.0L << "";
}

void TFloatTextTest::FaultsAreReported()
{
    QFETCH(int, Operation);
    QFETCH(long double, A);
    QFETCH(long double, B);
    QFETCH(QString, Message);
    QCOMPARE(FailureOf([&] {
                 switch (Operation) {
                 case 0: CheckedLog10(A); break;
                 case 1: CheckedDivide(A, B); break;
                 case 2: CheckedMultiply(A, B); break;
                 case 3: StoreDouble(A); break;
                 default: TruncToInt64(A); break;
                 }
             }),
             Message);
}

void TFloatTextTest::TruncatesTowardZero_data()
{
    QTest::addColumn<long double>("X");
    QTest::addColumn<qint64>("Expected");
    // The L suffix matters: as a double this literal would already be 3, and so would a value
    // passed through double on the way.
    QTest::newRow("just below a whole number") << 2.9999999999999999L << qint64(2);
    QTest::newRow("negative, just above a whole number") << -2.9999999999999999L << qint64(-2);
    QTest::newRow("a half rounds to even inside, still truncated") << 2.5L << qint64(2);
    // Rounding to nearest even turns 2.5 into 2, which happens to be right, but 3.5 into 4. This
    // row shows whether a rounded result is corrected back to 3.
    QTest::newRow("odd half") << 3.5L << qint64(3);
    QTest::newRow("negative half") << -0.5L << qint64(0);
    QTest::newRow("negative zero") << -0.0L << qint64(0);
    QTest::newRow("whole number stays") << 115.0L << qint64(115);
    QTest::newRow("just below 2^62") << 4611686018427387903.75L << qint64(4611686018427387903);
    QTest::newRow("2^62 exactly") << 4611686018427387904.0L << qint64(4611686018427387904);
    // Between 2^62 and 2^63 a 64-bit mantissa still has steps of 0.5, so this value is exact.
    // Rounded to nearest it would be 2^63, which does not fit, although the truncated value does.
    QTest::newRow("just below 2^63") << 9223372036854775807.5L << qint64(9223372036854775807);
    // The signed range reaches one further below zero than above. The expected value comes from
    // numeric_limits because 9223372036854775808 without its sign is no valid qint64 literal.
    QTest::newRow("-2^63 fits") << -9223372036854775808.0L << std::numeric_limits<qint64>::min();
}

void TFloatTextTest::TruncatesTowardZero()
{
    QFETCH(long double, X);
    QFETCH(qint64, Expected);
    QCOMPARE(TruncToInt64(X), Expected);
}

// The rule goes by character code: a stop is added when the last character sorts after '.' (0x2E).
// The quote (0x27), '!' (0x21), ',' (0x2C) and the space stay below it; '/' (0x2F), digits and
// letters lie above.
void TFloatTextTest::ReportAddsAFullStop_data()
{
    QTest::addColumn<QString>("Message");
    QTest::addColumn<QString>("Shown");
    QTest::newRow("letter") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("quote sorts before the full stop") << "'abc'" << "'abc'";
    QTest::newRow("conversion failure") << "'abc' is not a valid floating point value"
                                        << "'abc' is not a valid floating point value.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("comma") << "a," << "a,";
    QTest::newRow("space") << "a " << "a ";
    QTest::newRow("slash sorts after the full stop") << "a/" << "a/.";
    QTest::newRow("digit") << "a1" << "a1.";
    // There is no last character to look at, so the text must be left empty and not become a lone
    // full stop.
    QTest::newRow("empty") << "" << "";
}

void TFloatTextTest::ReportAddsAFullStop()
{
    QFETCH(QString, Message);
    QFETCH(QString, Shown);
    QCOMPARE(QString::fromStdString(ReportText(Message.toStdString())), Shown);
}

void TFloatTextTest::LocaleSeparator()
{
    QCOMPARE(DecimalSeparatorOf("C"), '.');
    // An unknown locale falls back to the point and does not fail. Both checks so far need nothing
    // installed, so they come before the possible skip.
    QCOMPARE(DecimalSeparatorOf("no_SUCH.locale"), '.');
    // Opened only to learn whether the system has this locale; newlocale gives a null handle if
    // not. Without the probe, the fallback to '.' would look like a wrong separator on such a
    // machine.
    const locale_t German = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(0));
    if (German == locale_t(0))
        QSKIP("de_DE.UTF-8 is not installed here");
    freelocale(German);
    QCOMPARE(DecimalSeparatorOf("de_DE.UTF-8"), ',');
}

QTEST_GUILESS_MAIN(TFloatTextTest)
#include "tst_floattext.moc"
