// Peukert's exponent from the four field texts, the discharge currents and
// the texts of the equation.

#include <QtTest>

#include "Common/Calculator/Equation.h"
#include "Common/Calculator/Exponent.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"
#include "Common/Calculator/NumberText.h"
#include "SeparatorScope.h"

using namespace Voltmere;

class TExponentTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void Computes_data();
    void Computes();
    void SwappedRatingsGiveTheSameExponent_data();
    void SwappedRatingsGiveTheSameExponent();
    void FailsOrComputes_data();
    void FailsOrComputes();
    void ComputesOnACommaSystem();
    void CurrentTexts_data();
    void CurrentTexts();
    void EquationTextsCarryTheNumbers();
    void EquationTextsWithEmptyFields();
    void EquationTextsFailWithTheCurrent();
    void TenthsAgreeWithTheConvertedTexts_data();
    void TenthsAgreeWithTheConvertedTexts();

private:
    TSeparatorScope* Separators = nullptr;
};

void TExponentTest::init()
{
    Separators = new TSeparatorScope('.');
}

void TExponentTest::cleanup()
{
    delete Separators;
    Separators = nullptr;
}

void TExponentTest::Computes_data()
{
    QTest::addColumn<QString>("T1");
    QTest::addColumn<QString>("C1");
    QTest::addColumn<QString>("T2");
    QTest::addColumn<QString>("C2");
    QTest::addColumn<QString>("Result");
    QTest::newRow("C5 100 Ah, C20 120 Ah") << "5" << "100" << "20" << "120" << "1.15";
    QTest::newRow("C10 100 Ah, C20 110 Ah") << "10" << "100" << "20" << "110" << "1.16";
    QTest::newRow("C5 85 Ah, C20 100 Ah") << "5" << "85" << "20" << "100" << "1.13";
    QTest::newRow("capacity falling with time gives a negative exponent") << "5" << "100" << "10" << "300" << "-1.71";
    QTest::newRow("equal times print zero, never -0.00") << "10" << "100" << "10" << "120" << "0.00";
    QTest::newRow("hundredfold ends in exactly one half, goes up") << "0.1" << "25.6" << "51.2" << "51.2" << "1.13";
    QTest::newRow("negative half goes down") << "0.1" << "0.1" << "51.2" << "13107.2" << "-1.13";
    QTest::newRow("exponent of exactly one") << "1" << "16" << "4" << "16" << "1.00";
    QTest::newRow("empty t1") << "" << "100" << "20" << "120" << "";
    QTest::newRow("empty t2") << "5" << "100" << "" << "120" << "";
    QTest::newRow("empty C1") << "5" << "" << "20" << "120" << "";
    QTest::newRow("empty C2 with a bad t1 still empty") << "abc" << "100" << "20" << "" << "";
    QTest::newRow("raw text read as typed") << " 5 " << "1e2" << "+20" << "120" << "1.15";
}

void TExponentTest::Computes()
{
    QFETCH(QString, T1);
    QFETCH(QString, C1);
    QFETCH(QString, T2);
    QFETCH(QString, C2);
    QFETCH(QString, Result);
    const std::string Text = ExponentText(T1.toStdString(), C1.toStdString(), T2.toStdString(), C2.toStdString());
    QCOMPARE(QString::fromStdString(Text), Result);
}

void TExponentTest::SwappedRatingsGiveTheSameExponent_data()
{
    QTest::addColumn<QString>("T1");
    QTest::addColumn<QString>("C1");
    QTest::addColumn<QString>("T2");
    QTest::addColumn<QString>("C2");
    QTest::newRow("C5 and C20") << "5" << "100" << "20" << "120";
    QTest::newRow("C10 and C20") << "10" << "100" << "20" << "110";
    QTest::newRow("negative exponent") << "5" << "100" << "10" << "300";
    QTest::newRow("odd values") << "0.7" << "3.3" << "173.2" << "9876.5";
}

void TExponentTest::SwappedRatingsGiveTheSameExponent()
{
    QFETCH(QString, T1);
    QFETCH(QString, C1);
    QFETCH(QString, T2);
    QFETCH(QString, C2);
    const auto [t1, c1, t2, c2] = std::tuple(T1.toStdString(), C1.toStdString(), T2.toStdString(), C2.toStdString());
    QCOMPARE(ExponentText(t2, c2, t1, c1), ExponentText(t1, c1, t2, c2));
}

