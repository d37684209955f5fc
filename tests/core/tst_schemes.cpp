// The window's light and dark schemes, the greyed example values' colour,
// a GTK desktop's wish for dark colours, and the plots' series colours and
// marks. Ratios worked from the sRGB luminance formula: L(#808080) =
// 0.21586, L(#737373) = 0.17144, L(#8D8F90) = 0.27321, L(#1E2124) =
// 0.01491, L(#868686) = 0.23840, L(#989898) = 0.31399, L(#2D2D2D) =
// 0.02624, L(#0072B2) = 0.15249.

#include <QtTest>

#include <cmath>
#include <string>

#include "Common/Plots/Schemes.h"

using namespace Voltmere;

// QtTest keeps each table cell as a QVariant, so TColour must be a known metatype before addColumn
// or QFETCH can carry it. Fixed tables of inputs and expected results then go through the scheme
// functions, and the contrast rules are checked on what comes back. Colours are compared by their
// hex names, which makes a failed comparison print something a reader can look up.
Q_DECLARE_METATYPE(Voltmere::TColour)

namespace {

TColour Hex(unsigned Rgb)
{
    // Shifts bind tighter than the mask, so each channel is moved down first and then cut to 8
    // bits: 0x1E2124 gives 30, 33, 36.
    return {int(Rgb >> 16 & 0xFF), int(Rgb >> 8 & 0xFF), int(Rgb & 0xFF)};
}

QString Named(TColour C)
{
    // Width 2 with a zero fill keeps every name at six digits, so a channel of 5 becomes 05 and
    // different colours cannot share a name.
    return QStringLiteral("#%1%2%3")
        .arg(C.R, 2, 16, QLatin1Char('0'))
        .arg(C.G, 2, 16, QLatin1Char('0'))
        .arg(C.B, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The HSV hue in degrees, worked the textbook way.
double Hue(TColour C)
{
    // Dividing by 255.0 forces floating point; whole-number division would leave nearly every
    // channel at 0.
    const double R = C.R / 255.0, G = C.G / 255.0, B = C.B / 255.0;
    const double Max = std::max({R, G, B}), Min = std::min({R, G, B}), Span = Max - Min;
    // A grey has no hue and would divide by zero below; it counts as 0, so two neutral greys are
    // at distance 0.
    if (Span == 0)
        return 0;
    // Max is a copy of one of the three channels, so the exact comparisons are sound. For #0072B2
    // blue is largest: (0 - 114) / 178 + 4 = 3.360, which is 201.6 degrees.
    double H = Max == R ? std::fmod((G - B) / Span, 6.0) : Max == G ? (B - R) / Span + 2 : (R - G) / Span + 4;
    H *= 60;
    // Only a colour with red largest and more blue than green comes out negative; it is moved
    // round to just below 360.
    return H < 0 ? H + 360 : H;
}

// Takes the shorter way round the circle, for hues from 0 up to 360: 350 and 10 differ by 340
// directly but are 20 apart.
double HueDistance(double A, double B)
{
    const double D = std::fabs(A - B);
    return std::min(D, 360 - D);
}

} // namespace

// QtTest runs the private slots in order and pairs a test with its table by the _data suffix, so
// the two must be renamed together.
class TSchemesTest : public QObject {
    Q_OBJECT

private slots:
    void Placeholder_data()
    {
        QTest::addColumn<TColour>("Text");
        QTest::addColumn<TColour>("Base");
        QTest::addColumn<TColour>("Expected");
        QTest::addColumn<double>("Ratio");
        // Halfway #808080 gives 1.05 / 0.26586 = 3.949, short; two
        // twentieths back towards black, 128 - 12.8 = 115: #737373,
        // 1.05 / 0.22144 = 4.742.
        QTest::newRow("black on white") << Hex(0x000000) << Hex(0xFFFFFF) << Hex(0x737373) << 4.742;
        // A KDE dark scheme's text and field: halfway (252 + 30) / 2 = 141,
        // (252 + 33) / 2 = 142.5 rounded away to 143, 144, already reads:
        // 0.32321 / 0.06491 = 4.979.
        QTest::newRow("KDE dark") << Hex(0xFCFCFC) << Hex(0x1E2124) << Hex(0x8D8F90) << 4.979;
        // Halfway #868686 reads 0.28840 / 0.07624 = 3.783; four twentieths
        // back towards the text, 134 + 89 * 0.2 = 151.8: #989898,
        // 0.36399 / 0.07624 = 4.774.
        QTest::newRow("qt6ct dark grey") << Hex(0xDFDFDF) << Hex(0x2D2D2D) << Hex(0x989898) << 4.774;
    }
    void Placeholder()
    {
        QFETCH(TColour, Text);
        QFETCH(TColour, Base);
        QFETCH(TColour, Expected);
        QFETCH(double, Ratio);
        const TColour Got = PlaceholderColour(Text, Base);
        QCOMPARE(Named(Got), Named(Expected));
        // The table's ratios are rounded to three decimals, hence the tolerance. With the colour
        // already matched, this checks ContrastRatio itself.
        QVERIFY2(std::fabs(ContrastRatio(Got, Base) - Ratio) < 0.002,
                 qPrintable(QString::number(ContrastRatio(Got, Base))));
        QVERIFY(ContrastRatio(Got, Base) >= ReadableContrast);
        // Fainter than the typed text.
        QVERIFY(ContrastRatio(Got, Base) < ContrastRatio(Text, Base));
    }

    void SchemesRead_data()
    {
        QTest::addColumn<bool>("DarkOne");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void SchemesRead()
    {
        QFETCH(bool, DarkOne);
        const TScheme& S = DarkOne ? DarkScheme() : LightScheme();
        QCOMPARE(IsDark(S.Window), DarkOne);
        QCOMPARE(IsDark(S.Base), DarkOne);
        // Each pair carries its own minimum, because words need more contrast than a frame or a
        // filled shape.
        const struct {
            const char* Name;
            TColour Ink, Face;
            double Least;
        } Pairs[] = {
            {"window text", S.WindowText, S.Window, ReadableContrast},
            {"text", S.Text, S.Base, ReadableContrast},
            {"text on alternate rows", S.Text, S.AlternateBase, ReadableContrast},
            {"placeholder", S.PlaceholderText, S.Base, ReadableContrast},
            {"button", S.ButtonText, S.Button, ReadableContrast},
            {"selection", S.HighlightedText, S.Highlight, ReadableContrast},
            {"link", S.Link, S.Base, ReadableContrast},
            {"visited link", S.LinkVisited, S.Base, ReadableContrast},
            {"tool tip", S.ToolTipText, S.ToolTipBase, ReadableContrast},
            // The check and radio marks are drawn in the text colour on the
            // field's; the focus frame and selection in the highlight.
            {"marks", S.Text, S.Base, ReadableContrast},
            {"highlight on a field", S.Highlight, S.Base, GraphicContrast},
        };
        // QVERIFY2 leaves the function at the first failure, so the message names the pair and its
        // ratio.
        for (const auto& Pair : Pairs)
            QVERIFY2(ContrastRatio(Pair.Ink, Pair.Face) >= Pair.Least,
                     qPrintable(QStringLiteral("%1: %2 on %3 is %4")
                                    .arg(QLatin1String(Pair.Name), Named(Pair.Ink), Named(Pair.Face))
                                    .arg(ContrastRatio(Pair.Ink, Pair.Face))));
    }

    void Gtk_data()
    {
        QTest::addColumn<QString>("Variable");
        QTest::addColumn<QString>("Ini");
        QTest::addColumn<bool>("Dark");
        QTest::newRow("nothing said") << "" << "" << false;
        QTest::newRow("GTK_THEME dark variant") << "Adwaita:dark" << "" << true;
        QTest::newRow("GTK_THEME light") << "Adwaita" << "" << false;
        QTest::newRow("prefer dark 1")
            << "" << "[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=1\n" << true;
        // One row covers carriage returns, a leading space, spaces round the equals sign and the
        // word true in place of 1.
        QTest::newRow("prefer dark true, spaced") << "" << "[Settings]\r\n gtk-application-prefer-dark-theme = true\r\n"
                                                  << true;
        QTest::newRow("prefer dark 0") << "" << "[Settings]\ngtk-application-prefer-dark-theme=0\n" << false;
        QTest::newRow("commented out") << "" << "[Settings]\n# gtk-application-prefer-dark-theme=1\n" << false;
        QTest::newRow("a dark theme by name") << "" << "[Settings]\ngtk-theme-name=Adwaita-dark\n" << true;
        // Also has no section header and no final newline, so neither may be required.
        QTest::newRow("the last setting counts")
            << "" << "gtk-application-prefer-dark-theme=1\ngtk-application-prefer-dark-theme=0" << false;
    }
    void Gtk()
    {
        QFETCH(QString, Variable);
        QFETCH(QString, Ini);
        QFETCH(bool, Dark);
        QCOMPARE(GtkPrefersDark(Variable.toStdString(), Ini.toStdString()), Dark);
    }

    // Each hue: a shade that stands out on each scheme's field, the same
    // hue on both, and no two series alike.
    void SeriesColours()
    {
        // A hue missing from this list is not checked by this test.
        const THue Hues[] = {THue::Blue,    THue::Orange,     THue::BluishGreen, THue::ReddishPurple,
                             THue::SkyBlue, THue::Vermillion, THue::Yellow,      THue::Grey};
        for (const TColour Face : {LightScheme().Base, DarkScheme().Base}) {
            for (const THue A : Hues) {
                // Blue's 3.119 on the dark field would miss ReadableContrast, which lies above
                // 3.949, so series are held to the graphic minimum.
                QVERIFY(ContrastRatio(SeriesColour(A, Face), Face) >= GraphicContrast);
                for (const THue B : Hues)
                    if (A != B)
                        QVERIFY(Named(SeriesColour(A, Face)) != Named(SeriesColour(B, Face)));
            }
        }
        // Shades may differ between the fields, but a series must stay recognisable when the
        // scheme changes; 4 degrees leaves room for channels rounded to whole numbers.
        for (const THue A : Hues) {
            const TColour OnLight = SeriesColour(A, LightScheme().Base);
            const TColour OnDark = SeriesColour(A, DarkScheme().Base);
            QVERIFY2(HueDistance(Hue(OnLight), Hue(OnDark)) < 4,
                     qPrintable(Named(OnLight) + QLatin1Char(' ') + Named(OnDark)));
        }
        // Okabe and Ito's blue, #0072B2, reads as it is on both fields:
        // 1.05 / 0.20249 = 5.185 on white, 0.20249 / 0.06491 = 3.119 on the
        // dark field.
        QCOMPARE(Named(SeriesColour(THue::Blue, LightScheme().Base)), QStringLiteral("#0072B2"));
        QCOMPARE(Named(SeriesColour(THue::Blue, DarkScheme().Base)), QStringLiteral("#0072B2"));
    }

    void LogColours()
    {
        const TColour Face = LightScheme().Base;
        const QString EndRed = Named(SeriesColour(THue::Vermillion, Face));
        // Each colour is compared with those before it, 15 pairs in all, and with the vermillion,
        // which no log may share.
        for (std::size_t I = 0; I < 6; ++I) {
            QVERIFY(Named(LogColour(I, Face)) != EndRed);
            for (std::size_t J = 0; J < I; ++J)
                QVERIFY(Named(LogColour(I, Face)) != Named(LogColour(J, Face)));
        }
        // The seventh log starts the colours again, so a longer set needs both this index and the
        // loop bound changed.
        QCOMPARE(Named(LogColour(6, Face)), Named(LogColour(0, Face)));
    }

    void Markers_data()
    {
        QTest::addColumn<int>("Count");
        QTest::addColumn<double>("Diameter");
        QTest::newRow("two ratings") << 2 << 9.0;
        // 25 is the last count with the largest mark and 26 the first with the next size, which
        // fixes that boundary exactly.
        QTest::newRow("a datasheet's 25") << 25 << 9.0;
        QTest::newRow("26") << 26 << 7.0;
        QTest::newRow("100") << 100 << 7.0;
        // The change from 7 to 5 is only known to fall after 100 and by 250.
        QTest::newRow("250") << 250 << 5.0;
        QTest::newRow("the 500 drawn of 10,000") << 500 << 3.5;
    }
    void Markers()
    {
        QFETCH(int, Count);
        QFETCH(double, Diameter);
        // QCOMPARE on doubles allows a tiny relative difference.
        QCOMPARE(MarkerDiameter(static_cast<std::size_t>(Count)), Diameter);
    }
};

// Starts a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TSchemesTest)
#include "tst_schemes.moc"
