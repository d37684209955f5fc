/*
 * Draws a day's state of charge against time as up to five lines on a Qt chart. The constructor
 * builds the series, axes, view and export button, then calls ApplyLook for the colours and Clear
 * for the empty state. Show fills the lines from a computed series and enables the export; Clear
 * empties them and disables it. Both end in SetDescription, so the spoken text follows the
 * picture. The time axis has to be scaled before the floor line is placed, since that line reads
 * the axis's end.
 */
#include "Main/Pages/DayChart.h"
#include "Main/Pages/ChartExport.h"
#include "Main/Pages/ChartLook.h"
#include "Main/Pages/PageSupport.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include "Platform/Gui/FailureReport.h"

namespace {

// A sample of 75 % at 2 h becomes the point (2, 75); an empty input gives an empty list.
QList<QPointF> ToPoints(const std::vector<Voltmere::TSocPoint>& Points)
{
    QList<QPointF> Result;
    Result.reserve(static_cast<qsizetype>(Points.size()));
    for (const Voltmere::TSocPoint& P : Points)
        Result.append(QPointF(P.Hours, P.Percent));
    return Result;
}

// The series has no parent here: the chart takes ownership of it when the constructor calls
// addSeries.
QLineSeries* MakeLine(const QString& Name, Qt::PenStyle Style, const QColor& Colour)
{
    auto* Line = new QLineSeries;
    Line->setName(Name);
    QPen Pen(Colour);
    Pen.setWidthF(2);
    Pen.setStyle(Style);
    Line->setPen(Pen);
    return Line;
}

} // namespace

TDayChart::TDayChart(QWidget* Parent) : TChartPanel(Parent)
{
    W.Chart = new QChart;
    W.Chart->setAnimationOptions(QChart::NoAnimation);
    W.Chart->legend()->setAlignment(Qt::AlignBottom);
    W.Chart->setMargins(QMargins(2, 2, 2, 2));

    // Coloured by ApplyLook.
    W.PerSample = MakeLine(tr("per sample"), Qt::SolidLine, QColor());
    W.MeanCurrent = MakeLine(tr("mean current"), Qt::DashLine, QColor());
    W.Linear = MakeLine(tr("linear"), Qt::DotLine, QColor());
    W.Kinetic = MakeLine(tr("kinetic model"), Qt::DashDotLine, QColor());
    W.Floor = MakeLine(tr("depth of discharge"), Qt::SolidLine, QColor());
    W.HoursAxis = new QValueAxis;
    W.HoursAxis->setTitleText(tr("Time (h)"));
    W.HoursAxis->setLabelFormat(QStringLiteral("%g"));
    W.PercentAxis = new QValueAxis;
    W.PercentAxis->setTitleText(tr("State of charge (%)"));
    W.PercentAxis->setLabelFormat(QStringLiteral("%g"));
    W.PercentAxis->setRange(0, 100);
    W.Chart->addAxis(W.HoursAxis, Qt::AlignBottom);
    W.Chart->addAxis(W.PercentAxis, Qt::AlignLeft);
    // The legend in the order of the results.
    for (QLineSeries* Series : {W.PerSample, W.MeanCurrent, W.Linear, W.Kinetic, W.Floor}) {
        // Series and axes must already belong to the chart when they are attached; attachAxis
        // fails otherwise, and the line would not follow the axis ranges.
        W.Chart->addSeries(Series);
        Series->attachAxis(W.HoursAxis);
        Series->attachAxis(W.PercentAxis);
    }

    W.PerSample->setObjectName(QStringLiteral("PerSample"));
    W.MeanCurrent->setObjectName(QStringLiteral("MeanCurrent"));
    W.Linear->setObjectName(QStringLiteral("Linear"));
    W.Kinetic->setObjectName(QStringLiteral("Kinetic"));
    W.Floor->setObjectName(QStringLiteral("Floor"));
    W.HoursAxis->setObjectName(QStringLiteral("HoursAxis"));
    W.PercentAxis->setObjectName(QStringLiteral("PercentAxis"));

    // The view takes ownership of the chart and is itself a child of this panel, so they are
    // deleted with it.
    W.View = new QChartView(W.Chart, this);
    W.View->setObjectName(QStringLiteral("DayPlotView"));
    LeaveDropsToTheWindow(W.View);
    W.View->setRenderHint(QPainter::Antialiasing);
    W.View->setMinimumSize(240, 170);
    W.View->setFocusPolicy(Qt::TabFocus);
    W.View->setAccessibleName(tr("Plot of the state of charge against time by each method"));

    W.ExportButton = MakeExportButton(this, W.View);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(W.View, 1);
    Layout->addWidget(W.ExportButton, 0, Qt::AlignRight);
    setAccessibleName(W.View->accessibleName());
    ApplyLook();
    Clear();
}

