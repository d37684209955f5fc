// Contrast ratios of text colours, and the problem red chosen from the
// background it stands on. Ratios worked by hand from the sRGB luminance
// formula (and the well-known pairs: black on white 21:1, #777 on white
// just under 4.5:1).

#include <QtTest>

#include "Common/Plots/Contrast.h"

using namespace Voltmere;

// Lets TColour serve as a test data column; the macro has to stand at global scope, hence the
// qualified name.
Q_DECLARE_METATYPE(Voltmere::TColour)

namespace {

TColour Hex(unsigned Rgb)
{
    // Shifts bind tighter than &, so each byte is moved down before it is masked: 0xD02020 gives
    // {208, 32, 32}. Bits above the lowest 24 are dropped.
    return {int(Rgb >> 16 & 0xFF), int(Rgb >> 8 & 0xFF), int(Rgb & 0xFF)};
}

} // namespace

// Qt Test pairs each slot with the one named after it plus _data and runs it once per row. A
// QFETCH variable must match its column in both name and type.
class TContrastTest : public QObject {
    Q_OBJECT

private slots:
    void Ratio_data()
    {
        QTest::addColumn<TColour>("A");
        QTest::addColumn<TColour>("B");
        QTest::addColumn<double>("Ratio");
        // Black has luminance 0 and white 1, so (1 + 0.05) / (0 + 0.05) = 21.
        QTest::newRow("black on white") << Hex(0x000000) << Hex(0xFFFFFF) << 21.0;
        QTest::newRow("the same colour") << Hex(0x2A2E32) << Hex(0x2A2E32) << 1.0;
        // L(#777777) = 0.18447: 1.05 / 0.23447.
        QTest::newRow("#777 on white, just short") << Hex(0x777777) << Hex(0xFFFFFF) << 4.478;
        // L(#D02020) = 0.14547, L(#2A2E32) = 0.02677: 0.19547 / 0.07677.
        QTest::newRow("the old problem red on a dark face") << Hex(0xD02020) << Hex(0x2A2E32) << 2.546;
        // L(#EFEFEF) = 0.86316: 0.91316 / 0.19547.
        QTest::newRow("the problem red on the light face") << Hex(0xD02020) << Hex(0xEFEFEF) << 4.671;
    }
    void Ratio()
    {
        QFETCH(TColour, A);
        QFETCH(TColour, B);
        QFETCH(double, Ratio);
        // The expected ratios are rounded to three decimals, so an exact comparison would fail; a
        // miss prints the ratio computed.
        QVERIFY2(std::fabs(ContrastRatio(A, B) - Ratio) < 0.002, qPrintable(QString::number(ContrastRatio(A, B))));
        QCOMPARE(ContrastRatio(B, A), ContrastRatio(A, B));
    }

    void RedReadsOnItsBackground_data()
    {
        QTest::addColumn<TColour>("Background");
        QTest::addColumn<bool>("Unchanged");
        QTest::newRow("white") << Hex(0xFFFFFF) << true;
        QTest::newRow("the light face") << Hex(0xEFEFEF) << true;
        QTest::newRow("a dark face") << Hex(0x2A2E32) << false;
        // L(#D02020) = 0.14547 gives 0.19547 / 0.05 = 3.91 on black, against 1.05 / 0.19547 = 5.37
        // on white, where the red stays.
        QTest::newRow("black") << Hex(0x000000) << false;
        QTest::newRow("a mid grey") << Hex(0x808080) << false;
    }
    void RedReadsOnItsBackground()
    {
        QFETCH(TColour, Background);
        QFETCH(bool, Unchanged);
        const TColour Red = ReadableRed(Background);
        QVERIFY(ContrastRatio(Red, Background) >= ReadableContrast);
        // Still a red: its red channel leads.
        QVERIFY(Red.R > Red.G && Red.R > Red.B);
        // Checked both ways: a red altered where #D02020 is expected to stand fails, as does one
        // left alone where it should change.
        QCOMPARE(Red.R == 0xD0 && Red.G == 0x20 && Red.B == 0x20, Unchanged);
    }

    // No row lies between #2A2E32 and #EFEFEF, so the point where dark turns to light is not
    // pinned here.
    void DarkOrLight_data()
    {
        QTest::addColumn<TColour>("Background");
        QTest::addColumn<bool>("Dark");
        QTest::newRow("white") << Hex(0xFFFFFF) << false;
        QTest::newRow("the light face") << Hex(0xEFEFEF) << false;
        QTest::newRow("a dark face") << Hex(0x2A2E32) << true;
        QTest::newRow("black") << Hex(0x000000) << true;
    }
    void DarkOrLight()
    {
        QFETCH(TColour, Background);
        QFETCH(bool, Dark);
        QCOMPARE(IsDark(Background), Dark);
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TContrastTest)
#include "tst_contrast.moc"
