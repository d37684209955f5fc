// The equation area as a user sees it: rendered into an image, then read back
// pixel by pixel for where the red values, the black words, the bar and the
// result stand.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Common/Calculator/Equation.h"
#include "Main/EquationDrawing.h"
#include "Main/Main.h"
#include "Platform/Failure.h"

using Voltmere::TFieldTexts;

namespace {

const QSize AreaSize(297, 49);
const QColor Face(0xef, 0xef, 0xef);
// Not black, so the leading words can be told from the fraction's.
const QColor WindowText(0x00, 0x00, 0x80);

// The window's own font: the widths below are the ones a user sees.
QFont EquationFont()
{
    return TMain::DesignFont();
}

enum class TInk { None, Red, Black, Other };

// Antialiased edges blend into the face; only pixels clearly of one colour
// count, so a run is judged by its solid strokes.
TInk InkOf(QRgb Pixel)
{
    const int R = qRed(Pixel), G = qGreen(Pixel), B = qBlue(Pixel);
    const int Distance = std::max({std::abs(R - Face.red()), std::abs(G - Face.green()), std::abs(B - Face.blue())});
    if (Distance < 40)
        return TInk::None;
    if (R - std::max(G, B) > 80)
        return TInk::Red;
    if (std::max({R, G, B}) - std::min({R, G, B}) < 30)
        return TInk::Black;
    return TInk::Other;
}

struct TRun {
    int From, To; // columns, To excluded
    TInk Ink;
};

int Width(const QFontMetrics& Metrics, const QString& Text)
{
    return Metrics.horizontalAdvance(Text);
}

// The runs a fraction line should show: black words, red values, from X on.
std::vector<TRun> LineRuns(const QFontMetrics& Metrics, int X, const QString& Left, const QString& Right)
{
    std::vector<TRun> Runs;
    for (const auto& [Text, Ink] : {std::pair{QStringLiteral(" log "), TInk::Black}, std::pair{Left, TInk::Red},
                                    std::pair{QStringLiteral(" - log "), TInk::Black}, std::pair{Right, TInk::Red}}) {
        const int W = Width(Metrics, Text);
        Runs.push_back({X, X + W, Ink});
        X += W;
    }
    return Runs;
}

// Every red or black column of the band lies in a run of its colour (a glyph
// may overhang its advance by a pixel), and every run shows its colour.
void CheckLine(const QImage& Image, int Top, int Height, int From, int To, const std::vector<TRun>& Runs)
{
    std::vector<TInk> Seen;
    for (int X = From; X < To; ++X) {
        bool Red = false, Black = false;
        for (int Y = Top; Y < Top + Height; ++Y) {
            const TInk Ink = InkOf(Image.pixel(X, Y));
            Red = Red || Ink == TInk::Red;
            Black = Black || Ink == TInk::Black;
        }
        for (const TInk Ink : {TInk::Red, TInk::Black}) {
            if (!(Ink == TInk::Red ? Red : Black))
                continue;
            const bool Expected = std::any_of(Runs.begin(), Runs.end(), [&](const TRun& Run) {
                return Run.Ink == Ink && X >= Run.From - 1 && X <= Run.To;
            });
            QVERIFY2(Expected, qPrintable(QStringLiteral("unexpected %1 ink in column %2 of the line at row %3")
                                              .arg(Ink == TInk::Red ? "red" : "black")
                                              .arg(X)
                                              .arg(Top)));
        }
    }
    for (const TRun& Run : Runs) {
        bool Shown = false;
        for (int X = Run.From; X < Run.To && !Shown; ++X)
            for (int Y = Top; Y < Top + Height && !Shown; ++Y)
                Shown = InkOf(Image.pixel(X, Y)) == Run.Ink;
        QVERIFY2(Shown, qPrintable(QStringLiteral("no %1 ink in columns %2..%3 of the line at row %4")
                                       .arg(Run.Ink == TInk::Red ? "red" : "black")
                                       .arg(Run.From)
                                       .arg(Run.To - 1)
                                       .arg(Top)));
    }
}

// A plain text drawn by itself, for comparing a region against.
QImage PlainText(const QFont& Font, int X, int Y, const QString& Text, const QColor& Colour)
{
    QImage Image(AreaSize, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Face);
    QPainter Canvas(&Image);
    Canvas.setFont(Font);
    Canvas.setPen(Colour);
    Canvas.drawText(X, Y + Canvas.fontMetrics().ascent(), Text);
    return Image;
}

bool SameRegion(const QImage& A, const QImage& B, const QRect& Region)
{
    for (int Y = Region.top(); Y <= Region.bottom(); ++Y)
        for (int X = Region.left(); X <= Region.right(); ++X)
            if (A.pixel(X, Y) != B.pixel(X, Y))
                return false;
    return true;
}

QImage Render(const TFieldTexts& Fields, qreal Ratio = 1)
{
    return RenderEquation(Voltmere::EquationTexts(Fields), EquationFont(), AreaSize, Ratio, Face, WindowText);
}

} // namespace

class TEquationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ShowsValuesInRed_data();
    void ShowsValuesInRed();
    void CentresShorterLine_data();
    void CentresShorterLine();
    void StaysCrispWhenScaled();
    void MarkedTextSkipsMarkersAndTail();
    void PaintWithoutCurrentFails_data();
    void PaintWithoutCurrentFails();
    void ReadableUnderThePalette_data();
    void ReadableUnderThePalette();
};

void TEquationTest::initTestCase()
{
    // The pixel checks measure whatever face is found, but the centring rows
    // are picked for the widths of the packaged one; a substitute would leave
    // them showing something else.
    QVERIFY(QFontInfo(EquationFont()).family().contains(QStringLiteral("Liberation Sans")));
}

void TEquationTest::ShowsValuesInRed_data()
{
    QTest::addColumn<QString>("T1");
    QTest::addColumn<QString>("C1");
    QTest::addColumn<QString>("T2");
    QTest::addColumn<QString>("C2");
    QTest::addColumn<QString>("Result");
    // What the user should read: the four values in order, and the suffix.
    QTest::addColumn<QString>("ShownT2");
    QTest::addColumn<QString>("ShownT1");
    QTest::addColumn<QString>("ShownI1");
    QTest::addColumn<QString>("ShownI2");
    QTest::addColumn<QString>("ShownR");

    QTest::newRow("all fields empty show placeholders") << "" << "" << "" << "" << "" //
                                                          << "t2" << "t1" << "I1" << "I2" << " =";
    QTest::newRow("worked example") << "5" << "100" << "20" << "120" << "1.15" //
                                    << "20" << "5" << "20" << "6" << " = 1.15";
    QTest::newRow("first time without its capacity shows I1") << "5" << "" << "" << "" << "" //
                                                                 << "t2" << "5" << "I1" << "I2" << " =";
    QTest::newRow("second time without its capacity shows I2") << "5" << "100" << "20" << "" << "" //
                                                                  << "20" << "5" << "20" << "I2" << " =";
    QTest::newRow("current with a decimal") << "3" << "100" << "20" << "120" << "1.32" //
                                            << "20" << "3" << "33.3" << "6" << " = 1.32";
    QTest::newRow("slash in the result is drawn as a character") << "5" << "100" << "20" << "120" << "1/15" //
                                                                    << "20" << "5" << "20" << "6" << " = 1/15";
    QTest::newRow("backslash in the result is drawn as a character") << "" << "" << "" << "" << "a\\b" //
                                                                        << "t2" << "t1" << "I1" << "I2" << " = a\\b";
}

void TEquationTest::ShowsValuesInRed()
{
    QFETCH(QString, T1);
    QFETCH(QString, C1);
    QFETCH(QString, T2);
    QFETCH(QString, C2);
    QFETCH(QString, Result);
    QFETCH(QString, ShownT2);
    QFETCH(QString, ShownT1);
    QFETCH(QString, ShownI1);
    QFETCH(QString, ShownI2);
    QFETCH(QString, ShownR);

    const QImage Image = Render({T1.toStdString(), C1.toStdString(), T2.toStdString(), C2.toStdString(),
                                 Result.toStdString()});
    QCOMPARE(Image.size(), AreaSize);

    const QFont Font = EquationFont();
    const QFontMetrics Metrics(Font, &Image);
    const int Height = Metrics.height();
    const int WidthN = Width(Metrics, " log " + ShownT2 + " - log " + ShownT1 + " ");
    const int WidthD = Width(Metrics, " log " + ShownI1 + " - log " + ShownI2 + " ");
    const int Bar = std::max(WidthN, WidthD);
    const int X0 = 8 + Width(Metrics, QStringLiteral("Peukert's exponent n = "));
    const int NumeratorAt = X0 + std::max(0, -((WidthN - WidthD) / 2));
    const int DenominatorAt = X0 + std::max(0, (WidthN - WidthD) / 2);

    // Leading words in the window-text colour, exactly as plain text.
    const QImage Words = PlainText(Font, 8, 19, QStringLiteral("Peukert's exponent n = "), WindowText);
    QVERIFY2(SameRegion(Image, Words, QRect(0, 19, X0, Height)), "the leading words differ from plain text");

    CheckLine(Image, 10, Height, X0, X0 + Bar, LineRuns(Metrics, NumeratorAt, ShownT2, ShownT1));
    CheckLine(Image, 30, Height, X0, X0 + Bar, LineRuns(Metrics, DenominatorAt, ShownI1, ShownI2));

    // The bar: exactly the measured width, one solid black row, nothing more.
    for (int X = X0 - 1; X <= X0 + Bar; ++X) {
        const bool OnBar = X >= X0 && X < X0 + Bar;
        QCOMPARE(Image.pixel(X, 26) == qRgb(0, 0, 0), OnBar);
        QVERIFY(Image.pixel(X, 25) != qRgb(0, 0, 0));
        QVERIFY(Image.pixel(X, 27) != qRgb(0, 0, 0));
    }

    // The suffix right after the bar, in black, every character as typed.
    const QImage Suffix = PlainText(Font, X0 + Bar, 19, ShownR, Qt::black);
    QVERIFY2(SameRegion(Image, Suffix, QRect(X0 + Bar, 19, AreaSize.width() - X0 - Bar, Height)),
             "the suffix differs from plain black text");
}

