#pragma once
// The calculator window. What flows from a keystroke to the screen:
//   typing only changes a field's text;
//   leaving a field (the focus moving to another control of this window) runs
//   its exit handler: the core normalises the text, it is written back and, for
//   a time field, its rating label follows;
//   UpdateResult asks the core for the exponent text, writes it into Edit6 and
//   repaints PaintBox1 at once, whose paint draws the equation from the fields.
// The field texts are the calculator's whole state: every handler reads what
// it needs afresh and keeps nothing between events. The window does no
// arithmetic; failures from the core end in the default error report.
// The notebook's later pages, the workbench (Pages/Workbench.h), are classes
// of their own: they recompute as the user types and show failures in place.

#include <QFont>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TPaintBox;
class TWorkbench;

class TMain : public QWidget {
    Q_OBJECT

public:
    explicit TMain(QWidget* Parent = nullptr);

    // The window's font: a sans face at the design height of 11 pixels,
    // shared by every control.
    static QFont DesignFont();
    // The client area that a 330 x 436 outer size leaves inside a classic
    // frame; large enough for every control.
    static QSize DesignClientSize();

    // Set by FormCreate when the system has no decimal separator: the program
    // then ends silently before the window is shown.
    bool HaltRequested() const { return Halt; }

    QTabWidget* TabbedNotebook1 = nullptr;
    QLabel* Comment1 = nullptr; // the prompt line
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // t1, hours of the first rating
    QLabel* Label8 = nullptr;
    QLabel* Label3 = nullptr;   // the first rating's name, "C5 rating :", from t1
    QLineEdit* Edit3 = nullptr; // C1, ampere-hours at the first rating
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr; // t2, hours of the second rating
    QLabel* Label9 = nullptr;
    QLabel* Label4 = nullptr;   // the second rating's name, from t2
    QLineEdit* Edit4 = nullptr; // C2, ampere-hours at the second rating
    QLabel* Label6 = nullptr;
    QPushButton* Button1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label12 = nullptr;
    TPaintBox* PaintBox1 = nullptr; // the equation with the fields' numbers
    QFrame* Bevel2 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Edit5 = nullptr; // C20, greyed: never read, never written
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Edit6 = nullptr; // n, the result: free text until the next calculation
    QPushButton* Button2 = nullptr;
    // The pages after the first: discharge tests, a datasheet, a load.
    TWorkbench* Workbench = nullptr;

    // Event handlers, each run through the default error report.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void Edit1Enter(QObject* Sender);
    void Edit2Enter(QObject* Sender);
    void Edit3Enter(QObject* Sender);
    void Edit4Enter(QObject* Sender);
    void Edit5Enter(QObject* Sender);
    void Edit6Enter(QObject* Sender);
    void Edit1Exit(QObject* Sender);
    void Edit3Exit(QObject* Sender);
    void PaintBox1Paint(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    // Recomputes Edit6 from the four input fields and redraws the equation
    // before returning.
    void UpdateResult();
    char ReadDecimalSeparator();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void CreateControls();
    void WireEvents();
    void ControlEntered(QObject* Control);
    void ControlLeft(QObject* Control);
    void RunEnter(QObject* Control);
    void RunExit(QObject* Control);
    void AutoSizeLabel(QLabel* Label);
    void PromptForCapacity(const QLineEdit* Time, const char* TimeName);
    void PlaceRatingLabel(QLabel* Label);
    void BoundToScreen();

    QScrollArea* ScrollBox = nullptr;
    // The control that last received the focus from within this window; a
    // change of the window's activation leaves it in place.
    QPointer<QObject> ActiveControl;
    bool Centred = false;
    bool ScreenWatched = false;
    bool Halt = false;
};
