#pragma once
// The window's own colours, as values: the light and the dark scheme it
// shows when the user picks one (or the desktop asks for dark colours and
// gives no palette of its own), whether a GTK desktop asks for dark
// colours, and the colours and marks of the plots' series. Every text pair
// of a scheme reads at ReadableContrast; every series colour is one of
// Okabe and Ito's hues, told apart by colour-blind readers too, in a shade
// that stands out at GraphicContrast on the chart's face: darker on a light
// face, lighter on a dark one, the same hue in both.

#include <cstddef>
#include <string_view>

#include "Common/Plots/Contrast.h"

namespace Voltmere {

// A complete set of colours for the window, by the roles a palette knows.
struct TScheme {
    TColour Window, WindowText;
    TColour Base, AlternateBase, Text, PlaceholderText;
    TColour Button, ButtonText, BrightText;
    TColour Highlight, HighlightedText;
    TColour Link, LinkVisited;
    TColour ToolTipBase, ToolTipText;
    TColour Light, Midlight, Mid, Dark, Shadow;
    TColour DisabledText; // greyed captions and fields, on Window and Base
};

const TScheme& LightScheme();
const TScheme& DarkScheme();

// Whether GTK is told to draw its dark variant: GtkThemeVariable is the
// GTK_THEME environment variable ("Adwaita:dark"), SettingsIni the text of
// a gtk-3.0 or gtk-4.0 settings.ini ("gtk-application-prefer-dark-theme=1",
// or a theme named "...-dark"). Either may be empty.
bool GtkPrefersDark(std::string_view GtkThemeVariable, std::string_view SettingsIni);

// The hues the plots draw in (Okabe and Ito's), each series its own.
enum class THue { Blue, Orange, BluishGreen, ReddishPurple, SkyBlue, Vermillion, Yellow, Grey };

// Hue in the shade that stands out on Face.
TColour SeriesColour(THue Hue, TColour Face);
// The colour of the Index-th log on the logs' chart; past the sixth they
// come round again. None is the vermillion of the end voltage.
TColour LogColour(std::size_t Index, TColour Face);

// The diameter in pixels of a scatter mark when Count of them are drawn:
// large while a few, smaller as they crowd, so that many still show the
// data rather than a blot.
double MarkerDiameter(std::size_t Count);

} // namespace Voltmere