void TEquationTest::CentresShorterLine_data()
{
    QTest::addColumn<QString>("T1");
    QTest::addColumn<QString>("C1");
    QTest::addColumn<QString>("T2");
    QTest::addColumn<QString>("C2");
    QTest::addColumn<bool>("NumeratorWider");
    QTest::addColumn<bool>("OddDifference");

    // Currents that round to 0 make a short denominator; four-digit currents
    // over one-digit times a long one.
    QTest::newRow("numerator wider") << "1999.5" << "1" << "1999.5" << "1" << true << true;
    QTest::newRow("denominator wider") << "1" << "1999" << "2" << "1999" << false << false;
    // Half of an odd difference is cut toward zero, not rounded down.
    QTest::newRow("denominator wider by an odd width") << "1" << "1" << "1" << "10" << false << true;
}

void TEquationTest::CentresShorterLine()
{
    QFETCH(QString, T1);
    QFETCH(QString, C1);
    QFETCH(QString, T2);
    QFETCH(QString, C2);
    QFETCH(bool, NumeratorWider);
    QFETCH(bool, OddDifference);

    const TFieldTexts Fields{T1.toStdString(), C1.toStdString(), T2.toStdString(), C2.toStdString(), ""};
    const Voltmere::TEquationTexts Texts = Voltmere::EquationTexts(Fields);
    const QImage Image = Render(Fields);
    const QFontMetrics Metrics(EquationFont(), &Image);
    const int WidthN = Width(Metrics, QString::fromStdString(Texts.N));
    const int WidthD = Width(Metrics, QString::fromStdString(Texts.D));
    QCOMPARE(WidthN > WidthD, NumeratorWider);
    QCOMPARE((WidthN - WidthD) % 2 != 0, OddDifference);
    const int X0 = 8 + Width(Metrics, QStringLiteral("Peukert's exponent n = "));

    // Both lines open with the same " log", so their first inked columns
    // differ by exactly the shift of the shorter line.
    auto FirstInk = [&](int Top) {
        for (int X = X0; X < AreaSize.width(); ++X)
            for (int Y = Top; Y < Top + Metrics.height(); ++Y)
                if (InkOf(Image.pixel(X, Y)) != TInk::None)
                    return X;
        return -1;
    };
    const int Shift = FirstInk(NumeratorWider ? 30 : 10) - FirstInk(NumeratorWider ? 10 : 30);
    QCOMPARE(Shift, std::abs(WidthN - WidthD) / 2);

    int BarEnd = X0;
    while (Image.pixel(BarEnd, 26) == qRgb(0, 0, 0))
        ++BarEnd;
    QCOMPARE(BarEnd - X0, std::max(WidthN, WidthD));
}

