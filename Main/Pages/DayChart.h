#pragma once
// The plot of the "Over a day's load" page: the state of charge against
// time by the three methods (per sample, through the mean current, linear)
// and by the kinetic model when the law comes with one (its line and legend
// entry shown only then), with the depth of discharge as a line across, drawn by Qt Charts on
// linear axes. The numbers come from the core (Common/Profiles/Replay.h,
// SocSeries); this only places them. It exports itself as PNG or SVG, as
// the workbench's other plots do (ChartExport.h), and carries a description
// for screen readers.

#include "Main/Pages/ChartLook.h"

#include "Common/Profiles/Replay.h"

class QChart;
class QChartView;
class QLineSeries;
class QPushButton;
class QValueAxis;

class TDayChart : public TChartPanel {
    Q_OBJECT

public:
    explicit TDayChart(QWidget* Parent = nullptr);

    void Show(const Voltmere::TSocSeries& Series, const QString& Description);
    QSize sizeHint() const override;
    void Clear();

private:
    void ApplyLook() override;
    void ShowTimeAxis(double EndHours);
    void SetDescription(const QString& Description);

    // The chart's parts, each named (objectName) as its member is; the view
    // is "DayPlotView".
    struct TWidgets {
        QChart* Chart;
        QLineSeries* PerSample;
        QLineSeries* MeanCurrent;
        QLineSeries* Linear;
        QLineSeries* Kinetic;
        QLineSeries* Floor; // the depth of discharge
        QValueAxis* HoursAxis;
        QValueAxis* PercentAxis;
        QChartView* View;
        QPushButton* ExportButton;
    } W{};
};
