#include "Main/Pages/DayChart.h"
#include "Main/Pages/ChartExport.h"
#include "Main/Pages/ChartLook.h"
#include "Main/Pages/PageSupport.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include "Platform/Gui/FailureReport.h"

namespace {

QList<QPointF> ToPoints(const std::vector<Voltmere::TSocPoint>& Points)
{
    QList<QPointF> Result;
    Result.reserve(static_cast<qsizetype>(Points.size()));
    for (const Voltmere::TSocPoint& P : Points)
        Result.append(QPointF(P.Hours, P.Percent));
    return Result;
}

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
    Chart = new QChart;
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->legend()->setAlignment(Qt::AlignBottom);
    Chart->setMargins(QMargins(2, 2, 2, 2));

    PerSample = MakeLine(QStringLiteral("per sample"), Qt::SolidLine, QColor(0x20, 0x60, 0xc0));
    MeanCurrent = MakeLine(QStringLiteral("mean current"), Qt::DashLine, QColor(0x30, 0x90, 0x30));
    Linear = MakeLine(QStringLiteral("linear"), Qt::DotLine, QColor(0x80, 0x80, 0x80));
    Floor = MakeLine(QStringLiteral("depth of discharge"), Qt::SolidLine, QColor(0xd0, 0x20, 0x20));
    HoursAxis = new QValueAxis;
    HoursAxis->setTitleText(QStringLiteral("Time (h)"));
    HoursAxis->setLabelFormat(QStringLiteral("%g"));
    PercentAxis = new QValueAxis;
    PercentAxis->setTitleText(QStringLiteral("State of charge (%)"));
    PercentAxis->setLabelFormat(QStringLiteral("%g"));
    PercentAxis->setRange(0, 100);
    Chart->addAxis(HoursAxis, Qt::AlignBottom);
    Chart->addAxis(PercentAxis, Qt::AlignLeft);
    // The legend in the order of the results.
    for (QLineSeries* Series : {PerSample, MeanCurrent, Linear, Floor}) {
        Chart->addSeries(Series);
        Series->attachAxis(HoursAxis);
        Series->attachAxis(PercentAxis);
    }

    View = new QChartView(Chart, this);
    View->setObjectName(QStringLiteral("DayPlotView"));
    View->setRenderHint(QPainter::Antialiasing);
    View->setMinimumSize(240, 170);
    View->setFocusPolicy(Qt::TabFocus);
    View->setAccessibleName(QStringLiteral("Plot of the state of charge against time by the three methods"));

    ExportButton = MakeExportButton(this, View);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(View, 1);
    Layout->addWidget(ExportButton, 0, Qt::AlignRight);
    setAccessibleName(View->accessibleName());
    ApplyLook();
    Clear();
}

// Room for the four lines' legend in one row beside the page's inputs.
QSize TDayChart::sizeHint() const
{
    return QSize(fontMetrics().averageCharWidth() * 62, 320);
}

// The window's colours; the depth of discharge in the red problem texts
// take on this face.
void TDayChart::ApplyLook()
{
    if (View == nullptr)
        return; // not built yet
    ApplyChartLook(Chart, View, this, {HoursAxis, PercentAxis});
    QPen Pen = Floor->pen();
    Pen.setColor(ProblemRed(palette()));
    Floor->setPen(Pen);
}

void TDayChart::SetDescription(const QString& Description)
{
    if (View->accessibleDescription() != Description) {
        View->setAccessibleDescription(Description);
        setAccessibleDescription(Description);
    }
}

void TDayChart::Show(const Voltmere::TSocSeries& Series, const QString& Description)
{
    const double End = Series.EndHours > 0 ? Series.EndHours : 1;
    HoursAxis->setRange(0, End);
    HoursAxis->applyNiceNumbers();
    // replace() redraws once for the whole list, where append() would per point.
    PerSample->replace(ToPoints(Series.PerSample));
    MeanCurrent->replace(ToPoints(Series.MeanCurrent));
    Linear->replace(ToPoints(Series.Linear));
    Floor->replace({QPointF(0, Series.FloorPercent), QPointF(HoursAxis->max(), Series.FloorPercent)});
    ExportButton->setEnabled(true);
    SetDescription(Description);
}

void TDayChart::Clear()
{
    for (QLineSeries* Series : {PerSample, MeanCurrent, Linear, Floor})
        Series->clear();
    HoursAxis->setRange(0, 24);
    ExportButton->setEnabled(false);
    SetDescription(QStringLiteral("Empty until the page holds a result."));
}
