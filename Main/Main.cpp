#include "Main/Main.h"
#include "Main/Accessibility.h"
#include "Main/BatteryFileActions.h"
#include "Main/ColourChoice.h"
#include "Main/EquationDrawing.h"
#include "Main/FieldText.h"
#include "Main/PaintBox.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <string>

#include "Common/Calculator/Equation.h"
#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/Fields.h"
#include "Common/Calculator/NumberText.h"
#include "Platform/FloatText.h"
#include "Platform/Gui/FailureReport.h"
#include "Platform/Locale.h"

using Voltmere::Guarded;

TMain::TMain(QWidget* Parent) : QWidget(Parent)
{
    // The colours chosen under View (the desktop's unless another was
    // chosen), before any control is made.
    ApplyColourChoice(KeptColourChoice());
    CreateControls();
    BoundToScreen();
    WireEvents();
    DescribeForScreenReaders();
    Guarded(this, [this] { FormCreate(this); });
}

// The captions beside the fields are too short to stand alone ("t1 :", "Ah"),
// so each field is named after its role for a screen reader.
void TMain::DescribeForScreenReaders()
{
    AnnounceEquationAreasAsText();
    Edit1->setAccessibleName(QStringLiteral("t1, first rating time in hours"));
    Edit3->setAccessibleName(QStringLiteral("C1, capacity at the first rating in ampere-hours"));
    Edit2->setAccessibleName(QStringLiteral("t2, second rating time in hours"));
    Edit4->setAccessibleName(QStringLiteral("C2, capacity at the second rating in ampere-hours"));
    Edit5->setAccessibleName(QStringLiteral("C20 rating in ampere-hours, not used"));
    Edit6->setAccessibleName(QStringLiteral("Peukert's exponent"));
    Comment1->setAccessibleDescription(QStringLiteral("Prompt"));
    PaintBox1->setAccessibleDescription(QStringLiteral("Equation"));
}

void TMain::WireEvents()
{
    for (QWidget* Control : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Button1,
                                                            Button2, TabbedNotebook1->tabBar()})
        Control->installEventFilter(this);
    PaintBox1->OnPaint = [this](QObject* Sender) { PaintBox1Paint(Sender); };
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Button1Click(Button1); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Button2Click(Button2); }); });
    // "&Close" is the cancel button: Esc without modifiers presses it from anywhere in the window.
    auto* Cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    Cancel->setContext(Qt::WindowShortcut);
    connect(Cancel, &QShortcut::activated, Button2, &QPushButton::click);
}

bool TMain::eventFilter(QObject* Watched, QEvent* Event)
{
    // Return or Enter presses the focused button, as on the desktops our users
    // come from; Qt's buttons outside a dialog answer only Space.
    if (Event->type() == QEvent::KeyPress && (Watched == Button1 || Watched == Button2)) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        const bool Plain = (Key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (Plain && (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter)) {
            static_cast<QPushButton*>(Watched)->click();
            return true;
        }
    }
    if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut) {
        // The window losing or regaining activation (an error box over it,
        // another program, a context menu) moves no focus between controls:
        // neither an exit nor an enter. Otherwise a failing field would raise
        // its box again each time a box takes the focus.
        const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
        const bool ActivationOnly = Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason;
        if (Event->type() == QEvent::FocusIn)
            ControlEntered(Watched);
        else if (!ActivationOnly)
            ControlLeft(Watched);
    }
    return QWidget::eventFilter(Watched, Event);
}

// A focus arriving on the control that had it before is the window coming
// back; one arriving elsewhere while the window was inactive (a SetFocus from
// code, the first showing) still leaves the old control and enters the new.
void TMain::ControlEntered(QObject* Control)
{
    if (Control == ActiveControl)
        return;
    QPointer<QObject> Previous = ActiveControl;
    ActiveControl = Control;
    if (Previous)
        RunExit(Previous);
    RunEnter(Control);
}

void TMain::ControlLeft(QObject* Control)
{
    if (Control != ActiveControl)
        return;
    ActiveControl = nullptr;
    RunExit(Control);
}

void TMain::RunEnter(QObject* Control)
{
    Guarded(this, [this, Control] {
        if (Control == Edit1)
            Edit1Enter(Control);
        else if (Control == Edit2)
            Edit2Enter(Control);
        else if (Control == Edit3)
            Edit3Enter(Control);
        else if (Control == Edit4)
            Edit4Enter(Control);
        else if (Control == Edit5)
            Edit5Enter(Control);
        else if (Control == Edit6)
            Edit6Enter(Control);
    });
}

void TMain::RunExit(QObject* Control)
{
    Guarded(this, [this, Control] {
        if (Control == Edit1 || Control == Edit2)
            Edit1Exit(Control);
        else if (Control == Edit3 || Control == Edit4)
            Edit3Exit(Control);
    });
}

// The window grows at most to the screen's available area: every pixel of
// it costs memory and drawing, and a window larger than the screen shows
// nothing more.
void TMain::BoundToScreen()
{
    if (QScreen* Screen = screen(); Screen && !Screen->availableGeometry().isEmpty())
        setMaximumSize(Screen->availableGeometry().size());
}

// A window system may resize the window past its hints (one without a window
// manager does, at a script's request); it is put back at once, before its
// backing store and background would be made at that size.
void TMain::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    const QSize Bounded = size().boundedTo(maximumSize());
    if (Bounded != size())
        resize(Bounded);
}

