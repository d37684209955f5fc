#include "Main/Pages/LogsChart.h"
#include "Main/Pages/ChartExport.h"
#include "Main/Pages/ChartLook.h"
#include "Main/Colours.h"
#include "Main/Pages/PageSupport.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <QToolButton>
#include <QVBoxLayout>

#include "Common/Plots/PlotSeries.h"
#include "Common/Plots/Schemes.h"

TLogsChart::TLogsChart(QWidget* Parent) : TChartPanel(Parent)
{
    W.Chart = new QChart;
    W.Chart->setAnimationOptions(QChart::NoAnimation);
    W.Chart->legend()->setAlignment(Qt::AlignBottom);
    W.Chart->setMargins(QMargins(2, 2, 2, 2));

    W.XAxis = new QValueAxis;
    W.VoltsAxis = new QValueAxis;
    W.XAxis->setObjectName(QStringLiteral("XAxis"));
    W.VoltsAxis->setObjectName(QStringLiteral("VoltsAxis"));
    for (QValueAxis* Axis : {W.XAxis, W.VoltsAxis}) {
        Axis->setLabelFormat(QStringLiteral("%g"));
        Axis->setTickType(QValueAxis::TicksDynamic);
        Axis->setTickAnchor(0);
    }
    W.VoltsAxis->setTitleText(tr("Voltage under load (V)"));
    W.Chart->addAxis(W.XAxis, Qt::AlignBottom);
    W.Chart->addAxis(W.VoltsAxis, Qt::AlignLeft);

    W.EndLine = new QLineSeries;
    W.EndLine->setObjectName(QStringLiteral("EndLine"));
    W.EndLine->setName(tr("end voltage"));
    W.Ends = new QScatterSeries;
    W.Ends->setObjectName(QStringLiteral("Ends"));
    W.Ends->setName(tr("reached"));
    W.Ends->setMarkerSize(10);
    W.Ends->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    for (QAbstractSeries* Series : std::initializer_list<QAbstractSeries*>{W.EndLine, W.Ends}) {
        W.Chart->addSeries(Series);
        Series->attachAxis(W.XAxis);
        Series->attachAxis(W.VoltsAxis);
    }

    W.View = new QChartView(W.Chart, this);
    LeaveDropsToTheWindow(W.View);
    W.View->setObjectName(QStringLiteral("ChartView"));
    W.View->setRenderHint(QPainter::Antialiasing);
    W.View->setMinimumHeight(240);
    W.View->setFocusPolicy(Qt::TabFocus);
    W.View->setAccessibleName(tr("Plot of the logs' voltage against the charge delivered"));

    W.ExportButton = MakeExportButton(this, W.View);

    // Where the plot would stand, as tall, so the page does not jump when
    // the first log is read.
    W.Hint = new QLabel(this);
    W.Hint->setObjectName(QStringLiteral("Hint"));
    W.Hint->setAlignment(Qt::AlignCenter);
    W.Hint->setWordWrap(true);
    W.Hint->setTextFormat(Qt::PlainText);
    W.Hint->setMinimumHeight(W.View->minimumHeight());
    W.Hint->setFrameShape(QFrame::StyledPanel);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(W.View, 1);
    Layout->addWidget(W.Hint, 1);
    Layout->addWidget(W.ExportButton, 0, Qt::AlignRight);
    ApplyLook();
    Clear(QString());
}

QColor TLogsChart::LogColour(std::size_t Index) const
{
    // Told apart by most readers, colour-blind ones too, and none the end
    // voltage's red; past the sixth log they come round again.
    return ToQColor(Voltmere::LogColour(Index, ToColour(palette().color(QPalette::Base))));
}

// The window's colours: the end voltage a dashed line in the red problem
// texts take on this face, where each log's curve ends a diamond in the
// text's colour, the logs in their hues' shades for this face.
void TLogsChart::ApplyLook()
{
    if (W.View == nullptr)
        return; // not built yet
    ApplyChartLook(W.Chart, W.View, this, {W.XAxis, W.VoltsAxis});
    W.Chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    DrawLine(W.EndLine, ProblemRed(palette()), 1.5, Qt::DashLine);
    const QColor Ink = palette().color(QPalette::Text);
    W.Ends->setColor(Ink);
    W.Ends->setBorderColor(Ink);
    for (qsizetype I = 0; I < W.Curves.size() && I < W.CurveColours.size(); ++I)
        DrawLine(W.Curves[I], LogColour(W.CurveColours[I]), 2, Qt::SolidLine);
}

