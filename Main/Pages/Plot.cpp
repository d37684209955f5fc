#include "Main/Pages/Plot.h"
#include "Main/Pages/ChartExport.h"
#include "Main/Pages/ChartLook.h"
#include "Main/Pages/PageSupport.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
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
    Chart_ = new QChart;
    Chart_->setAnimationOptions(QChart::NoAnimation);
    Chart_->legend()->setAlignment(Qt::AlignBottom);
    Chart_->setMargins(QMargins(2, 2, 2, 2));

    Line = new QLineSeries;
    Line->setName(LineName);
    Points = new QScatterSeries;
    Points->setName(PointsName);
    Points->setMarkerSize(8);
    Marked = new QScatterSeries;
    Marked->setName(MarkedName);
    Marked->setMarkerSize(13);
    Marked->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    for (QAbstractSeries* Series : std::initializer_list<QAbstractSeries*>{Line, Points, Marked})
        Chart_->addSeries(Series);

    XAxis = MakeLogAxis();
    YAxis = MakeLogAxis();
    Chart_->addAxis(XAxis, Qt::AlignBottom);
    Chart_->addAxis(YAxis, Qt::AlignLeft);
    for (QAbstractSeries* Series : std::initializer_list<QAbstractSeries*>{Line, Points, Marked}) {
        Series->attachAxis(XAxis);
        Series->attachAxis(YAxis);
    }

    View = new QChartView(Chart_, this);
    View->setObjectName(QStringLiteral("PlotView"));
    View->setRenderHint(QPainter::Antialiasing);
    View->setFocusPolicy(Qt::TabFocus);
    View->setAccessibleName(Name);

    Refusal = MakeNoteLine(this, "PlotRefusal", true);
    Refusal->setAlignment(Qt::AlignCenter);
    Refusal->hide();

    ExportButton = new QPushButton(QStringLiteral("E&xport plot"), this);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    ExportButton->setAccessibleName(QStringLiteral("Export the plot as PNG or SVG"));
    // The menu is a window of its own: it takes the page's font and colours
    // only when told to.
    auto* Menu = new QMenu(ExportButton);
    Menu->setAttribute(Qt::WA_WindowPropagation);
    Menu->addAction(QStringLiteral("Save as &PNG…"), this, [this] { Export(false); });
    Menu->addAction(QStringLiteral("Save as &SVG…"), this, [this] { Export(true); });
    ExportButton->setMenu(Menu);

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
    const QSize Button = ExportButton->sizeHint();
    const Voltmere::TChartSize Size = Voltmere::ReadableChartSize(width(), height() - ButtonRow);
    const QRect Area((width() - Size.Width) / 2, 0, Size.Width, Size.Height);
    View->setGeometry(Area);
    Refusal->setGeometry(Area.adjusted(12, 0, -12, 0));
    ExportButton->setGeometry(Area.right() - Button.width() + 1, Area.bottom() + 4, Button.width(),
                              std::min(Button.height(), ButtonRow - 4));
}

void TPlot::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    PlaceChildren();
}

// The chart in the window's colours and font: a dark chart on a dark
// desktop, its texts in the palette's own text colour on the palette's own
// field colour, so they read as well as any field's text does.
void TPlot::ApplyLook()
{
    if (ApplyingLook || View == nullptr)
        return;
    ApplyingLook = true;
    // The theme brings its own series colours; the line and the points keep
    // them, which read on the theme's face.
    const bool Dark = Voltmere::IsDark(ToColour(palette().color(QPalette::Base)));
    Chart_->setTheme(Dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    ApplyChartLook(Chart_, View, this, {XAxis, YAxis});
    const QColor Red = ProblemRed(palette());
    Marked->setColor(Red);
    Marked->setBorderColor(Red);
    // A series without a name (no points on the load page, no marked one on
    // the tests page) keeps no legend entry; setTheme brings them back.
    for (QAbstractSeries* Series : std::initializer_list<QAbstractSeries*>{Line, Points, Marked})
        for (QLegendMarker* Marker : Chart_->legend()->markers(Series))
            Marker->setVisible(!Series->name().isEmpty());
    ApplyingLook = false;
}

void TPlot::SetDescription(const QString& Description)
{
    if (View->accessibleDescription() != Description) {
        View->setAccessibleDescription(Description);
        setAccessibleDescription(Description);
    }
}

void TPlot::Show(const Voltmere::TPlotData& Data, const QString& Description)
{
    if (!Data.Refused.empty()) {
        Clear();
        Refusal->setText(ToQString(Data.Refused));
        Refusal->show();
        Refusal->raise();
        SetDescription(ToQString(Data.Refused));
        return;
    }
    Refusal->hide();
    XAxis->setTitleText(ToQString(Data.XTitle));
    YAxis->setTitleText(ToQString(Data.YTitle));
    // The core's frame, finite and bounded; set before the points so the
    // chart never lays out points against a stale range.
    XAxis->setRange(Data.X.Low, Data.X.High);
    YAxis->setRange(Data.Y.Low, Data.Y.High);
    // replace() redraws once for the whole list, where append() would per point.
    Points->replace(ToPoints(Data.Points));
    Line->replace(ToPoints(Data.Line));
    QList<QPointF> MarkedList;
    if (Data.Marked)
        MarkedList.append(QPointF(Data.Marked->X, Data.Marked->Y));
    Marked->replace(MarkedList);
    Chart_->setTitle(ToQString(Data.Caption));
    ExportButton->setEnabled(true);
    SetDescription(Description);
}

void TPlot::Clear()
{
    Points->clear();
    Line->clear();
    Marked->clear();
    XAxis->setRange(1, 10);
    YAxis->setRange(1, 10);
    Chart_->setTitle(QString());
    Refusal->hide();
    ExportButton->setEnabled(false);
    SetDescription(QStringLiteral("Empty until the fields above hold a result."));
}

QString TPlot::SavePng(const QString& Path, int Scale)
{
    return SaveChartPng(View, Path, Scale, palette().color(QPalette::Window));
}

QString TPlot::SaveSvg(const QString& Path)
{
    return SaveChartSvg(View, Path);
}

void TPlot::Export(bool Svg)
{
    ExportChart(this, View, Svg);
}

bool TPlot::ExportTo(const QString& Chosen, bool Svg)
{
    return ExportChartTo(this, View, Chosen, Svg);
}
