#pragma once
// Colours a page's texts are drawn in, checked the way readers with weak
// sight need them: the contrast ratio of two colours (relative luminance of
// sRGB, 1:1 to 21:1), and a red for problems chosen from the background it
// stands on, so it reads on a light desktop and on a dark one alike.

namespace Voltmere {

struct TColour {
    int R = 0, G = 0, B = 0; // 0..255
};

// The least ratio a text needs against its background.
inline constexpr double ReadableContrast = 4.5;
// The least ratio a drawn line or mark needs against its background.
inline constexpr double GraphicContrast = 3.0;

// Relative luminance, 0 for black to 1 for white.
double Luminance(TColour Colour);
// (lighter + 0.05) / (darker + 0.05), from 1 to 21.
double ContrastRatio(TColour A, TColour B);
// Whether white text would read better on Background than black.
bool IsDark(TColour Background);
// The problem red (#D02020) where it reads on Background; otherwise that red
// moved towards white (on a dark background) or black until it reaches
// ReadableContrast.
TColour ReadableRed(TColour Background);
// Foreground moved the same way until it reads on Background.
TColour Readable(TColour Foreground, TColour Background);
// The same, until it reaches Ratio against Background.
TColour ReadableAt(TColour Foreground, TColour Background, double Ratio);
// The colour a greyed example value in a field is drawn in: halfway from
// Text to Base, then back towards Text until it reads on Base, so it looks
// fainter than what is typed and still reads as well as any text must.
TColour PlaceholderColour(TColour Text, TColour Base);

} // namespace Voltmere
