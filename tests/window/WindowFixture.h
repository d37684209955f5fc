#pragma once
// A real TMain on the offscreen platform, shown and active, with the default
// error report captured through its hook. Any other modal window that comes up
// fails the test and is closed, so a stray box never hangs the run. The
// window keeps its controls to itself; the fixture finds them by their object
// names, the names Main.h lists.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "Common/Calculator/NumberText.h"
#include "Platform/Locale.h"
#include "Main/Main.h"
#include "Main/PaintBox.h"
#include "Main/Pages/Workbench.h"
#include "Platform/FloatText.h"
#include "Platform/Gui/FailureReport.h"
#include "PageFixture.h"

struct TReport {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

class TModalGuard : public QObject {
public:
    TModalGuard()
    {
        Poll.setInterval(20);
        QObject::connect(&Poll, &QTimer::timeout, this, [this] { Check(); });
        Poll.start();
    }
    // A modal window the test itself shows on purpose.
    QPointer<QWidget> Expected;
    // Answers a modal window the test expects the program to show (a
    // question, a file dialog) as a user would; true when it did.
    std::function<bool(QWidget* Modal)> Answer;
    QStringList Unexpected;

private:
    void Check()
    {
        QWidget* Modal = QApplication::activeModalWidget();
        if (Modal == nullptr || Modal == Expected)
            return;
        if (Answer && Answer(Modal))
            return;
        auto* Box = qobject_cast<QMessageBox*>(Modal);
        Unexpected << (Modal->windowTitle() + QStringLiteral(": ") + (Box ? Box->text() : QString()));
        Modal->close();
    }
    QTimer Poll;
};

class TWindowFixture {
public:
    TWindowFixture()
    {
        Voltmere::SetReportHook([this](QMessageBox& Box) {
            Reports.append(TReport{Box.windowTitle(), Box.text(), Box.icon(), Box.standardButtons()});
            if (OnReport)
                OnReport(Box);
        });
        Main = std::make_unique<TMain>();
        FindControls();
        // The tests type "." unless a test sets another separator.
        Voltmere::SetDecimalSeparator('.');
        Main->show();
    }
    ~TWindowFixture()
    {
        Main.reset();
        Voltmere::SetReportHook({});
        Voltmere::SetDecimalSeparator('.');
    }
    bool WaitActive() { return QTest::qWaitForWindowActive(Main.get()); }

    // A real focus change into Field, as a click would make it.
    void Focus(QLineEdit* Field)
    {
        Field->setFocus(Qt::MouseFocusReason);
    }
    // Types Text into the field that has the focus and leaves it with Tab.
    void TypeAndTab(const QString& Text)
    {
        QTest::keyClicks(QApplication::focusWidget(), Text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // A field or label named by a test's table of cases.
    QLineEdit* Field(const QString& Name) { return Control<QLineEdit>(*Main, qPrintable(Name)); }
    QLabel* Label(const QString& Name) { return Control<QLabel>(*Main, qPrintable(Name)); }

    std::unique_ptr<TMain> Main;
    // The controls the tests use by name, found once the window is made; a
    // missing one fails init(), so no test body runs without it.
    QTabWidget* TabbedNotebook1 = nullptr;
    QLabel* Comment1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    TWorkbench* Workbench = nullptr;
    QList<TReport> Reports;
    std::function<void(QMessageBox&)> OnReport;
    TModalGuard Guard;

private:
    void FindControls()
    {
        TabbedNotebook1 = Control<QTabWidget>(*Main, "TabbedNotebook1");
        Comment1 = Control<QLabel>(*Main, "Comment1");
        Edit1 = Control<QLineEdit>(*Main, "Edit1");
        Edit2 = Control<QLineEdit>(*Main, "Edit2");
        Edit3 = Control<QLineEdit>(*Main, "Edit3");
        Edit4 = Control<QLineEdit>(*Main, "Edit4");
        Edit5 = Control<QLineEdit>(*Main, "Edit5");
        Edit6 = Control<QLineEdit>(*Main, "Edit6");
        Label3 = Control<QLabel>(*Main, "Label3");
        Label4 = Control<QLabel>(*Main, "Label4");
        Label8 = Control<QLabel>(*Main, "Label8");
        Label9 = Control<QLabel>(*Main, "Label9");
        Button1 = Control<QPushButton>(*Main, "Button1");
        Button2 = Control<QPushButton>(*Main, "Button2");
        PaintBox1 = Control<TPaintBox>(*Main, "PaintBox1");
        Workbench = Control<TWorkbench>(*Main, "Workbench");
    }
};

// Ends the test's window, then fails the test if a modal window it did not
// expect came up meanwhile (the guard has closed each already).
inline void CloseWindow(std::unique_ptr<TWindowFixture>& F)
{
    const QStringList Unexpected = F->Guard.Unexpected;
    F.reset();
    QVERIFY2(Unexpected.isEmpty(), qPrintable(Unexpected.join(QLatin1Char('\n'))));
}
