// The exponent the short way, in double precision, against the extended
// chain whose digits it must give: on the rows closest to a rounding step
// that a search found (tests/core/boundary-rows.csv, made by
// bench/hard-rows.py search, each with its exponent worked out to 50 digits
// by Python's decimal module), on exponents of exactly a half hundredth,
// and on the rows it must leave to the chain. And the logarithm of a ratio
// it rests on, against long double's log1p, within the bound the certainty
// test assumes.

#include <QtTest>

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/ExponentInDouble.h"
#include "Platform/Failure.h"

#include <cmath>
#include <vector>

using namespace Voltmere;

Q_DECLARE_METATYPE(Voltmere::TRatingTenths)

namespace {

QString Describe(const TRatingTenths& R)
{
    return QString("t1 %1, C1 %2, t2 %3, C2 %4 (tenths)").arg(R.T1).arg(R.C1).arg(R.T2).arg(R.C2);
}

// The extended chain on its own: the digits every way must give.
std::int64_t ChainHundredths(const TRatingTenths& R)
{
    return HundredthsOfStored(ExponentOfTenths(R));
}

// log10 (P / Q) in long double, 2^11 times finer than the bound under test:
// near P = Q through log1pl of (P - Q) / Q (the difference of two whole
// numbers below 2^31 is exact), which keeps the few digits the cancellation
// would lose; farther off through logl of the quotient (log1pl's argument
// would then sit next to -1, where it amplifies its own rounding).
long double ReferenceLog10(std::int64_t P, std::int64_t Q)
{
    const long double Ratio = static_cast<long double>(P) / static_cast<long double>(Q);
    const long double Ln = Ratio > 0.5L && Ratio < 2
                             ? log1pl(static_cast<long double>(P - Q) / static_cast<long double>(Q))
                             : logl(Ratio);
    return Ln / 2.302585092994045684017991454684364208L;
}

} // namespace

class TExponentInDoubleTest : public QObject {
    Q_OBJECT

private slots:
    void AgreesWithTheChainNearRoundingSteps_data();
    void AgreesWithTheChainNearRoundingSteps();
    void LeavesExactHalvesToTheChain_data();
    void LeavesExactHalvesToTheChain();
    void LeavesWhatItCannotVouchFor_data();
    void LeavesWhatItCannotVouchFor();
    void ManyRowsAtOnceAsOneByOne();
    void Log10OfRatioWithinItsBound_data();
    void Log10OfRatioWithinItsBound();
};

void TExponentInDoubleTest::AgreesWithTheChainNearRoundingSteps_data()
{
    QTest::addColumn<TRatingTenths>("Rating");
    QTest::addColumn<qint64>("Exact");
    QTest::addColumn<double>("Distance");
    QFile File(VOLTMERE_BOUNDARY_ROWS);
    QVERIFY2(File.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(File.fileName()));
    int Rows = 0;
    while (!File.atEnd()) {
        const QString Line = QString::fromUtf8(File.readLine()).trimmed();
        if (Line.isEmpty() || Line.startsWith('#'))
            continue;
        const QStringList Fields = Line.split(',');
        QCOMPARE(Fields.size(), 6);
        const TRatingTenths R{Fields[0].toLongLong(), Fields[1].toLongLong(), Fields[2].toLongLong(),
                              Fields[3].toLongLong()};
        QTest::newRow(qPrintable(Describe(R) + ", 100 n - (k + 0.5) = " + Fields[5]))
            << R << Fields[4].toLongLong() << Fields[5].toDouble();
        ++Rows;
    }
    QVERIFY(Rows >= 100);
}

