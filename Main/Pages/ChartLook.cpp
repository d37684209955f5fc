/*
 * Gives charts the palette and font of a widget, and draws their series in colours suited to it.
 * ApplyChartLook copies the look once and keeps no link to the widget, so it has to run again
 * after each change; TChartPanel does that by calling its subclass's ApplyLook from changeEvent.
 * Series are coloured separately, through ChartColour with DrawLine or DrawMarks.
 */
#include "Main/Pages/ChartLook.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLegend>
#include <QPen>
#include <QScatterSeries>
#include <QWidget>
#include <QXYSeries>

#include "Main/Colours.h"

// White to black with a Share of 0.25 gives 0.75 in each channel, a light grey. Alpha is not
// blended: the result is opaque.
QColor Blend(const QColor& A, const QColor& B, qreal Share)
{
    return QColor::fromRgbF(A.redF() + (B.redF() - A.redF()) * Share, A.greenF() + (B.greenF() - A.greenF()) * Share,
                            A.blueF() + (B.blueF() - A.blueF()) * Share);
}

QColor ChartColour(Voltmere::THue Hue, const QWidget* From)
{
    return ToQColor(Voltmere::SeriesColour(Hue, ToColour(From->palette().color(QPalette::Base))));
}

void DrawLine(QXYSeries* Series, const QColor& Colour, qreal Width, Qt::PenStyle Style)
{
    QPen Pen(Colour);
    Pen.setWidthF(Width);
    Pen.setStyle(Style);
    Series->setPen(Pen);
}

void DrawMarks(QScatterSeries* Series, const QColor& Colour, std::size_t Count)
{
    Series->setColor(Colour);
    Series->setBorderColor(Colour);
    // Starts from the series' own pen, so that what is not set here stays as it was.
    QPen Border = Series->pen();
    Border.setColor(Colour);
    Border.setWidthF(1);
    Series->setPen(Border);
    Series->setMarkerSize(Voltmere::MarkerDiameter(Count));
}

void ApplyChartLook(QChart* Chart, QChartView* View, const QWidget* From, const QList<QAbstractAxis*>& Axes)
{
    const QPalette Colours = From->palette();
    const QColor Face = Colours.color(QPalette::Base);
    const QColor Ink = Colours.color(QPalette::Text);
    Chart->setBackgroundBrush(Face);
    Chart->setBackgroundPen(QPen(Blend(Face, Ink, 0.25)));
    Chart->setPlotAreaBackgroundVisible(false);
    Chart->setTitleBrush(Ink);
    Chart->setTitleFont(From->font());
    Chart->legend()->setLabelColor(Ink);
    Chart->legend()->setFont(From->font());
    // A name the legend has to shorten is shown whole under the pointer.
    Chart->legend()->setShowToolTips(true);
    for (QAbstractAxis* Axis : Axes) {
        Axis->setLabelsBrush(Ink);
        Axis->setLabelsFont(From->font());
        Axis->setTitleBrush(Ink);
        Axis->setTitleFont(From->font());
        Axis->setLinePenColor(Blend(Face, Ink, 0.6));
        Axis->setGridLineColor(Blend(Face, Ink, 0.3));
        Axis->setMinorGridLineColor(Blend(Face, Ink, 0.12));
    }
    // The view shows around the chart's face, so it takes the window's colour, not the field's.
    View->setBackgroundBrush(Colours.color(QPalette::Window));
    // The view's inner area is what a screen reader finds inside it: it
    // carries the chart's name too.
    View->viewport()->setAccessibleName(View->accessibleName());
}

void TChartPanel::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::FontChange)
        ApplyLook();
}

void LeaveDropsToTheWindow(QChartView* View)
{
    View->setAcceptDrops(false);
    // The viewport is a widget of its own and the one under the pointer, so refusing drops on the
    // view alone would not be enough.
    View->viewport()->setAcceptDrops(false);
}
