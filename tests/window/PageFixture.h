#pragma once
// A workbench page tested on its own, as a top-level window on the offscreen
// platform: shown at a size of the test's choosing, fields typed into as a
// user would, with a real focus change into each.

#include <QLineEdit>
#include <QWidget>
#include <QtTest>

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

// The control of Page named Name, of type T: a page keeps its controls to
// itself, and a test finds them as a screen reader would, by name. Stops
// the suite when there is none, rather than crash on it.
template <class T>
T* FindControl(const QWidget& Page, const char* Name)
{
    T* Control = Page.findChild<T*>(QLatin1String(Name));
    if (Control == nullptr)
        qFatal("no control named %s of the type asked for", Name);
    return Control;
}