void TExponentInDoubleTest::AgreesWithTheChainNearRoundingSteps()
{
    QFETCH(TRatingTenths, Rating);
    QFETCH(qint64, Exact);
    QFETCH(double, Distance);
    const std::int64_t Chain = ChainHundredths(Rating);
    // Where the exponent lies farther from the step than the chain's own
    // error (its double store alone moves 100 n by 2^-53 of it), the chain
    // rounds the exact value.
    if (std::fabs(Distance) > 1e-13)
        QCOMPARE(Chain, Exact);
    QCOMPARE(ExponentHundredthsOfTenths(Rating), Chain);
    std::int64_t Short = -1;
    if (TryExponentHundredthsInDouble(Rating, Short))
        QCOMPARE(Short, Chain);
}

void TExponentInDoubleTest::LeavesExactHalvesToTheChain_data()
{
    QTest::addColumn<TRatingTenths>("Rating");
    // t2 / t1 = r^a and I1 / I2 = r^b with 200 a / b odd: n = a / b lies on
    // a half hundredth exactly.
    QTest::newRow("n = 9/8: 0.1 h 25.6 Ah, 51.2 h 51.2 Ah") << TRatingTenths{1, 256, 512, 512};
    QTest::newRow("n = 7/8: 0.1 h 20 Ah, 12.8 h 10 Ah") << TRatingTenths{1, 200, 128, 100};
    QTest::newRow("n = 5/8: 1 h 256 Ah, 32 h 32 Ah") << TRatingTenths{10, 2560, 320, 320};
    QTest::newRow("n = 1/8: 1 h 128 Ah, 2 h 1 Ah") << TRatingTenths{10, 1280, 20, 10};
    QTest::newRow("n = -3/8: 0.1 h 0.1 Ah, 0.8 h 204.8 Ah") << TRatingTenths{1, 1, 8, 2048};
    QTest::newRow("n = 3/8 in powers of three: 0.1 h 243 Ah, 2.7 h 1 Ah") << TRatingTenths{1, 2430, 27, 10};
}

void TExponentInDoubleTest::LeavesExactHalvesToTheChain()
{
    QFETCH(TRatingTenths, Rating);
    std::int64_t Short = 0;
    QVERIFY2(!TryExponentHundredthsInDouble(Rating, Short), qPrintable(QString::number(Short)));
    QCOMPARE(ExponentHundredthsOfTenths(Rating), ChainHundredths(Rating));
}

void TExponentInDoubleTest::LeavesWhatItCannotVouchFor_data()
{
    QTest::addColumn<TRatingTenths>("Rating");
    QTest::addColumn<QString>("Failure");
    QTest::newRow("equal currents") << TRatingTenths{50, 1000, 100, 2000} << QString::fromUtf8(MsgZeroDivide.data(), MsgZeroDivide.size());
    QTest::newRow("equal currents and times") << TRatingTenths{50, 1000, 50, 1000} << QString::fromUtf8(MsgInvalidOp.data(), MsgInvalidOp.size());
    QTest::newRow("a capacity of zero") << TRatingTenths{50, 0, 200, 1200} << QString::fromUtf8(MsgZeroDivide.data(), MsgZeroDivide.size());
    QTest::newRow("a time of zero") << TRatingTenths{0, 1000, 200, 1200} << QString::fromUtf8(MsgZeroDivide.data(), MsgZeroDivide.size());
    QTest::newRow("a time beyond 200 h") << TRatingTenths{50, 1000, 2001, 1200} << QString();
    QTest::newRow("a capacity beyond 9999.9 Ah") << TRatingTenths{50, 100000, 200, 1200} << QString();
    // C1 t2 and C2 t1 one apart: 100 n near -7e9, where the chain's own
    // error in D makes the margin far wider than a hundredth.
    QTest::newRow("currents as close as they come") << TRatingTenths{1999, 99952, 1000, 50001} << QString();
}

void TExponentInDoubleTest::LeavesWhatItCannotVouchFor()
{
    QFETCH(TRatingTenths, Rating);
    QFETCH(QString, Failure);
    std::int64_t Short = 0;
    QVERIFY(!TryExponentHundredthsInDouble(Rating, Short));
    QString Got;
    std::int64_t Hundredths = 0;
    try {
        Hundredths = ExponentHundredthsOfTenths(Rating);
    } catch (const TFailure& F) {
        Got = F.what();
    }
    QCOMPARE(Got, Failure);
    if (Failure.isEmpty())
        QCOMPARE(Hundredths, ChainHundredths(Rating));
}

