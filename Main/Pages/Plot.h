#pragma once
// A log-log chart of runtime against current, drawn by Qt Charts: points (a
// datasheet's ratings), a line (the law) and one marked point (the worst
// fit, or the user's load). The numbers come from the core
// (Common/Pages/PlotSeries.h); this only places them. It exports itself as PNG
// or SVG on request, and carries a text description for screen readers.

#include <QWidget>

#include <optional>
#include <span>

#include "Common/Pages/PlotSeries.h"

class QChart;
class QChartView;
class QLineSeries;
class QLogValueAxis;
class QScatterSeries;
class QToolButton;

class TPlot : public QWidget {
    Q_OBJECT

public:
    // The names label the legend; Name is the chart's accessible name.
    TPlot(const QString& Name, const QString& PointsName, const QString& LineName, const QString& MarkedName,
          QWidget* Parent = nullptr);

    // Replaces what the chart shows; Description is read by screen readers.
    void Show(std::span<const Voltmere::TPlotPoint> Points, std::span<const Voltmere::TPlotPoint> Line,
              std::optional<Voltmere::TPlotPoint> Marked, Voltmere::TAxisRange Amperes,
              Voltmere::TAxisRange Hours, const QString& Description);
    // An empty chart, while the page has no results.
    void Clear();

    bool SavePng(const QString& Path);
    bool SaveSvg(const QString& Path);

    QScatterSeries* Points = nullptr;
    QLineSeries* Line = nullptr;
    QScatterSeries* Marked = nullptr;
    QLogValueAxis* AmperesAxis = nullptr;
    QLogValueAxis* HoursAxis = nullptr;
    QChartView* View = nullptr;
    QToolButton* ExportButton = nullptr;

private:
    void Export(bool Svg);
    void SetDescription(const QString& Description);

    QChart* Chart = nullptr;
};