// Room for the five lines' legend in one row beside the page's inputs.
QSize TDayChart::sizeHint() const
{
    return QSize(fontMetrics().averageCharWidth() * 62, 320);
}

// The window's colours: each method in a hue of its own and a line of its
// own (solid, dashed, dotted, dash-dotted), in the shade that stands out on
// this face; the depth of discharge in the red problem texts take on it.
void TDayChart::ApplyLook()
{
    // W starts zeroed and the view is set after the chart, series and axes, so a view that is not
    // null means that everything used below exists.
    if (W.View == nullptr)
        return; // not built yet
    ApplyChartLook(W.Chart, W.View, this, {W.HoursAxis, W.PercentAxis});
    W.Chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    DrawLine(W.PerSample, ChartColour(Voltmere::THue::Blue, this), 2, Qt::SolidLine);
    DrawLine(W.MeanCurrent, ChartColour(Voltmere::THue::BluishGreen, this), 2, Qt::DashLine);
    DrawLine(W.Linear, ChartColour(Voltmere::THue::Grey, this), 2, Qt::DotLine);
    DrawLine(W.Kinetic, ChartColour(Voltmere::THue::ReddishPurple, this), 2, Qt::DashDotLine);
    DrawLine(W.Floor, ProblemRed(palette()), 2, Qt::SolidLine);
}

void TDayChart::SetDescription(const QString& Description)
{
    if (W.View->accessibleDescription() != Description) {
        W.View->setAccessibleDescription(Description);
        setAccessibleDescription(Description);
    }
}

void TDayChart::Show(const Voltmere::TSocSeries& Series, const QString& Description)
{
    // An end of 0 h or less is drawn as 1 h, so the axis keeps a width.
    const double End = Series.EndHours > 0 ? Series.EndHours : 1;
    W.HoursAxis->setRange(0, End);
    // Rounds the range to even ticks, so the axis may end beyond End.
    W.HoursAxis->applyNiceNumbers();
    // replace() redraws once for the whole list, where append() would per point.
    W.PerSample->replace(ToPoints(Series.PerSample));
    W.MeanCurrent->replace(ToPoints(Series.MeanCurrent));
    W.Linear->replace(ToPoints(Series.Linear));
    W.Kinetic->replace(ToPoints(Series.Kinetic));
    W.Kinetic->setVisible(!Series.Kinetic.empty()); // its legend entry with it
    // Two points make the level line: a floor of 50 % runs from (0, 50) to (axis end, 50). It
    // takes the rounded end, not End, to reach across the whole plot.
    W.Floor->replace({QPointF(0, Series.FloorPercent), QPointF(W.HoursAxis->max(), Series.FloorPercent)});
    W.ExportButton->setEnabled(true);
    SetDescription(Description);
}

void TDayChart::Clear()
{
    for (QLineSeries* Series : {W.PerSample, W.MeanCurrent, W.Linear, W.Kinetic, W.Floor})
        Series->clear();
    // An empty series would keep its legend entry, so it is hidden; Show turns it on again when
    // there are kinetic points.
    W.Kinetic->setVisible(false);
    W.HoursAxis->setRange(0, 24);
    W.ExportButton->setEnabled(false);
    SetDescription(tr("Empty until the page holds a result."));
}
