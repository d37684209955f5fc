#include "Common/Plots/Schemes.h"

#include <array>
#include <cctype>
#include <string>

namespace Voltmere {

namespace {

constexpr TColour Hex(unsigned Rgb)
{
    return {static_cast<int>(Rgb >> 16 & 0xFF), static_cast<int>(Rgb >> 8 & 0xFF), static_cast<int>(Rgb & 0xFF)};
}

std::string_view Trimmed(std::string_view Text)
{
    while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.front())))
        Text.remove_prefix(1);
    while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.back())))
        Text.remove_suffix(1);
    return Text;
}

std::string Lower(std::string_view Text)
{
    std::string Result(Text);
    for (char& C : Result)
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return Result;
}

bool EndsWith(std::string_view Text, std::string_view End)
{
    return Text.size() >= End.size() && Text.substr(Text.size() - End.size()) == End;
}

} // namespace

const TScheme& LightScheme()
{
    static const TScheme Scheme = [] {
        TScheme S;
        S.Window = Hex(0xEFEFEF);
        S.WindowText = Hex(0x000000);
        S.Base = Hex(0xFFFFFF);
        S.AlternateBase = Hex(0xF5F5F5);
        S.Text = Hex(0x000000);
        S.Button = Hex(0xEFEFEF);
        S.ButtonText = Hex(0x000000);
        S.BrightText = Hex(0xFFFFFF);
        S.Highlight = Hex(0x2A6DB0);
        S.HighlightedText = Hex(0xFFFFFF);
        S.Link = Hex(0x0050A0);
        S.LinkVisited = Hex(0x6A2C9A);
        S.ToolTipBase = Hex(0xFFFFDC);
        S.ToolTipText = Hex(0x000000);
        S.Light = Hex(0xFFFFFF);
        S.Midlight = Hex(0xF7F7F7);
        S.Mid = Hex(0xA0A0A0);
        S.Dark = Hex(0x7A7A7A);
        S.Shadow = Hex(0x4A4A4A);
        S.DisabledText = Hex(0x8A8A8A);
        S.PlaceholderText = PlaceholderColour(S.Text, S.Base);
        return S;
    }();
    return Scheme;
}

const TScheme& DarkScheme()
{
    static const TScheme Scheme = [] {
        TScheme S;
        S.Window = Hex(0x2A2E32);
        S.WindowText = Hex(0xEFF0F1);
        S.Base = Hex(0x1E2124);
        S.AlternateBase = Hex(0x272B2F);
        S.Text = Hex(0xEFF0F1);
        S.Button = Hex(0x353A40);
        S.ButtonText = Hex(0xEFF0F1);
        S.BrightText = Hex(0xFFFFFF);
        S.Highlight = Hex(0x1F6FB2);
        S.HighlightedText = Hex(0xFFFFFF);
        S.Link = Hex(0x7CB8F0);
        S.LinkVisited = Hex(0xC39BEA);
        S.ToolTipBase = Hex(0x31363B);
        S.ToolTipText = Hex(0xEFF0F1);
        S.Light = Hex(0x4A5057);
        S.Midlight = Hex(0x3E444A);
        S.Mid = Hex(0x202326);
        S.Dark = Hex(0x16181A);
        S.Shadow = Hex(0x0A0B0C);
        S.DisabledText = Hex(0x80868C);
        S.PlaceholderText = PlaceholderColour(S.Text, S.Base);
        return S;
    }();
    return Scheme;
}

bool GtkPrefersDark(std::string_view GtkThemeVariable, std::string_view SettingsIni)
{
    // GTK_THEME is "name" or "name:variant".
    if (EndsWith(Lower(Trimmed(GtkThemeVariable)), ":dark"))
        return true;
    bool Dark = false;
    while (!SettingsIni.empty()) {
        const std::size_t End = SettingsIni.find('\n');
        const std::string_view Line = Trimmed(SettingsIni.substr(0, End));
        SettingsIni = End == std::string_view::npos ? std::string_view() : SettingsIni.substr(End + 1);
        const std::size_t Equals = Line.find('=');
        if (Line.empty() || Line.front() == '#' || Line.front() == ';' || Equals == std::string_view::npos)
            continue;
        const std::string Key = Lower(Trimmed(Line.substr(0, Equals)));
        const std::string Value = Lower(Trimmed(Line.substr(Equals + 1)));
        // The last setting of a key is the one GTK takes.
        if (Key == "gtk-application-prefer-dark-theme")
            Dark = Value == "1" || Value == "true";
        else if (Key == "gtk-theme-name" && EndsWith(Value, "-dark"))
            Dark = true;
    }
    return Dark;
}

TColour SeriesColour(THue Hue, TColour Face)
{
    static constexpr std::array<TColour, 8> Hues = {Hex(0x0072B2), Hex(0xE69F00), Hex(0x009E73), Hex(0xCC79A7),
                                                    Hex(0x56B4E9), Hex(0xD55E00), Hex(0xF0E442), Hex(0x999999)};
    return ReadableAt(Hues[static_cast<std::size_t>(Hue)], Face, GraphicContrast);
}

TColour LogColour(std::size_t Index, TColour Face)
{
    static constexpr std::array<THue, 6> Order = {THue::Blue,          THue::Orange,  THue::BluishGreen,
                                                  THue::ReddishPurple, THue::SkyBlue, THue::Yellow};
    return SeriesColour(Order[Index % Order.size()], Face);
}

double MarkerDiameter(std::size_t Count)
{
    if (Count <= 25)
        return 9;
    if (Count <= 100)
        return 7;
    if (Count <= 250)
        return 5;
    return 3.5;
}

} // namespace Voltmere