void TEquationTest::StaysCrispWhenScaled()
{
    const TFieldTexts Worked{"5", "100", "20", "120", "1.15"};
    const QImage Image = Render(Worked, 2);
    QCOMPARE(Image.size(), AreaSize * 2);
    QCOMPARE(Image.deviceIndependentSize().toSize(), AreaSize);

    // The bar covers two device rows and not a blurred third.
    int First = 0;
    while (First < Image.width() && Image.pixel(First, 52) != qRgb(0, 0, 0))
        ++First;
    int Last = First;
    while (Last + 1 < Image.width() && Image.pixel(Last + 1, 52) == qRgb(0, 0, 0))
        ++Last;
    QVERIFY(First < Image.width());
    QVERIFY(Last - First > 100);
    QCOMPARE(First % 2, 0);
    QCOMPARE(Last % 2, 1);
    for (int X = First; X <= Last; ++X) {
        QCOMPARE(Image.pixel(X, 53), qRgb(0, 0, 0));
        QCOMPARE(InkOf(Image.pixel(X, 51)), TInk::None);
        QCOMPARE(InkOf(Image.pixel(X, 54)), TInk::None);
    }

    // Text drawn at the device's resolution has detail finer than a layout
    // pixel; an enlarged low-resolution drawing would be all 2 by 2 blocks.
    bool FinerThanLayout = false;
    for (int Y = 20; Y < 46 && !FinerThanLayout; Y += 2)
        for (int X = 0; X + 1 < Image.width() && !FinerThanLayout; X += 2)
            FinerThanLayout = Image.pixel(X, Y) != Image.pixel(X + 1, Y)
                           || Image.pixel(X, Y) != Image.pixel(X, Y + 1);
    QVERIFY(FinerThanLayout);
}

void TEquationTest::MarkedTextSkipsMarkersAndTail()
{
    const QFont Font = EquationFont();
    QImage Image(AreaSize, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Face);
    int Advance = 0;
    {
        QPainter Canvas(&Image);
        Canvas.setFont(Font);
        Canvas.setPen(Qt::black);
        Advance = DrawMarkedText(Canvas, 20, 5, "\\ab/12\\cd/\u00b0C\\ tail");
    }
    const QFontMetrics Metrics(Font, &Image);
    // Only what stands before the last marker counts, markers excluded; the
    // degree sign is one character, not two bytes of something.
    QCOMPARE(Advance, Width(Metrics, "ab") + Width(Metrics, "12") + Width(Metrics, "cd")
                          + Width(Metrics, QStringLiteral("\u00b0C")));
    const int At12 = 20 + Width(Metrics, "ab");
    const int AtCd = At12 + Width(Metrics, "12");
    const int AtC = AtCd + Width(Metrics, "cd");
    CheckLine(Image, 5, Metrics.height(), 0, AreaSize.width(),
              {{20, At12, TInk::Black}, {At12, AtCd, TInk::Red}, {AtCd, AtC, TInk::Black}, {AtC, 20 + Advance, TInk::Red}});
}

void TEquationTest::PaintWithoutCurrentFails_data()
{
    QTest::addColumn<QString>("T1");
    QTest::addColumn<QString>("C1");

    QTest::newRow("capacity still being typed") << "5" << "10x";
    QTest::newRow("time still being typed") << "5x" << "100";
    QTest::newRow("zero time") << "0" << "100";
    QTest::newRow("zero time and zero capacity") << "0" << "0";
    QTest::newRow("current beyond 64 bits") << "0.000000000001" << "1e300";
}

// The window paints nothing when the texts cannot be built; the failure must
// come from building them, before any drawing starts.
void TEquationTest::PaintWithoutCurrentFails()
{
    QFETCH(QString, T1);
    QFETCH(QString, C1);
    QVERIFY_THROWS_EXCEPTION(Voltmere::TFailure,
                             Voltmere::EquationTexts({T1.toStdString(), C1.toStdString(), "20", "120", ""}));
}

void TEquationTest::ReadableUnderThePalette_data()
{
    QTest::addColumn<QColor>("PaletteFace");
    QTest::addColumn<QColor>("PaletteText");
    QTest::addColumn<bool>("Dark");

    QTest::newRow("default light face keeps black ink and pure red") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black)
                                                                    << false;
    QTest::newRow("white face") << QColor(Qt::white) << QColor(Qt::black) << false;
    QTest::newRow("Breeze Dark") << QColor(0x31, 0x36, 0x3b) << QColor(0xfc, 0xfc, 0xfc) << true;
    QTest::newRow("Adwaita dark") << QColor(0x35, 0x35, 0x35) << QColor(0xee, 0xee, 0xee) << true;
    QTest::newRow("Windows dark") << QColor(0x20, 0x20, 0x20) << QColor(Qt::white) << true;
    QTest::newRow("black face, pure red already reads") << QColor(Qt::black) << QColor(Qt::white) << true;
}