void TExponentTest::FailsOrComputes_data()
{
    QTest::addColumn<QString>("T1");
    QTest::addColumn<QString>("C1");
    QTest::addColumn<QString>("T2");
    QTest::addColumn<QString>("C2");
    QTest::addColumn<QString>("Message");
    QTest::newRow("first capacity zero") << "5" << "0" << "20" << "120" << "Floating point division by zero";
    QTest::newRow("second capacity zero") << "5" << "100" << "20" << "0" << "Floating point division by zero";
    QTest::newRow("equal currents, different times") << "5" << "100" << "10" << "200" << "Floating point division by zero";
    QTest::newRow("equal currents and times") << "5" << "100" << "5" << "100" << "Invalid floating point operation";
    QTest::newRow("raw text that does not convert")
        << "5" << "1.2.3" << "20" << "120" << "'1.2.3' is not a valid floating point value";
    QTest::newRow("t2 is converted before t1")
        << "x" << "100" << "y" << "120" << "'y' is not a valid floating point value";
    QTest::newRow("t2's logarithm fails before t1 is read")
        << "x" << "100" << "0" << "120" << "Floating point division by zero";
    QTest::newRow("negative raw time") << "-1000000000000000000" << "100" << "20" << "120"
                                       << "Invalid floating point operation";
    QTest::newRow("exponent too large for 64 bits once scaled")
        << "0.1" << "0.1" << "1e4000" << "1.0000000000000001e4000" << "Invalid floating point operation";

    // Equal currents are decided on the exact decimal values.
    // 0.9 / 0.3 and 0.3 / 0.1 are both 3 A, but not as binary floats.
    QTest::newRow("3 A twice, floats differ in the last bit")
        << "0.3" << "0.9" << "0.1" << "0.3" << "Floating point division by zero";
    QTest::newRow("the same, ratings swapped") << "0.1" << "0.3" << "0.3" << "0.9" << "Floating point division by zero";
    QTest::newRow("equal currents written differently, equal times")
        << "0.30" << "0.9" << "0.3" << "0.900" << "Invalid floating point operation";
    QTest::newRow("0.7 A twice") << "0.3" << "0.21" << "0.7" << "0.49" << "Floating point division by zero";
    QTest::newRow("raw exponents, exactly equal")
        << "1e2" << "3e2" << "2e-1" << "6e-1" << "Floating point division by zero";
    QTest::newRow("close but different currents compute") << "0.3" << "0.9" << "0.1" << "0.3000001" << "";
}

void TExponentTest::FailsOrComputes()
{
    QFETCH(QString, T1);
    QFETCH(QString, C1);
    QFETCH(QString, T2);
    QFETCH(QString, C2);
    QFETCH(QString, Message);
    QCOMPARE(FailureOf([&] {
                 ExponentText(T1.toStdString(), C1.toStdString(), T2.toStdString(), C2.toStdString());
             }),
             Message);
}

void TExponentTest::ComputesOnACommaSystem()
{
    TSeparatorScope Comma(',');
    // The field texts the program writes carry "."; a typed comma still reads.
    QCOMPARE(ExponentText("7.3", "100", "20", "120.5"), ExponentText("7,3", "100", "20", "120,5"));
    QCOMPARE(QString::fromStdString(ExponentText("0.5", "50", "20", "120")), QString("1.31"));
    QCOMPARE(QString::fromStdString(CurrentText("0.5", "50", "I1")), QString("100"));
}

void TExponentTest::CurrentTexts_data()
{
    QTest::addColumn<QString>("Time");
    QTest::addColumn<QString>("Capacity");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("whole amperes lose .0") << "5" << "100" << "20";
    QTest::newRow("one decimal") << "3" << "100" << "33.3";
    QTest::newRow("rounded away from zero") << "20" << "121" << "6.1";
    QTest::newRow("zero capacity") << "5" << "0" << "0";
    QTest::newRow("empty time shows the placeholder") << "" << "100" << "I1";
    QTest::newRow("empty capacity shows the placeholder") << "5" << "" << "I1";
    QTest::newRow("time of zero") << "0" << "100" << "Floating point division by zero";
    QTest::newRow("both zero") << "0" << "0" << "Invalid floating point operation";
    QTest::newRow("raw text that does not convert") << "5" << "1/2" << "'1/2' is not a valid floating point value";
    QTest::newRow("current beyond 64 bits") << "0.1" << "1e18" << "Invalid floating point operation";
}