void TExponentInDoubleTest::ManyRowsAtOnceAsOneByOne()
{
    // More rows than one pass of the loop, with every kind among them.
    std::vector<TRatingTenths> Rows;
    for (std::int64_t I = 0; I < 300; ++I) {
        Rows.push_back({1 + I * 37 % 2000, 1 + I * 7919 % 99999, 1 + I * 1031 % 2000, 1 + I * 104729 % 99999});
        if (I % 17 == 0)
            Rows.push_back({50, 1000, 100, 2000}); // equal currents
        if (I % 23 == 0)
            Rows.push_back({50, 0, 200, 1200}); // a capacity of zero
        if (I % 29 == 0)
            Rows.push_back({1, 256, 512, 512}); // exactly a half
    }
    std::vector<std::int64_t> Hundredths(Rows.size(), -7);
    std::unique_ptr<bool[]> Certain(new bool[Rows.size()]);
    ExponentHundredthsInDouble(Rows.data(), Rows.size(), Hundredths.data(), Certain.get());
    std::size_t Settled = 0;
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        std::int64_t One = -7;
        const bool OneCertain = TryExponentHundredthsInDouble(Rows[I], One);
        QCOMPARE(Certain[I], OneCertain);
        QCOMPARE(Hundredths[I], One);
        if (Certain[I]) {
            QCOMPARE(Hundredths[I], ChainHundredths(Rows[I]));
            ++Settled;
        }
    }
    QVERIFY(Settled >= 290);
}

void TExponentInDoubleTest::Log10OfRatioWithinItsBound_data()
{
    QTest::addColumn<qint64>("P");
    QTest::addColumn<qint64>("Q");
    QTest::addColumn<qint64>("Step");
    // Each row is a sweep of 2000 ratios: P + i Step against Q.
    QTest::newRow("ratios next to 1, small") << qint64(1000) << qint64(1001) << qint64(1);
    QTest::newRow("ratios next to 1, large") << qint64(199990000) << qint64(199990001) << qint64(1);
    QTest::newRow("across 1") << qint64(99999000) << qint64(100000000) << qint64(1);
    QTest::newRow("across sqrt2, where the power of two changes") << qint64(141420356) << qint64(100000000)
                                                                    << qint64(1);
    QTest::newRow("across 1/sqrt2") << qint64(70709678) << qint64(100000000) << qint64(1);
    QTest::newRow("ratios of datasheets") << qint64(1000000) << qint64(1234567) << qint64(731);
    QTest::newRow("up to the largest ratio") << qint64(199998000 - 2000 * 99999) << qint64(1) << qint64(99999);
    QTest::newRow("down to the smallest") << qint64(1) << qint64(199998000) << qint64(0);
}

void TExponentInDoubleTest::Log10OfRatioWithinItsBound()
{
    QFETCH(qint64, P);
    QFETCH(qint64, Q);
    QFETCH(qint64, Step);
    double Worst = 0;
    for (std::int64_t I = 0; I < 2000; ++I) {
        const std::int64_t Numerator = P + I * Step;
        if (Numerator < 1 || Numerator == Q)
            continue;
        const long double Reference = ReferenceLog10(Numerator, Q);
        const double Got = Log10OfRatio(static_cast<double>(Numerator), static_cast<double>(Q));
        const auto Relative = static_cast<double>(std::fabs((Got - Reference) / Reference));
        Worst = std::max(Worst, Relative);
    }
    QVERIFY2(Worst <= Log10OfRatioError,
             qPrintable(QString("worst relative error %1 units of 2^-53").arg(Worst / 0x1p-53)));
}

QTEST_GUILESS_MAIN(TExponentInDoubleTest)
#include "tst_exponentindouble.moc"
