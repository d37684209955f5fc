#include "Main/EquationDrawing.h"
#include "Main/Colours.h"
#include "Main/FieldText.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The layout places texts by their top-left corner; Qt draws on the baseline.
void TextOut(QPainter& Canvas, int X, int Y, const QString& Text)
{
    Canvas.drawText(X, Y + Canvas.fontMetrics().ascent(), Text);
}

// Pure red on a face lighter than itself is the classic look, left alone. On
// a darker face red is mixed with white, step by step, until it reads.
QColor ValueColour(const QColor& Face)
{
    QColor Red(Qt::red);
    if (Voltmere::Luminance(ToColour(Face)) >= Voltmere::Luminance(ToColour(Red)))
        return Red;
    for (int Mix = 0; Mix <= 255 && ContrastRatio(Red, Face) < Voltmere::ReadableContrast; Mix += 5)
        Red = QColor(255, Mix, Mix);
    return Red;
}

} // namespace

qreal ContrastRatio(const QColor& A, const QColor& B)
{
    return Voltmere::ContrastRatio(ToColour(A), ToColour(B));
}

TEquationColours EquationColours(const QPalette& Palette)
{
    const QColor Face = Palette.color(QPalette::Window);
    const QColor Text = Palette.color(QPalette::WindowText);
    return TEquationColours{.Face = Face, .Text = Text, .Ink = Text, .Value = ValueColour(Face)};
}

int DrawMarkedText(QPainter& Canvas, int X, int Y, std::string_view Marked, const QColor& Ink, const QColor& Value)
{
    const QFontMetrics Metrics = Canvas.fontMetrics();
    int Advance = 0;
    std::string_view::size_type Start = 0;
    // A marker ends the segment before it; whatever trails the last marker is
    // never flushed, which is how the closing space of a line stays undrawn
    // while still counting in the width the bar is measured from.
    for (std::string_view::size_type I = 0; I < Marked.size(); ++I) {
        const char C = Marked[I];
        if (C != '/' && C != '\\')
            continue;
        const QString Segment = ToQString(Marked.substr(Start, I - Start));
        TextOut(Canvas, X + Advance, Y, Segment);
        Advance += Metrics.horizontalAdvance(Segment);
        Canvas.setPen(C == '/' ? Value : Ink);
        Start = I + 1;
    }
    return Advance;
}

QImage RenderEquation(const Voltmere::TEquationTexts& Texts, const QFont& Font, QSize Size, qreal DevicePixelRatio,
                      const QColor& Face, const QColor& Text)
{
    return RenderEquation(Texts, Font, Size, DevicePixelRatio,
                          TEquationColours{.Face = Face, .Text = Text, .Ink = Qt::black, .Value = Qt::red});
}

QImage RenderEquation(const Voltmere::TEquationTexts& Texts, const QFont& Font, QSize Size, qreal DevicePixelRatio,
                      const TEquationColours& Colours)
{
    // Drawn at the device's own resolution rather than enlarged afterwards, so
    // the text and the one-pixel bar stay sharp on a scaled display.
    QImage Image(Size * DevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(DevicePixelRatio);
    Image.fill(Colours.Face);

    QPainter Canvas(&Image);
    Canvas.setFont(Font);
    // One font both measures and draws, so the bar and the centring match the
    // lines exactly as they appear.
    const QFontMetrics Metrics = Canvas.fontMetrics();
    const int WidthN = Metrics.horizontalAdvance(ToQString(Texts.N));
    const int WidthD = Metrics.horizontalAdvance(ToQString(Texts.D));
    const int Half = (WidthN - WidthD) / 2; // C++ division truncates toward zero
    int NumeratorOffset = 0, DenominatorOffset = 0, BarWidth = 0;
    if (WidthN - WidthD < 0) {
        NumeratorOffset = std::abs(Half);
        BarWidth = WidthD;
    } else {
        DenominatorOffset = Half;
        BarWidth = WidthN;
    }

    const int X0 = 8 + Metrics.horizontalAdvance(ToQString(Texts.P));
    Canvas.setPen(Colours.Text);
    TextOut(Canvas, 8, 19, ToQString(Texts.P));
    DrawMarkedText(Canvas, X0 + NumeratorOffset, 10, Texts.MN, Colours.Ink, Colours.Value);
    Canvas.fillRect(X0, 26, BarWidth, 1, Colours.Ink);
    DrawMarkedText(Canvas, X0 + DenominatorOffset, 30, Texts.MD, Colours.Ink, Colours.Value);
    // R carries no markers: a "/" in the result is an ordinary character.
    Canvas.setPen(Colours.Ink);
    TextOut(Canvas, X0 + BarWidth, 19, ToQString(Texts.R));
    return Image;
}
