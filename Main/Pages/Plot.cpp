#include "Main/Pages/Plot.h"
#include "Main/Pages/ChartExport.h"
#include "Main/Pages/ChartLook.h"
#include "Main/Pages/PageSupport.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>

#include <cmath>

#include "Common/Plots/Contrast.h"
#include "Platform/Gui/FailureReport.h"

namespace {

QLogValueAxis* MakeLogAxis()
{
    auto* Axis = new QLogValueAxis;
    Axis->setBase(10);
    Axis->setLabelFormat(QStringLiteral("%g"));
    Axis->setMinorTickCount(8);
    return Axis;
}

QList<QPointF> ToPoints(const std::vector<Voltmere::TPlotPoint>& Points)
{
    QList<QPointF> Result;
    Result.reserve(static_cast<qsizetype>(Points.size()));
    for (const Voltmere::TPlotPoint& P : Points)
        Result.append(QPointF(P.X, P.Y));
    return Result;
}

// The room under the chart for the export button.
constexpr int ButtonRow = 30;

} // namespace

TPlot::TPlot(const QString& Name, const QString& PointsName, const QString& LineName, const QString& MarkedName,
             QWidget* Parent)
    : TChartPanel(Parent)
{
    W.Chart = new QChart;
    W.Chart->setAnimationOptions(QChart::NoAnimation);
    W.Chart->legend()->setAlignment(Qt::AlignBottom);
    W.Chart->setMargins(QMargins(2, 2, 2, 2));

    W.Line = new QLineSeries;
    W.Line->setObjectName(QStringLiteral("Line"));
    W.Line->setName(LineName);
    W.Points = new QScatterSeries;
    W.Points->setObjectName(QStringLiteral("Points"));
    W.Points->setName(PointsName);
    W.Marked = new QScatterSeries;
    W.Marked->setObjectName(QStringLiteral("Marked"));
    W.Marked->setName(MarkedName);
    W.Marked->setMarkerSize(13);
    W.Marked->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    for (int I = 0; I < 2; ++I) {
        W.Curves[I] = new QLineSeries;
        W.Curves[I]->setObjectName(QStringLiteral("Curve%1").arg(I + 1));
    }
    for (QAbstractSeries* Series : AllSeries())
        W.Chart->addSeries(Series);

    W.XAxis = MakeLogAxis();
    W.YAxis = MakeLogAxis();
    W.XAxis->setObjectName(QStringLiteral("XAxis"));
    W.YAxis->setObjectName(QStringLiteral("YAxis"));
    W.Chart->addAxis(W.XAxis, Qt::AlignBottom);
    W.Chart->addAxis(W.YAxis, Qt::AlignLeft);
    for (QAbstractSeries* Series : AllSeries()) {
        Series->attachAxis(W.XAxis);
        Series->attachAxis(W.YAxis);
    }

    W.View = new QChartView(W.Chart, this);
    W.View->setObjectName(QStringLiteral("PlotView"));
    LeaveDropsToTheWindow(W.View);
    W.View->setRenderHint(QPainter::Antialiasing);
    W.View->setFocusPolicy(Qt::TabFocus);
    W.View->setAccessibleName(Name);

    W.Refusal = MakeNoteLine(this, "PlotRefusal", true);
    W.Refusal->setAlignment(Qt::AlignCenter);
    W.Refusal->hide();

    W.ExportButton = new QPushButton(this);
    W.ExportButton->setMenu(SetUpExportButton(W.ExportButton, this, W.View));

    setAccessibleName(Name);
    ApplyLook();
    Clear();
}

QSize TPlot::sizeHint() const
{
    return QSize(380, 300 + ButtonRow);
}

QSize TPlot::minimumSizeHint() const
{
    return QSize(260, 220 + ButtonRow);
}

// The chart keeps a readable aspect inside whatever room the page gives,
// centred, with the export button under its right edge.
void TPlot::PlaceChildren()
{
    const QSize Button = W.ExportButton->sizeHint();
    const Voltmere::TChartSize Size = Voltmere::ReadableChartSize(width(), height() - ButtonRow);
    const QRect Area((width() - Size.Width) / 2, 0, Size.Width, Size.Height);
    W.View->setGeometry(Area);
    W.Refusal->setGeometry(Area.adjusted(12, 0, -12, 0));
    W.ExportButton->setGeometry(Area.right() - Button.width() + 1, Area.bottom() + 4, Button.width(),
                              std::min(Button.height(), ButtonRow - 4));
}

void TPlot::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    PlaceChildren();
}

