#include "Common/Plots/PlotExport.h"

#include "Platform/Characters.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

namespace {

bool EndsWithCaseless(std::string_view Text, std::string_view End)
{
    return Text.size() >= End.size() && SameCaseless(Text.substr(Text.size() - End.size()), End);
}

} // namespace

TExportTarget ExportTarget(std::string_view Chosen, std::string_view Suffix)
{
    if (EndsWithCaseless(Chosen, Suffix))
        return {std::string(Chosen), false};
    return {std::string(Chosen) + std::string(Suffix), true};
}

std::string ReplaceQuestion(std::string_view Path)
{
    const std::size_t Slash = Path.rfind('/');
    const std::string_view Name = Slash == std::string_view::npos ? Path : Path.substr(Slash + 1);
    return std::string(Name) + " already exists. Replace it?";
}

std::vector<TExportSize> ExportSizes(int Width, int Height)
{
    std::vector<TExportSize> Sizes;
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    for (int Scale = 1; Scale <= 4; ++Scale) {
        if (Width * Scale > MaxExportSide || Height * Scale > MaxExportSide)
            break;
        Sizes.push_back({Scale, Width * Scale, Height * Scale,
                         std::to_string(Width * Scale) + " \u00d7 " + std::to_string(Height * Scale) + " pixels ("
                             + std::to_string(Scale) + " \u00d7)"});
    }
    if (Sizes.empty())
        Sizes.push_back({1, std::min(Width, MaxExportSide), std::min(Height, MaxExportSide),
                         std::to_string(std::min(Width, MaxExportSide)) + " \u00d7 "
                             + std::to_string(std::min(Height, MaxExportSide)) + " pixels"});
    return Sizes;
}

std::size_t DefaultExportSize(const std::vector<TExportSize>& Sizes, double DevicePixelRatio)
{
    const int Wanted = std::max(2, static_cast<int>(std::ceil(DevicePixelRatio)));
    std::size_t Chosen = 0;
    for (std::size_t I = 0; I < Sizes.size(); ++I)
        if (Sizes[I].Scale <= Wanted)
            Chosen = I;
    return Chosen;
}

std::string ExportFailure(std::string_view Path, std::string_view Reason)
{
    std::string Text = "Could not write " + std::string(Path);
    if (!Reason.empty())
        Text += ": " + std::string(Reason);
    if (!Text.ends_with('.'))
        Text += '.';
    return Text;
}

} // namespace Voltmere