// Under a dark theme the words, the bar and the result take the palette's
// light text colour and the values a red that still reads; under a light one
// the equation looks as it always has.
void TEquationTest::ReadableUnderThePalette()
{
    QFETCH(QColor, PaletteFace);
    QFETCH(QColor, PaletteText);
    QFETCH(bool, Dark);

    QPalette Palette;
    Palette.setColor(QPalette::Window, PaletteFace);
    Palette.setColor(QPalette::WindowText, PaletteText);
    const TEquationColours Colours = EquationColours(Palette);
    if (!Dark) {
        QCOMPARE(Colours.Ink, QColor(Qt::black));
        QCOMPARE(Colours.Value, QColor(Qt::red));
    }
    const qreal Readable = 4.5;
    // The values stay clearly red; on a dark face their colour reads.
    QVERIFY2(Colours.Value.red() - std::max(Colours.Value.green(), Colours.Value.blue()) > 80,
             qPrintable(Colours.Value.name()));
    if (Dark)
        QVERIFY2(ContrastRatio(Colours.Value, PaletteFace) >= Readable, qPrintable(Colours.Value.name()));

    const Voltmere::TEquationTexts Texts = Voltmere::EquationTexts({"5", "100", "20", "120", "1.15"});
    const QImage Image = RenderEquation(Texts, EquationFont(), AreaSize, 1, Colours);
    const QFontMetrics Metrics(EquationFont(), &Image);
    const int Height = Metrics.height();
    const int WidthN = Width(Metrics, QString::fromStdString(Texts.N));
    const int WidthD = Width(Metrics, QString::fromStdString(Texts.D));
    const int Bar = std::max(WidthN, WidthD);
    const int X0 = 8 + Width(Metrics, QString::fromStdString(Texts.P));

    // The most strongly inked pixel of a region: the solid stroke of a glyph.
    auto Strongest = [&](const QRect& Region) {
        QColor Best = PaletteFace;
        for (int Y = Region.top(); Y <= Region.bottom(); ++Y)
            for (int X = Region.left(); X <= Region.right(); ++X)
                if (const QColor Pixel(Image.pixel(X, Y));
                    ContrastRatio(Pixel, PaletteFace) > ContrastRatio(Best, PaletteFace))
                    Best = Pixel;
        return Best;
    };
    auto CheckWords = [&](const QRect& Region, const char* What) {
        const qreal Contrast = ContrastRatio(Strongest(Region), PaletteFace);
        QVERIFY2(Contrast >= Readable, qPrintable(QStringLiteral("%1: contrast %2").arg(What).arg(Contrast)));
    };

    CheckWords(QRect(8, 19, X0 - 8, Height), "leading words");
    std::vector<TRun> Runs = LineRuns(Metrics, X0 + std::max(0, -((WidthN - WidthD) / 2)), "20", "5");
    const std::vector<TRun> Lower = LineRuns(Metrics, X0 + std::max(0, (WidthN - WidthD) / 2), "20", "6");
    for (std::size_t I = 0; I < Runs.size() + Lower.size(); ++I) {
        const TRun& Run = I < Runs.size() ? Runs[I] : Lower[I - Runs.size()];
        const QRect Region(Run.From, I < Runs.size() ? 10 : 30, Run.To - Run.From, Height);
        if (Run.Ink == TInk::Black) {
            CheckWords(Region, "fraction words");
            continue;
        }
        // The values are drawn in their colour; antialiasing leaves the thin
        // strokes of small digits somewhat short of it.
        const QColor Value = Strongest(Region);
        QVERIFY2(Value.red() - std::max(Value.green(), Value.blue()) > 80, qPrintable(Value.name()));
        auto Distance = [&](const QColor& C) {
            return std::max({std::abs(C.red() - PaletteFace.red()), std::abs(C.green() - PaletteFace.green()),
                             std::abs(C.blue() - PaletteFace.blue())});
        };
        QVERIFY2(Distance(Value) >= 0.75 * Distance(Colours.Value),
                 qPrintable(QStringLiteral("value drawn as %1 on %2, its colour %3")
                                .arg(Value.name(), PaletteFace.name(), Colours.Value.name())));
    }
    for (int X = X0; X < X0 + Bar; ++X)
        QVERIFY2(ContrastRatio(QColor(Image.pixel(X, 26)), PaletteFace) >= Readable, qPrintable(QString::number(X)));
    CheckWords(QRect(X0 + Bar, 19, AreaSize.width() - X0 - Bar, Height), "result");
}

QTEST_MAIN(TEquationTest)
#include "tst_equation.moc"