// The chart in the window's colours and font: a dark chart on a dark
// desktop, its texts in the palette's own text colour on the palette's own
// field colour, so they read as well as any field's text does. Each series
// keeps its hue in either (the law blue, the points orange, the marked one
// the problem red, the other laws green and purple), in the shade that
// stands out on the face, and its own shape in the legend: a line, a
// dashed or dotted line, a dot, a square.
void TPlot::ApplyLook()
{
    if (ApplyingLook || W.View == nullptr)
        return;
    ApplyingLook = true;
    ApplyChartLook(W.Chart, W.View, this, {W.XAxis, W.YAxis});
    W.Chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    DrawLine(W.Line, ChartColour(Voltmere::THue::Blue, this), 2, Qt::SolidLine);
    DrawMarks(W.Points, ChartColour(Voltmere::THue::Orange, this), static_cast<std::size_t>(W.Points->count()));
    const QColor Red = ProblemRed(palette());
    W.Marked->setColor(Red);
    W.Marked->setBorderColor(Red);
    DrawLine(W.Curves[0], ChartColour(Voltmere::THue::BluishGreen, this), 2, Qt::DashLine);
    DrawLine(W.Curves[1], ChartColour(Voltmere::THue::ReddishPurple, this), 2, Qt::DotLine);
    ShowLegendMarkers();
    ApplyingLook = false;
}

QList<QAbstractSeries*> TPlot::AllSeries() const
{
    return {W.Line, W.Points, W.Marked, W.Curves[0], W.Curves[1]};
}

// A series without a name (no points on the load page, no marked one on
// the tests page, a curve not drawn) keeps no legend entry; a new look may
// bring them back.
void TPlot::ShowLegendMarkers()
{
    for (QAbstractSeries* Series : AllSeries())
        for (QLegendMarker* Marker : W.Chart->legend()->markers(Series))
            Marker->setVisible(!Series->name().isEmpty());
}

void TPlot::SetDescription(const QString& Description)
{
    if (W.View->accessibleDescription() != Description) {
        W.View->setAccessibleDescription(Description);
        setAccessibleDescription(Description);
    }
}

void TPlot::Show(const Voltmere::TPlotData& Data, const QString& Description)
{
    if (!Data.Refused.empty()) {
        Clear();
        W.Refusal->setText(ToQString(Data.Refused));
        W.Refusal->show();
        W.Refusal->raise();
        SetDescription(ToQString(Data.Refused));
        return;
    }
    W.Refusal->hide();
    W.XAxis->setTitleText(ToQString(Data.XTitle));
    W.YAxis->setTitleText(ToQString(Data.YTitle));
    // The core's frame, finite and bounded; set before the points so the
    // chart never lays out points against a stale range.
    W.XAxis->setRange(Data.X.Low, Data.X.High);
    W.YAxis->setRange(Data.Y.Low, Data.Y.High);
    // replace() redraws once for the whole list, where append() would per point.
    W.Points->replace(ToPoints(Data.Points));
    // Smaller marks as they crowd.
    W.Points->setMarkerSize(Voltmere::MarkerDiameter(Data.Points.size()));
    W.Line->replace(ToPoints(Data.Line));
    QList<QPointF> MarkedList;
    if (Data.Marked)
        MarkedList.append(QPointF(Data.Marked->X, Data.Marked->Y));
    W.Marked->replace(MarkedList);
    for (std::size_t I = 0; I < 2; ++I) {
        const bool Drawn = I < Data.Curves.size();
        W.Curves[I]->setName(Drawn ? ToQString(Data.Curves[I].Name) : QString());
        W.Curves[I]->replace(Drawn ? ToPoints(Data.Curves[I].Points) : QList<QPointF>());
    }
    ShowLegendMarkers();
    W.Chart->setTitle(ToQString(Data.Caption));
    W.ExportButton->setEnabled(true);
    SetDescription(Description);
}

void TPlot::Clear()
{
    W.Points->clear();
    W.Line->clear();
    W.Marked->clear();
    for (QLineSeries* Curve : W.Curves) {
        Curve->clear();
        Curve->setName(QString());
    }
    ShowLegendMarkers();
    W.XAxis->setRange(1, 10);
    W.YAxis->setRange(1, 10);
    W.Chart->setTitle(QString());
    W.Refusal->hide();
    W.ExportButton->setEnabled(false);
    SetDescription(tr("Empty until the fields above hold a result."));
}

QString TPlot::SavePng(const QString& Path, int Scale)
{
    return SaveChartPng(W.View, Path, Scale, palette().color(QPalette::Window));
}

QString TPlot::SaveSvg(const QString& Path)
{
    return SaveChartSvg(W.View, Path);
}

bool TPlot::ExportTo(const QString& Chosen, bool Svg)
{
    return ExportChartTo(this, W.View, Chosen, Svg);
}
