#pragma once
// Drawing the equation area: Peukert's formula as a fraction, the user's
// numbers in red. The texts come from the core (Common/Equation.h); this only
// measures and draws them.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <string_view>

#include "Common/Equation.h"

// Draws Marked from (X, Y), top-left of the text: "/" switches to red, "\" to
// black, the markers are not drawn, nor what follows the last one. Returns the
// width drawn, in pixels.
int DrawMarkedText(QPainter& Canvas, int X, int Y, std::string_view Marked);

// The whole equation area, Size in layout pixels, rendered at the device
// pixel ratio so it stays crisp on a scaled display. Face is the background,
// Text the colour of the leading words.
QImage RenderEquation(const Voltmere::TEquationTexts& Texts, const QFont& Font, QSize Size, qreal DevicePixelRatio,
                      const QColor& Face, const QColor& Text);
