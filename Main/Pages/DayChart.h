#pragma once
// The plot of the "Over a day's load" page: the state of charge against
// time by the three methods (per sample, through the mean current, linear)
// with the depth of discharge as a line across, drawn by Qt Charts on
// linear axes. The numbers come from the core (Common/Profiles/Replay.h,
// SocSeries); this only places them. It exports itself as PNG or SVG, as
// the workbench's other plots do (ChartExport.h), and carries a description
// for screen readers.

#include "Main/Pages/ChartLook.h"

#include "Common/Profiles/Replay.h"

class QChart;
class QChartView;
class QLineSeries;
class QToolButton;
class QValueAxis;

class TDayChart : public TChartPanel {
    Q_OBJECT

public:
    explicit TDayChart(QWidget* Parent = nullptr);

    void Show(const Voltmere::TSocSeries& Series, const QString& Description);
    QSize sizeHint() const override;
    void Clear();

    QLineSeries* PerSample = nullptr;
    QLineSeries* MeanCurrent = nullptr;
    QLineSeries* Linear = nullptr;
    QLineSeries* Floor = nullptr; // the depth of discharge
    QValueAxis* HoursAxis = nullptr;
    QValueAxis* PercentAxis = nullptr;
    QChartView* View = nullptr;
    QToolButton* ExportButton = nullptr;

private:
    void ApplyLook() override;
    void SetDescription(const QString& Description);

    QChart* Chart = nullptr;
};