void TMain::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (Event->spontaneous())
        return;
    if (QWindow* Handle = windowHandle(); Handle && !ScreenWatched) {
        ScreenWatched = true;
        connect(Handle, &QWindow::screenChanged, this, [this] { BoundToScreen(); });
    }
    if (!Centred) {
        // Centred once, on the outer size, and never off the top or left edge.
        Centred = true;
        if (QScreen* Screen = screen()) {
            const QRect Area = Screen->availableGeometry();
            const QSize Outer(330, 436);
            move(Area.x() + std::max(0, (Area.width() - Outer.width()) / 2),
                 Area.y() + std::max(0, (Area.height() - Outer.height()) / 2));
        }
    }
    Guarded(this, [this] { FormShow(this); });
}

void TMain::OpenFile(const QString& Path)
{
    BatteryFile->OpenAsked(Path);
}

void TMain::closeEvent(QCloseEvent* Event)
{
    if (BatteryFile->MayClose())
        Event->accept();
    else
        Event->ignore();
}

void TMain::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!TBatteryFileActions::DroppedFile(*Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* Event)
{
    const QString File = TBatteryFileActions::DroppedFile(*Event->mimeData());
    if (File.isEmpty())
        return;
    Event->acceptProposedAction();
    // Opened once the drop is over: the question about changes not saved,
    // or a failure's box, must not keep the program the file came from
    // waiting for the drop to end.
    QTimer::singleShot(0, this, [this, File] { OpenFile(File); });
}

char TMain::ReadDecimalSeparator()
{
    return Voltmere::SystemDecimalSeparator();
}

void TMain::FormCreate(QObject*)
{
    const char Separator = ReadDecimalSeparator();
    Voltmere::SetDecimalSeparator(Separator);
    if (Separator == Voltmere::NoSeparator)
        Halt = true;
}

void TMain::FormShow(QObject*)
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TMain::Edit1Enter(QObject*)
{
    Comment1->setText(QStringLiteral("Type the time in hours of the first C-rating. For example type 5 if this rating "
                                     "is a C5-rating or 10 when this is a C10-rating :"));
}

void TMain::Edit2Enter(QObject*)
{
    Comment1->setText(QStringLiteral("Type the time in hours of the second C-rating. For example type 10 if this "
                                     "rating is a C10-rating or 20 when this is a C20-rating :"));
}

// The capacity prompt names the rating's time, once there is one.
void TMain::PromptForCapacity(const QLineEdit* Time, const char* TimeName)
{
    if (Time->text().isEmpty())
        Comment1->setText(QStringLiteral("First type the time of this C-rating in the '") + QLatin1String(TimeName)
                          + QStringLiteral("' edit-box!"));
    else
        Comment1->setText(QStringLiteral("Type the battery capacity for the ") + Time->text()
                          + QStringLiteral("hr discharge rate :"));
}

void TMain::Edit3Enter(QObject*)
{
    PromptForCapacity(Edit1, "t1");
}

void TMain::Edit4Enter(QObject*)
{
    PromptForCapacity(Edit2, "t2");
}

void TMain::Edit5Enter(QObject*)
{
    Comment1->clear();
}

void TMain::Edit6Enter(QObject*)
{
    Comment1->clear();
}

// Serves both time fields; the sender tells which rating label follows.
void TMain::Edit1Exit(QObject* Sender)
{
    auto* Edit = qobject_cast<QLineEdit*>(Sender);
    if (Edit == nullptr)
        throw Voltmere::TFailure(Voltmere::MsgInvalidCast);
    const std::string Text = Voltmere::NormaliseTime(TextOf(Edit));
    WriteField(Edit, Text);
    QLabel* Rating = Edit == Edit1 ? Label3 : Label4;
    Rating->setText(ToQString(Voltmere::RatingCaption(Text)));
    PlaceRatingLabel(Rating);
    UpdateResult();
}

void TMain::Edit3Exit(QObject* Sender)
{
    auto* Edit = qobject_cast<QLineEdit*>(Sender);
    if (Edit == nullptr)
        throw Voltmere::TFailure(Voltmere::MsgInvalidCast);
    WriteField(Edit, Voltmere::NormaliseCapacity(TextOf(Edit)));
    UpdateResult();
}

// A failure leaves Edit6 as it was and asks for no repaint.
void TMain::UpdateResult()
{
    WriteField(Edit6, Voltmere::ExponentText(TextOf(Edit1), TextOf(Edit3), TextOf(Edit2), TextOf(Edit4)));
    PaintBox1->repaint();
}

// Paints never raise a box: an equation that cannot be built leaves the area
// empty until the fields change.
void TMain::PaintBox1Paint(QObject*)
{
    try {
        const Voltmere::TEquationTexts Texts = Voltmere::EquationTexts(Voltmere::TFieldTexts{
            .T1 = TextOf(Edit1), .C1 = TextOf(Edit3), .T2 = TextOf(Edit2), .C2 = TextOf(Edit4), .Result = TextOf(Edit6)});
        const QImage Equation = RenderEquation(Texts, PaintBox1->font(), PaintBox1->size(),
                                               PaintBox1->devicePixelRatioF(), EquationColours(PaintBox1->palette()));
        QPainter Canvas(PaintBox1);
        Canvas.drawImage(QPoint(0, 0), Equation);
        SetEquationText(*PaintBox1, Voltmere::PlainEquation(Texts));
    } catch (const Voltmere::TFailure&) {
        SetEquationText(*PaintBox1, std::string());
    }
}

// "Calculate" only moves the focus: leaving the field being edited has
// already recomputed the result.
void TMain::Button1Click(QObject*)
{
    for (QLineEdit* Edit : {Edit1, Edit3, Edit2, Edit4}) {
        if (Edit->text().isEmpty()) {
            Edit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TMain::Button2Click(QObject*)
{
    close();
}
