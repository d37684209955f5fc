#include "Main/Pages/Plot.h"

#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScatterSeries>
#include <QSettings>
#include <QSvgGenerator>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/Gui/FailureReport.h"

namespace {

QLogValueAxis* MakeLogAxis(const QString& Title)
{
    auto* Axis = new QLogValueAxis;
    Axis->setBase(10);
    Axis->setLabelFormat(QStringLiteral("%g"));
    Axis->setMinorTickCount(8);
    Axis->setTitleText(Title);
    return Axis;
}

QList<QPointF> ToPoints(std::span<const Voltmere::TPlotPoint> Points)
{
    QList<QPointF> Result;
    Result.reserve(static_cast<qsizetype>(Points.size()));
    for (const Voltmere::TPlotPoint& P : Points)
        Result.append(QPointF(P.Amperes, P.Hours));
    return Result;
}

} // namespace

TPlot::TPlot(const QString& Name, const QString& PointsName, const QString& LineName, const QString& MarkedName,
             QWidget* Parent)
    : QWidget(Parent)
{
    Chart = new QChart;
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->legend()->setAlignment(Qt::AlignBottom);
    Chart->setMargins(QMargins(2, 2, 2, 2));

    Line = new QLineSeries;
    Line->setName(LineName);
    Points = new QScatterSeries;
    Points->setName(PointsName);
    Points->setMarkerSize(8);
    Marked = new QScatterSeries;
    Marked->setName(MarkedName);
    Marked->setMarkerSize(13);
    Marked->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    Marked->setColor(QColor(0xd0, 0x20, 0x20));
    for (QAbstractSeries* Series : std::initializer_list<QAbstractSeries*>{Line, Points, Marked})
        Chart->addSeries(Series);
    // A chart without points to show keeps no legend entry for them.
    if (PointsName.isEmpty())
        for (QLegendMarker* Marker : Chart->legend()->markers(Points))
            Marker->setVisible(false);

    AmperesAxis = MakeLogAxis(QStringLiteral("Current (A)"));
    HoursAxis = MakeLogAxis(QStringLiteral("Runtime (h)"));
    Chart->addAxis(AmperesAxis, Qt::AlignBottom);
    Chart->addAxis(HoursAxis, Qt::AlignLeft);
    for (QAbstractSeries* Series : std::initializer_list<QAbstractSeries*>{Line, Points, Marked}) {
        Series->attachAxis(AmperesAxis);
        Series->attachAxis(HoursAxis);
    }

    View = new QChartView(Chart, this);
    View->setObjectName(QStringLiteral("PlotView"));
    View->setRenderHint(QPainter::Antialiasing);
    View->setMinimumHeight(220);
    View->setFocusPolicy(Qt::TabFocus);
    View->setAccessibleName(Name);

    ExportButton = new QToolButton(this);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    ExportButton->setText(QStringLiteral("Export plot"));
    ExportButton->setAccessibleName(QStringLiteral("Export the plot as PNG or SVG"));
    ExportButton->setPopupMode(QToolButton::InstantPopup);
    auto* Menu = new QMenu(ExportButton);
    Menu->addAction(QStringLiteral("Save as PNG…"), this, [this] { Export(false); });
    Menu->addAction(QStringLiteral("Save as SVG…"), this, [this] { Export(true); });
    ExportButton->setMenu(Menu);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(View, 1);
    Layout->addWidget(ExportButton, 0, Qt::AlignRight);
    setAccessibleName(Name);
    Clear();
}

void TPlot::SetDescription(const QString& Description)
{
    if (View->accessibleDescription() != Description) {
        View->setAccessibleDescription(Description);
        setAccessibleDescription(Description);
    }
}

void TPlot::Show(std::span<const Voltmere::TPlotPoint> PointsData, std::span<const Voltmere::TPlotPoint> LineData,
                 std::optional<Voltmere::TPlotPoint> MarkedPoint, Voltmere::TAxisRange Amperes,
                 Voltmere::TAxisRange Hours, const QString& Description)
{
    AmperesAxis->setRange(Amperes.Low, Amperes.High);
    HoursAxis->setRange(Hours.Low, Hours.High);
    // replace() redraws once for the whole list, where append() would per point.
    Points->replace(ToPoints(PointsData));
    Line->replace(ToPoints(LineData));
    QList<QPointF> MarkedList;
    if (MarkedPoint)
        MarkedList.append(QPointF(MarkedPoint->Amperes, MarkedPoint->Hours));
    Marked->replace(MarkedList);
    ExportButton->setEnabled(true);
    SetDescription(Description);
}

void TPlot::Clear()
{
    Points->clear();
    Line->clear();
    Marked->clear();
    AmperesAxis->setRange(1, 10);
    HoursAxis->setRange(1, 10);
    ExportButton->setEnabled(false);
    SetDescription(QStringLiteral("Empty until the fields above hold a result."));
}

bool TPlot::SavePng(const QString& Path)
{
    return View->grab().save(Path, "PNG");
}

bool TPlot::SaveSvg(const QString& Path)
{
    QSvgGenerator Svg;
    Svg.setFileName(Path);
    Svg.setSize(View->size());
    Svg.setViewBox(View->rect());
    Svg.setTitle(View->accessibleName());
    Svg.setDescription(View->accessibleDescription());
    QPainter Painter;
    if (!Painter.begin(&Svg))
        return false;
    View->render(&Painter);
    return Painter.end();
}

// Only here, on the user's request, does the program write a file: the one
// the user names.
void TPlot::Export(bool Svg)
{
    // Qt's file dialog keeps its last folder and history in the user's
    // QtProject.conf when it closes, and cannot be told not to. The program
    // keeps no settings, so the user-scope settings point at a path no file
    // can be made under.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    const QString Filter = Svg ? QStringLiteral("SVG image (*.svg)") : QStringLiteral("PNG image (*.png)");
    QString Path = QFileDialog::getSaveFileName(this, ExportButton->text(), QString(), Filter);
    if (Path.isEmpty())
        return;
    const QString Suffix = Svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!Path.endsWith(Suffix, Qt::CaseInsensitive))
        Path += Suffix;
    if (!(Svg ? SaveSvg(Path) : SavePng(Path)))
        QMessageBox::warning(this, QString::fromLatin1(Voltmere::ApplicationTitle),
                             QStringLiteral("Could not write ") + Path + '.');
}
