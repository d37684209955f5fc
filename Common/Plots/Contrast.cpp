#include "Common/Plots/Contrast.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

namespace {

double Linear(int Channel)
{
    const double C = std::clamp(Channel, 0, 255) / 255.0;
    return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

TColour Towards(TColour From, TColour To, double Share)
{
    auto Mix = [Share](int A, int B) { return static_cast<int>(std::lround(A + (B - A) * Share)); };
    return {Mix(From.R, To.R), Mix(From.G, To.G), Mix(From.B, To.B)};
}

} // namespace

double Luminance(TColour Colour)
{
    return 0.2126 * Linear(Colour.R) + 0.7152 * Linear(Colour.G) + 0.0722 * Linear(Colour.B);
}

double ContrastRatio(TColour A, TColour B)
{
    const double La = Luminance(A), Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

bool IsDark(TColour Background)
{
    return ContrastRatio(Background, {255, 255, 255}) > ContrastRatio(Background, {0, 0, 0});
}

TColour Readable(TColour Foreground, TColour Background)
{
    return ReadableAt(Foreground, Background, ReadableContrast);
}

TColour ReadableAt(TColour Foreground, TColour Background, double Ratio)
{
    const TColour End = IsDark(Background) ? TColour{255, 255, 255} : TColour{0, 0, 0};
    // Twentieths of the way, so the colour keeps as much of its hue as it can.
    for (int Step = 0; Step <= 20; ++Step) {
        const TColour Tried = Towards(Foreground, End, Step / 20.0);
        if (ContrastRatio(Tried, Background) >= Ratio)
            return Tried;
    }
    return End;
}

TColour PlaceholderColour(TColour Text, TColour Base)
{
    const TColour Halfway = Towards(Text, Base, 0.5);
    for (int Step = 0; Step <= 20; ++Step) {
        const TColour Tried = Towards(Halfway, Text, Step / 20.0);
        if (ContrastRatio(Tried, Base) >= ReadableContrast)
            return Tried;
    }
    // A text colour that does not read on its own base: the readable one.
    return Readable(Text, Base);
}

TColour ReadableRed(TColour Background)
{
    return Readable({0xD0, 0x20, 0x20}, Background);
}

} // namespace Voltmere
