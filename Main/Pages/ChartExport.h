#pragma once
// A chart of a workbench page written as a picture on the user's request:
// the one file the user names, PNG at a chosen multiple of its size on
// screen or SVG, written whole or not at all (Platform/Gui/WholeFile.h).
// Every chart's "Export plot" goes through here, so each asks the same
// questions: the suffix is added to a name without it, and a file of that
// name is replaced only when the user agrees.

#include <QColor>
#include <QString>

class QAbstractButton;
class QChartView;
class QMenu;
class QPushButton;
class QWidget;

// The chart as a PNG at Scale times its size on screen, on Background;
// the reason when writing fails, or an empty text.
QString SaveChartPng(QChartView* View, const QString& Path, int Scale, const QColor& Background);
QString SaveChartSvg(QChartView* View, const QString& Path);

// The export once the user named a file: its suffix added, a file of that
// name replaced only when the user agrees, a PNG's size asked, the write's
// failure said. False when the user would rather name another.
bool ExportChartTo(QWidget* Owner, QChartView* View, const QString& Chosen, bool Svg);

// Asks for a file until one is written or the user gives up.
void ExportChart(QWidget* Owner, QChartView* View, bool Svg);

// Gives Button what every chart's "Export plot" has: its object name, its
// text with the access key Alt+X, its name for screen readers; and makes the
// menu, offering PNG and SVG of View asked for over Owner, that the caller
// sets on it.
QMenu* SetUpExportButton(QAbstractButton* Button, QWidget* Owner, QChartView* View);

// An "Export plot" push button, set up as above. A push button as every
// chart's: its access key opens the menu (a tool button's instant popup
// opens on a press of the mouse only) and its menu's arrow stands clear of
// the text.
QPushButton* MakeExportButton(QWidget* Owner, QChartView* View);
