#pragma once
// The logs page's chart, drawn by Qt Charts: each log's voltage under load
// against the Ah it delivered or the hours it ran, the common end voltage as
// a dashed line across, and each log's end marked where it reached it. The
// points come from the core (Common/Logs/LogsPlot.h), already reduced to
// the chart's pixel columns; this only places them. A text description is
// kept for screen readers; it exports itself as the workbench's other plots
// do (ChartExport.h).

#include <QColor>
#include <QList>
#include <QStringList>

#include <cstddef>
#include "Main/Pages/ChartLook.h"

#include "Common/Logs/LogsPlot.h"

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QToolButton;
class QValueAxis;

class TLogsChart : public TChartPanel {
    Q_OBJECT

public:
    explicit TLogsChart(QWidget* Parent = nullptr);

    // Names and Colours (indices of the chart's palette): one per log of
    // the comparison, for the legend and the curves.
    void Show(const Voltmere::TLogsPlot& Plot, const QStringList& Names, const QList<std::size_t>& Colours,
              bool ByHours, const QString& Description);
    // No plot: Hint stands in the chart's place, saying what to do or why,
    // rather than an empty frame.
    void Clear(const QString& Hint);
    // The colour a log of Index in the palette is drawn in, on this chart's
    // face.
    QColor LogColour(std::size_t Index) const;
    // The pixel columns the plot area spans: how finely the core reduces.
    int Columns() const;

private:
    void ApplyLook() override;

    // The chart's parts, found by tests under the same object names: the
    // view inside the panel, the series and axes inside the view's chart.
    struct TControls {
        QChart* Chart;
        QChartView* View; // "ChartView"
        QValueAxis* XAxis;
        QValueAxis* VoltsAxis;
        QLineSeries* EndLine;
        QScatterSeries* Ends;
        QList<QLineSeries*> Curves; // one per log shown, each "Curve", in the logs' order
        QList<std::size_t> CurveColours; // each curve's index in the palette
        QToolButton* ExportButton;
        QLabel* Hint; // "Hint", in the view's place while there is no plot
    } W{};
};
