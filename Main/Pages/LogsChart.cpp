#include "Main/Pages/LogsChart.h"
#include "Main/Pages/ChartExport.h"
#include "Main/Pages/ChartLook.h"
#include "Main/Pages/PageSupport.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <QToolButton>
#include <QVBoxLayout>

#include "Common/Plots/PlotSeries.h"

TLogsChart::TLogsChart(QWidget* Parent) : TChartPanel(Parent)
{
    Chart = new QChart;
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->legend()->setAlignment(Qt::AlignBottom);
    Chart->setMargins(QMargins(2, 2, 2, 2));

    XAxis = new QValueAxis;
    VoltsAxis = new QValueAxis;
    for (QValueAxis* Axis : {XAxis, VoltsAxis}) {
        Axis->setLabelFormat(QStringLiteral("%g"));
        Axis->setTickType(QValueAxis::TicksDynamic);
        Axis->setTickAnchor(0);
    }
    VoltsAxis->setTitleText(QStringLiteral("Voltage under load (V)"));
    Chart->addAxis(XAxis, Qt::AlignBottom);
    Chart->addAxis(VoltsAxis, Qt::AlignLeft);

    EndLine = new QLineSeries;
    EndLine->setName(QStringLiteral("end voltage"));
    QPen Dashed(QColor(0xd0, 0x20, 0x20));
    Dashed.setStyle(Qt::DashLine);
    Dashed.setWidthF(1.5);
    EndLine->setPen(Dashed);
    Ends = new QScatterSeries;
    Ends->setName(QStringLiteral("reached"));
    Ends->setMarkerSize(10);
    Ends->setColor(QColor(0xd0, 0x20, 0x20));
    for (QAbstractSeries* Series : std::initializer_list<QAbstractSeries*>{EndLine, Ends}) {
        Chart->addSeries(Series);
        Series->attachAxis(XAxis);
        Series->attachAxis(VoltsAxis);
    }

    View = new QChartView(Chart, this);
    View->setObjectName(QStringLiteral("ChartView"));
    View->setRenderHint(QPainter::Antialiasing);
    View->setMinimumHeight(240);
    View->setFocusPolicy(Qt::TabFocus);
    View->setAccessibleName(QStringLiteral("Plot of the logs' voltage against the charge delivered"));

    ExportButton = MakeExportButton(this, View);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(View, 1);
    Layout->addWidget(ExportButton, 0, Qt::AlignRight);
    ApplyLook();
    Clear();
}

// The window's colours; the end voltage in the red problem texts take on
// this face.
void TLogsChart::ApplyLook()
{
    if (View == nullptr)
        return; // not built yet
    ApplyChartLook(Chart, View, this, {XAxis, VoltsAxis});
    const QColor Red = ProblemRed(palette());
    QPen Pen = EndLine->pen();
    Pen.setColor(Red);
    EndLine->setPen(Pen);
    Ends->setColor(Red);
    Ends->setBorderColor(Red);
}

int TLogsChart::Columns() const
{
    const int Width = static_cast<int>(Chart->plotArea().width());
    return Width > 16 ? Width : std::max(View->width(), 400);
}

void TLogsChart::Show(const Voltmere::TLogsPlot& Plot, const QStringList& Names, bool ByHours,
                      const QString& Description)
{
    XAxis->setTitleText(ByHours ? QStringLiteral("Hours under load (h)") : QStringLiteral("Charge delivered (Ah)"));
    // The data's own range, labelled at round numbers.
    XAxis->setRange(0, Plot.XHigh);
    XAxis->setTickInterval(Plot.XStep);
    VoltsAxis->setRange(Plot.VoltsLow, Plot.VoltsHigh);
    VoltsAxis->setTickInterval(Plot.VoltsStep);
    // One series a log, kept from one showing to the next where it can be.
    while (Curves.size() > static_cast<qsizetype>(Plot.Curves.size())) {
        QLineSeries* Extra = Curves.takeLast();
        Chart->removeSeries(Extra);
        delete Extra;
    }
    while (Curves.size() < static_cast<qsizetype>(Plot.Curves.size())) {
        auto* Curve = new QLineSeries;
        Chart->addSeries(Curve);
        Curve->attachAxis(XAxis);
        Curve->attachAxis(VoltsAxis);
        Curves.append(Curve);
    }
    QList<QPointF> EndPoints;
    for (std::size_t I = 0; I < Plot.Curves.size(); ++I) {
        const Voltmere::TLogCurve& Shown = Plot.Curves[I];
        QList<QPointF> Points;
        Points.reserve(static_cast<qsizetype>(Shown.Points.size()));
        for (const Voltmere::TCurvePoint& P : Shown.Points)
            Points.append(QPointF(P.X, P.Volts));
        // replace() redraws once for the whole list, where append() would per point.
        Curves[static_cast<qsizetype>(I)]->replace(Points);
        Curves[static_cast<qsizetype>(I)]->setName(Shown.Log < static_cast<std::size_t>(Names.size())
                                                       ? Names[static_cast<qsizetype>(Shown.Log)] : QString());
        if (Shown.Cut)
            EndPoints.append(QPointF(Shown.End.X, Shown.End.Volts));
    }
    Ends->replace(EndPoints);
    EndLine->replace({QPointF(0, Plot.EndVolts), QPointF(XAxis->max(), Plot.EndVolts)});
    View->setAccessibleDescription(Description);
    setAccessibleDescription(Description);
    ExportButton->setEnabled(true);
}

void TLogsChart::Clear()
{
    for (QLineSeries* Curve : Curves) {
        Chart->removeSeries(Curve);
        delete Curve;
    }
    Curves.clear();
    EndLine->clear();
    Ends->clear();
    XAxis->setTitleText(QStringLiteral("Charge delivered (Ah)"));
    XAxis->setRange(0, 1);
    XAxis->setTickInterval(Voltmere::RoundStep(1));
    VoltsAxis->setRange(0, 15);
    VoltsAxis->setTickInterval(Voltmere::RoundStep(15));
    ExportButton->setEnabled(false);
    const QString Empty = QStringLiteral("Empty until a log is read.");
    View->setAccessibleDescription(Empty);
    setAccessibleDescription(Empty);
}
