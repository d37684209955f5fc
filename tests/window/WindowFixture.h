#pragma once
// A real TMain on the offscreen platform, shown and active, with the default
// error report captured through its hook. Any other modal window that comes up
// fails the test and is closed, so a stray box never hangs the run.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "Common/Calculator/NumberText.h"
#include "Platform/Locale.h"
#include "Main/Main.h"
#include "Platform/FloatText.h"
#include "Platform/Gui/FailureReport.h"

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
    QStringList Unexpected;

private:
    void Check()
    {
        QWidget* Modal = QApplication::activeModalWidget();
        if (Modal == nullptr || Modal == Expected)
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
    QLineEdit* Field(const QString& Name) { return Main->findChild<QLineEdit*>(Name); }

    std::unique_ptr<TMain> Main;
    QList<TReport> Reports;
    std::function<void(QMessageBox&)> OnReport;
    TModalGuard Guard;
};

// Ends the test's window, then fails the test if a modal window it did not
// expect came up meanwhile (the guard has closed each already).
inline void CloseWindow(std::unique_ptr<TWindowFixture>& F)
{
    const QStringList Unexpected = F->Guard.Unexpected;
    F.reset();
    QVERIFY2(Unexpected.isEmpty(), qPrintable(Unexpected.join(QLatin1Char('\n'))));
}
