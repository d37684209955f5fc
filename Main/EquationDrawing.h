#pragma once
// Drawing the equation area: Peukert's formula as a fraction, the user's
// numbers in red. The texts come from the core
// (Common/Calculator/Equation.h); this only measures and draws them.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSize>

#include <string_view>

#include "Common/Calculator/Equation.h"

// The equation's colours on one face. Under the default light palette they are
// the classic ones: words in the window-text colour, fraction words, bar and
// result black, values pure red.
struct TEquationColours {
    QColor Face;  // the background
    QColor Text;  // the leading words
    QColor Ink;   // the words of the fraction, the bar and the result
    QColor Value; // the user's numbers
};

// The colours a palette gives the equation: every word, the bar and the
// result in its window-text colour, so a dark theme's light text stays
// readable on its dark face; the values red, lightened only as far as a dark
// face needs for a contrast of 4.5:1.
TEquationColours EquationColours(const QPalette& Palette);

// The contrast ratio of two colours, 1 (none) to 21 (black on white), from
// their relative luminance as screen-reading guidelines measure it.
qreal ContrastRatio(const QColor& A, const QColor& B);

// Draws Marked from (X, Y), top-left of the text: "/" switches to the value
// colour, "\" to the ink, the markers are not drawn, nor what follows the
// last one. Returns the width drawn, in pixels.
int DrawMarkedText(QPainter& Canvas, int X, int Y, std::string_view Marked, const QColor& Ink = Qt::black,
                   const QColor& Value = Qt::red);

// The whole equation area, Size in layout pixels, rendered at the device
// pixel ratio so it stays crisp on a scaled display.
QImage RenderEquation(const Voltmere::TEquationTexts& Texts, const QFont& Font, QSize Size, qreal DevicePixelRatio,
                      const TEquationColours& Colours);
// The same with the classic black ink and red values; Face is the
// background, Text the colour of the leading words.
QImage RenderEquation(const Voltmere::TEquationTexts& Texts, const QFont& Font, QSize Size, qreal DevicePixelRatio,
                      const QColor& Face, const QColor& Text);
