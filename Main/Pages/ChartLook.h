#pragma once
// The workbench's charts in the window's colours and font: a dark chart on
// a dark desktop. The chart's face is the palette's field colour and its
// texts the palette's text colour, so they read as well as any field's text
// does; frame, axes and grid are blends of the two.

#include <QColor>
#include <QList>
#include <QWidget>

class QAbstractAxis;
class QChart;
class QChartView;

#include "Common/Plots/Schemes.h"

class QScatterSeries;
class QXYSeries;

// A + (B - A) * Share, channel by channel.
QColor Blend(const QColor& A, const QColor& B, qreal Share);

// Hue in the shade that stands out on the chart's face (From's field
// colour): the same hue on a light face and a dark one.
QColor ChartColour(Voltmere::THue Hue, const QWidget* From);

// A line series drawn in Colour, Width pixels wide, in Style.
void DrawLine(QXYSeries* Series, const QColor& Colour, qreal Width, Qt::PenStyle Style);

// Scatter marks filled with Colour and bordered with it (no white ring
// that would erase the data where they crowd), sized for Count of them.
void DrawMarks(QScatterSeries* Series, const QColor& Colour, std::size_t Count);

// Gives Chart (shown in View) From's palette and font, on Axes. Call again
// on a palette or font change.
void ApplyChartLook(QChart* Chart, QChartView* View, const QWidget* From, const QList<QAbstractAxis*>& Axes);

// A chart view takes drags by default and refuses what its scene does
// not: a file dropped on a plot would go nowhere. The view leaves them to
// its page and the window (a battery opens wherever it is dropped).
void LeaveDropsToTheWindow(QChartView* View);

// A widget that holds one of the workbench's charts: it takes the window's
// look when it is made (its constructor calls ApplyLook) and again whenever
// its palette or font changes. ApplyLook does nothing until the chart is
// built.
class TChartPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void changeEvent(QEvent* Event) override;
    virtual void ApplyLook() = 0;
};