void TExponentTest::CurrentTexts()
{
    QFETCH(QString, Time);
    QFETCH(QString, Capacity);
    QFETCH(QString, Expected);
    QString Text;
    const QString Failure = FailureOf([&] {
        Text = QString::fromStdString(Voltmere::CurrentText(Time.toStdString(), Capacity.toStdString(), "I1"));
    });
    QCOMPARE(Failure.isEmpty() ? Text : Failure, Expected);
}

void TExponentTest::EquationTextsCarryTheNumbers()
{
    const TEquationTexts E = EquationTexts({"5", "100", "20", "120", "1.15"});
    QCOMPARE(E.P, std::string("Peukert's exponent n = "));
    QCOMPARE(E.N, std::string(" log 20 - log 5 "));
    QCOMPARE(E.D, std::string(" log 20 - log 6 "));
    QCOMPARE(E.R, std::string(" = 1.15"));
    QCOMPARE(E.MN, std::string("\\ log /20\\ - log /5\\ "));
    QCOMPARE(E.MD, std::string("\\ log /20\\ - log /6\\ "));
    QCOMPARE(PlainEquation(E), std::string("n = (log 20 - log 5) / (log 20 - log 6) = 1.15"));
}

void TExponentTest::EquationTextsWithEmptyFields()
{
    const TEquationTexts E = EquationTexts({"", "", "20", "", ""});
    QCOMPARE(E.MN, std::string("\\ log /20\\ - log /t1\\ "));
    QCOMPARE(E.MD, std::string("\\ log /I1\\ - log /I2\\ "));
    QCOMPARE(E.N, std::string(" log 20 - log t1 "));
    QCOMPARE(E.R, std::string(" ="));
    // Whatever the user typed into the result is shown as it stands.
    QCOMPARE(EquationTexts({"", "", "", "", "a/b"}).R, std::string(" = a/b"));
}

void TExponentTest::EquationTextsFailWithTheCurrent()
{
    QCOMPARE(FailureOf([] { EquationTexts({"5", "1,2,3", "20", "120", ""}); }),
             QString("'1,2,3' is not a valid floating point value"));
}

// The integer path (each value converted once, then currents and exponent
// from the tenths) against the arithmetic on converted texts it replaces.
// A text with a space in it does not read as tenths, so it takes the old
// path; the two must agree to the last digit, including currents that lie
// exactly half way and exponents near a rounding step.
void TExponentTest::TenthsAgreeWithTheConvertedTexts_data()
{
    QTest::addColumn<int>("FirstTime");
    QTest::addColumn<int>("LastTime");
    QTest::addColumn<int>("TimeStep");
    QTest::newRow("short times, every tenth") << 1 << 60 << 1;
    QTest::newRow("datasheet hours") << 10 << 2000 << 50;
    QTest::newRow("odd times up to the maximum") << 7 << 2000 << 97;
}

void TExponentTest::TenthsAgreeWithTheConvertedTexts()
{
    QFETCH(int, FirstTime);
    QFETCH(int, LastTime);
    QFETCH(int, TimeStep);
    const auto Text = [](std::int64_t Tenths) { return ScaledToStr(1, Tenths) + " "; };
    for (std::int64_t Time = FirstTime; Time <= LastTime; Time += TimeStep) {
        for (std::int64_t Capacity = 0; Capacity <= 99999; Capacity += 1 + Capacity / 7) {
            const long double Current = CheckedDivide(Capacity / 10.0L, Time / 10.0L);
            const std::int64_t Expected = RoundAway(CheckedMultiply(Current, 10));
            QCOMPARE(CurrentTenths(Time, Capacity), Expected);
            if (Capacity == 0)
                continue;
            const TRatingTenths R{Time, Capacity, 200, 1200};
            if (R.C1 * R.T2 == R.C2 * R.T1)
                continue;
            QCOMPARE(ExponentOfTenths(R), Exponent(Text(R.T1), Text(R.C1), Text(R.T2), Text(R.C2)));
        }
    }
}

QTEST_GUILESS_MAIN(TExponentTest)
#include "tst_exponent.moc"
