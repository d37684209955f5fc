#pragma once
// The workbench's charts in the window's colours and font: a dark chart on
// a dark desktop. The chart's face is the palette's field colour and its
// texts the palette's text colour, so they read as well as any field's text
// does; frame, axes and grid are blends of the two.

#include <QColor>
#include <QList>

class QAbstractAxis;
class QChart;
class QChartView;
class QWidget;

// A + (B - A) * Share, channel by channel.
QColor Blend(const QColor& A, const QColor& B, qreal Share);

// Gives Chart (shown in View) From's palette and font, on Axes. Call again
// on a palette or font change.
void ApplyChartLook(QChart* Chart, QChartView* View, const QWidget* From, const QList<QAbstractAxis*>& Axes);
