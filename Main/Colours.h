#pragma once
// Colours between Qt and the core, which checks them (Common/Plots/Contrast.h):
// the core knows 8-bit sRGB channels, Qt its QColor.

#include <QColor>

#include "Common/Plots/Contrast.h"

inline Voltmere::TColour ToColour(const QColor& Colour)
{
    return {Colour.red(), Colour.green(), Colour.blue()};
}

inline QColor ToQColor(const Voltmere::TColour& Colour)
{
    return QColor(Colour.R, Colour.G, Colour.B);
}
