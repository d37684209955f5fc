#pragma once
// Saving a plot as a picture: the file the user named, with its suffix
// added when the name has none (and then a file of that name is a file the
// dialog never asked about), the sizes a PNG can be written at, and what is
// said when the write fails.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

struct TExportTarget {
    std::string Path;
    bool SuffixAdded = false; // the name lacked Suffix: the file dialog checked another name
};
// Chosen with Suffix (".png", ".svg") added unless it ends in it already,
// in any case.
TExportTarget ExportTarget(std::string_view Chosen, std::string_view Suffix);

// "plot.png already exists. Replace it?"
std::string ReplaceQuestion(std::string_view Path);

// A PNG's size: Scale times the plot as shown, in pixels.
struct TExportSize {
    int Scale = 1;
    int Width = 0, Height = 0;
    std::string Label; // "1240 × 960 pixels (2 ×)"
};
// The picture's side is kept to this, whatever the plot's size.
inline constexpr int MaxExportSide = 8192;
// The sizes offered for a plot shown at Width × Height: 1 to 4 times, each
// within MaxExportSide.
std::vector<TExportSize> ExportSizes(int Width, int Height);
// The size offered first: twice the plot at least, more on a screen of a
// higher pixel ratio, so the picture is as sharp as the screen shows it.
std::size_t DefaultExportSize(const std::vector<TExportSize>& Sizes, double DevicePixelRatio);

// "Could not write /tmp/x/plot.png: Permission denied."
std::string ExportFailure(std::string_view Path, std::string_view Reason);

} // namespace Voltmere