namespace {

// An axis from Low to High labelled every Step. The axis lays out its ticks
// at each change, so neither the old step over the new range nor the new
// step over the old one may come first: a step of 0.2 over 1,400 Ah would
// build 7,000 labels for one moment.
void SetTicks(QValueAxis* Axis, double Low, double High, double Step)
{
    Axis->setTickInterval(std::max(Axis->tickInterval(), Step));
    Axis->setRange(Low, High);
    Axis->setTickInterval(Step);
}

} // namespace

int TLogsChart::Columns() const
{
    const int Width = static_cast<int>(W.Chart->plotArea().width());
    return Width > 16 ? Width : std::max(W.View->width(), 400);
}

void TLogsChart::Show(const Voltmere::TLogsPlot& Plot, const QStringList& Names, const QList<std::size_t>& Colours,
                      bool ByHours, const QString& Description)
{
    W.Hint->hide();
    W.View->show();
    W.XAxis->setTitleText(ByHours ? tr("Hours under load (h)") : tr("Charge delivered (Ah)"));
    // The data's own range, labelled at round numbers.
    SetTicks(W.XAxis, 0, Plot.XHigh, Plot.XStep);
    SetTicks(W.VoltsAxis, Plot.VoltsLow, Plot.VoltsHigh, Plot.VoltsStep);
    // One series a log, kept from one showing to the next where it can be.
    while (W.Curves.size() > static_cast<qsizetype>(Plot.Curves.size())) {
        QLineSeries* Extra = W.Curves.takeLast();
        W.Chart->removeSeries(Extra);
        delete Extra;
    }
    while (W.Curves.size() < static_cast<qsizetype>(Plot.Curves.size())) {
        auto* Curve = new QLineSeries;
        Curve->setObjectName(QStringLiteral("Curve"));
        W.Chart->addSeries(Curve);
        Curve->attachAxis(W.XAxis);
        Curve->attachAxis(W.VoltsAxis);
        W.Curves.append(Curve);
    }
    QList<QPointF> EndPoints;
    W.CurveColours.clear();
    for (std::size_t I = 0; I < Plot.Curves.size(); ++I) {
        const Voltmere::TLogCurve& Shown = Plot.Curves[I];
        QList<QPointF> Points;
        Points.reserve(static_cast<qsizetype>(Shown.Points.size()));
        for (const Voltmere::TCurvePoint& P : Shown.Points)
            Points.append(QPointF(P.X, P.Volts));
        // replace() redraws once for the whole list, where append() would per point.
        W.Curves[static_cast<qsizetype>(I)]->replace(Points);
        W.Curves[static_cast<qsizetype>(I)]->setName(Shown.Log < static_cast<std::size_t>(Names.size())
                                                       ? Names[static_cast<qsizetype>(Shown.Log)] : QString());
        // Each log in the colour it took when it was added.
        const std::size_t Colour = Shown.Log < static_cast<std::size_t>(Colours.size())
                                       ? Colours[static_cast<qsizetype>(Shown.Log)] : I;
        W.CurveColours.append(Colour);
        DrawLine(W.Curves[static_cast<qsizetype>(I)], LogColour(Colour), 2, Qt::SolidLine);
        if (Shown.Cut)
            EndPoints.append(QPointF(Shown.End.X, Shown.End.Volts));
    }
    W.Ends->replace(EndPoints);
    W.EndLine->replace({QPointF(0, Plot.EndVolts), QPointF(W.XAxis->max(), Plot.EndVolts)});
    W.View->setAccessibleDescription(Description);
    setAccessibleDescription(Description);
    W.ExportButton->setEnabled(true);
}

void TLogsChart::Clear(const QString& Hint)
{
    W.Hint->setText(Hint);
    W.View->hide();
    W.Hint->show();
    for (QLineSeries* Curve : W.Curves) {
        W.Chart->removeSeries(Curve);
        delete Curve;
    }
    W.Curves.clear();
    W.CurveColours.clear();
    W.EndLine->clear();
    W.Ends->clear();
    W.XAxis->setTitleText(tr("Charge delivered (Ah)"));
    SetTicks(W.XAxis, 0, 1, Voltmere::RoundStep(1));
    SetTicks(W.VoltsAxis, 0, 15, Voltmere::RoundStep(15));
    W.ExportButton->setEnabled(false);
    const QString Empty = Hint.isEmpty() ? tr("Empty until a log is read.") : Hint;
    W.View->setAccessibleDescription(Empty);
    setAccessibleDescription(Empty);
}
