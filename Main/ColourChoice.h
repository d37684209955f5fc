#pragma once
// The window's colours: the desktop's, or the program's own light or dark
// scheme (Common/Plots/Schemes.h) drawn by the Fusion style, as chosen
// under File > View and kept beside the recent files. The desktop's
// colours are followed where Qt can tell them: a palette its platform
// theme gives (a KDE colour scheme, qt6ct) is taken as it is, and a GTK
// desktop that asks for its dark variant, which gives Qt no palette, gets
// the program's dark scheme. Whichever it is, the greyed example values in
// the fields read at 4.5:1 on their field, and the style in use is wrapped
// so that its tabs leave less room beside their titles.

#include <QPalette>
#include <QString>

class QMenu;
class QWidget;

enum class TColourChoice { System, Light, Dark };

// The choice kept in the settings (System when none is kept).
TColourChoice KeptColourChoice();
// Keeps Choice in the settings, beside the recent files.
void KeepColourChoice(TColourChoice Choice);

// Gives the whole program Choice's colours at once, every window and chart
// repainted; nothing needs a restart.
void ApplyColourChoice(TColourChoice Choice);

// Whether the desktop asks for dark colours, as far as the program can
// tell: its palette's window colour is dark, or GTK is told to draw its
// dark variant (GTK_THEME, gtk-3.0 or gtk-4.0 settings.ini).
bool DesktopIsDark();

// Palette with its greyed example values readable on its fields.
QPalette WithReadablePlaceholders(QPalette Palette);

// The style (by name) and palette Choice gives on a desktop of
// DesktopStyle and DesktopPalette, whose GTK asks for dark colours or not.
struct TLook {
    QString Style;
    QPalette Palette;
    bool Desktop = false; // the desktop's colours, followed as they change
};
TLook LookFor(TColourChoice Choice, const QString& DesktopStyle, const QPalette& DesktopPalette, bool GtkDark);

// The "View" menu: its radio actions System colours, Light, Dark
// ("ColoursSystemAction", "ColoursLightAction", "ColoursDarkAction"), the
// kept choice checked; choosing one applies and keeps it.
QMenu* MakeViewMenu(QWidget* Parent);
