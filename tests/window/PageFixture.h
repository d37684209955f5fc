#pragma once
// A workbench page tested on its own, as a top-level window on the offscreen
// platform: shown at a size of the test's choosing, fields typed into as a
// user would, with a real focus change into each. A page keeps its controls
// to itself; tests find them by their object names, and a chart's series and
// axes by theirs inside the chart.

#include <QByteArray>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

// The control of type T named Name inside Window: a page keeps its controls
// to itself, and a test finds them as a screen reader would, by name. A
// missing one stops the suite with its name and type, rather than crash on
// it: QtTest has no way to end the calling test from here.
template <class T>
T* Control(const QObject& Window, const char* Name)
{
    T* Found = Window.findChild<T*>(QLatin1String(Name));
    if (Found == nullptr)
        qFatal("no %s named \"%s\" in %s", T::staticMetaObject.className(), Name, Window.metaObject()->className());
    return Found;
}

// The chart shown by the chart view named View inside Owner (a plot's is
// "PlotView", the logs chart's "ChartView").
inline QChart* ChartIn(const QObject& Owner, const char* View = "PlotView")
{
    auto* Found = Control<QChartView>(Owner, View);
    return Found ? Found->chart() : nullptr;
}

// A series or an axis of type T named Name in the chart of the view named
// View inside Owner; missing, it fails the test as Control does.
template <class T>
T* ChartPart(const QObject& Owner, const char* Name, const char* View = "PlotView")
{
    QChart* Chart = ChartIn(Owner, View);
    return Chart ? Control<T>(*Chart, Name) : nullptr;
}

// Shows Page at Size; false when it never gets exposed.
[[nodiscard]] inline bool ShowPage(QWidget& Page, QSize Size)
{
    Page.resize(Size);
    Page.show();
    return QTest::qWaitForWindowExposed(&Page);
}

// Fails the test at the first field of Page with no name for screen readers.
inline void CheckEveryFieldNamed(const QWidget& Page)
{
    for (QLineEdit* Edit : Page.findChildren<QLineEdit*>())
        QVERIFY2(!Edit->accessibleName().isEmpty(), qPrintable(Edit->objectName()));
}

// Whether Widget takes the focus and shows on Page.
inline bool IsControl(const QWidget& Page, const QWidget* Widget)
{
    return Widget->focusPolicy() != Qt::NoFocus && Widget->isVisibleTo(&Page);
}

// Fails the test at the first control of Page (a widget that takes the
// focus, as the page shows it, and is no part of another control, as a
// table's viewport is) without an object name, or with a name another
// control of the page has: tests find controls by these names.
inline void CheckEveryControlNamed(const QWidget& Page)
{
    QStringList Names;
    for (QWidget* Widget : Page.findChildren<QWidget*>()) {
        bool Part = false;
        for (QWidget* Up = Widget->parentWidget(); Up != &Page && Up != nullptr; Up = Up->parentWidget())
            Part = Part || IsControl(Page, Up);
        if (Part || !IsControl(Page, Widget))
            continue;
        const QString Name = Widget->objectName();
        QVERIFY2(!Name.isEmpty(), Widget->metaObject()->className());
        QVERIFY2(!Names.contains(Name), qPrintable(Name));
        Names << Name;
    }
}

// Replaces Edit's text with Text, typed after a Tab into it; an empty Text
// clears it with Backspace, as a user would.
inline void TypeInto(QLineEdit* Edit, const QString& Text)
{
    Edit->setFocus(Qt::TabFocusReason);
    Edit->selectAll();
    if (Text.isEmpty())
        QTest::keyClick(Edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(Edit, Text);
}
