#include "Main/Pages/PageSupport.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"
#include "Platform/Message.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QFileInfo>
#include <QSettings>
#include <QSignalBlocker>

#include <algorithm>

#include "Common/Plots/Contrast.h"
#include "Platform/Gui/FailureReport.h"

namespace {

const char* const MarkedProperty = "voltmereMarked";
const char* const HelpProperty = "voltmereHelp";

} // namespace

QString LinesText(const std::vector<std::string>& Lines)
{
    QStringList Shown;
    for (const std::string& Line : Lines)
        Shown << ToQString(Line);
    return Shown.join(QLatin1Char('\n'));
}

namespace {

// A note line as a screen reader meets it: named by its text (or the name
// it was given), and while it says nothing, not shown at all, rather than
// a nameless line among the page's controls.
class TNoteAccessible : public QAccessibleWidget {
public:
    explicit TNoteAccessible(QLabel* Label) : QAccessibleWidget(Label, QAccessible::StaticText) {}
    QString text(QAccessible::Text Kind) const override
    {
        const auto* Label = static_cast<const QLabel*>(widget());
        if (Kind == QAccessible::Name)
            return Label->accessibleName().isEmpty() ? Label->text() : Label->accessibleName();
        if (Kind == QAccessible::Description && !Label->accessibleName().isEmpty()
            && Label->accessibleDescription().isEmpty())
            return Label->text();
        return QAccessibleWidget::text(Kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        if (static_cast<const QLabel*>(widget())->text().isEmpty())
            State.invisible = true;
        return State;
    }
};

QAccessibleInterface* NoteAccessible(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String("QLabel"))
        if (auto* Note = dynamic_cast<TNoteLine*>(Object))
            return new TNoteAccessible(Note);
    return nullptr;
}

} // namespace

TNoteLine::TNoteLine(QWidget* Parent, bool IsProblem) : QLabel(Parent), Problem(IsProblem)
{
    static const bool Installed = [] {
        QAccessible::installFactory(NoteAccessible);
        return true;
    }();
    Q_UNUSED(Installed);
    ApplyColour();
}

void TNoteLine::SetProblem(bool IsProblem)
{
    if (Problem == IsProblem)
        return;
    Problem = IsProblem;
    if (!Problem) {
        // Back to the face's own text colour.
        QPalette Colours = palette();
        Colours.setColor(QPalette::WindowText, QApplication::palette(this).color(QPalette::WindowText));
        setPalette(Colours);
    }
    ApplyColour();
}

void TNoteLine::changeEvent(QEvent* Event)
{
    QLabel::changeEvent(Event);
    if (Event->type() == QEvent::PaletteChange)
        ApplyColour();
}

void TNoteLine::ApplyColour()
{
    if (!Problem || Applying)
        return;
    Applying = true;
    QPalette Colours = palette();
    Colours.setColor(QPalette::WindowText, ProblemRed(Colours));
    setPalette(Colours);
    Applying = false;
}

TResultField::TResultField(QWidget* Parent, int Wide) : QLineEdit(Parent), Characters(Wide)
{
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFixedWidth(FieldWidth(this, Characters));
    ApplyColour();
    connect(this, &QLineEdit::textChanged, this, &TResultField::FitWidth);
}

void TResultField::FitWidth()
{
    // The text, a space's room at either end, inside the frame's margins.
    const int Text = fontMetrics().horizontalAdvance(text() + QStringLiteral("  ")) + 14;
    const int Wide = std::max(FieldWidth(this, Characters), Text);
    if (Wide != width() || minimumWidth() != Wide)
        setFixedWidth(Wide);
}

void TResultField::changeEvent(QEvent* Event)
{
    QLineEdit::changeEvent(Event);
    if (Event->type() == QEvent::PaletteChange)
        ApplyColour();
    else if (Event->type() == QEvent::FontChange)
        FitWidth();
}

void TResultField::ApplyColour()
{
    if (Applying)
        return;
    Applying = true;
    QPalette Colours = palette();
    Colours.setColor(QPalette::Base, Colours.color(QPalette::Window));
    Colours.setColor(QPalette::Text, Colours.color(QPalette::WindowText));
    setPalette(Colours);
    Applying = false;
}

int FieldWidth(const QWidget* Field, int Characters)
{
    // Digits, a decimal mark and a unit, inside the frame's margins.
    return Field->fontMetrics().horizontalAdvance(QString(Characters, QLatin1Char('0'))) + 14;
}

QLineEdit* MakeInputField(QWidget* Parent, const char* Name, const QString& AccessibleName, int Characters)
{
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(QLatin1String(Name));
    Edit->setMaxLength(FieldMaxLength);
    Edit->setAccessibleName(AccessibleName);
    Edit->setFixedWidth(FieldWidth(Edit, Characters));
    KeepStartInView(Edit);
    return Edit;
}

QLineEdit* MakeResultField(QWidget* Parent, const char* Name, const QString& AccessibleName, int Characters)
{
    auto* Edit = new TResultField(Parent, Characters);
    Edit->setObjectName(QLatin1String(Name));
    Edit->setAccessibleName(AccessibleName);
    KeepStartInView(Edit);
    return Edit;
}

QLabel* MakeCaption(QWidget* Parent, const QString& Text, QWidget* Buddy)
{
    auto* Label = new QLabel(Text, Parent);
    Label->setTextFormat(Qt::PlainText);
    if (Buddy)
        Label->setBuddy(Buddy);
    return Label;
}

QLabel* MakeNoteLine(QWidget* Parent, const char* Name, bool Problem, int Lines)
{
    auto* Label = new TNoteLine(Parent, Problem);
    if (Lines > 0)
        Label->setMinimumHeight(Label->fontMetrics().lineSpacing() * Lines + 2);
    Label->setObjectName(QLatin1String(Name));
    Label->setTextFormat(Qt::PlainText);
    Label->setWordWrap(true);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return Label;
}

QLabel* MakeIntro(QWidget* Parent, const QString& Text)
{
    auto* Intro = new QLabel(Text, Parent);
    Intro->setWordWrap(true);
    return Intro;
}

QPushButton* MakeCopyButton(QWidget* Parent, const QString& AccessibleName)
{
    auto* Button = new QPushButton(QCoreApplication::translate("PageSupport", "C&opy summary"), Parent);
    Button->setObjectName(QStringLiteral("CopyButton"));
    Button->setAccessibleName(AccessibleName);
    return Button;
}

// A field's tooltip: its problem, then its help.
QString FieldToolTip(const QLineEdit* Edit, const std::string& Problem)
{
    const QString Help = Edit->property(HelpProperty).toString();
    if (Problem.empty())
        return Help;
    return Help.isEmpty() ? ToQString(Problem) : ToQString(Problem) + QStringLiteral("\n\n") + Help;
}

void SetFieldHelp(QLineEdit* Edit, const QString& Help)
{
    const bool Marked = IsMarked(Edit);
    Edit->setProperty(HelpProperty, Help);
    if (!Marked)
        Edit->setToolTip(Help);
}

void MarkField(QLineEdit* Edit, const std::string& Problem)
{
    const bool Marked = !Problem.empty();
    // The field says its problem as the page's problems do, a sentence.
    const std::string Said = Marked ? Voltmere::MessageText(Problem) : std::string();
    const QString Tip = FieldToolTip(Edit, Said);
    if (Edit->property(MarkedProperty).toBool() == Marked && Edit->toolTip() == Tip)
        return;
    Edit->setProperty(MarkedProperty, Marked);
    Edit->setToolTip(Tip);
    Edit->setAccessibleDescription(ToQString(Said));
    // Only the colours a mark changes are the field's own; the rest follow
    // the window's, whichever colours are chosen later.
    QPalette Colours;
    if (Marked) {
        // Dark text on a pale red, whatever the theme's own colours, and
        // the greyed example value readable on it.
        Colours.setColor(QPalette::Base, ProblemTint());
        Colours.setColor(QPalette::Text, Qt::black);
        Colours.setColor(QPalette::PlaceholderText,
                         ToQColor(Voltmere::PlaceholderColour(ToColour(Qt::black), ToColour(ProblemTint()))));
    }
    Edit->setPalette(Colours);
}

QColor ProblemTint()
{
    return QColor(0xff, 0xd6, 0xd6);
}

QColor ProblemRed(const QPalette& Palette)
{
    return ToQColor(Voltmere::ReadableRed(ToColour(Palette.color(QPalette::Window))));
}

bool IsMarked(const QLineEdit* Edit)
{
    return Edit->property(MarkedProperty).toBool();
}

void CopyText(const QString& Text)
{
    QClipboard* Clipboard = QApplication::clipboard();
    Clipboard->setText(Text, QClipboard::Clipboard);
    if (Clipboard->supportsSelection())
        Clipboard->setText(Text, QClipboard::Selection);
}

std::string ShownFileName(const QString& Path)
{
    return Voltmere::EchoText(QFileInfo(Path).fileName().toStdString());
}

void KeepFileDialogsFromWriting()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

bool ReadInputFields(std::span<const TInputField> Fields, std::span<Voltmere::TFieldReading> Read, QStringList& Shown)
{
    bool Complete = true;
    for (std::size_t I = 0; I < Fields.size(); ++I) {
        const TInputField& Field = Fields[I];
        Read[I] = {};
        if (Field.Used)
            Read[I] = Voltmere::ReadField(Field.Name, TextOf(Field.Edit), Field.Kind);
        MarkField(Field.Edit, Read[I].Problem);
        if (!Read[I].Problem.empty())
            Shown << ToQString(Voltmere::MessageText(Read[I].Problem));
        Complete = Complete && (!Field.Used || Read[I].Value.has_value());
    }
    return Complete;
}

bool ReadAndSolve(std::span<const TInputField> Fields, std::span<Voltmere::TFieldReading> Read, QLabel& Problems,
                  const std::function<void()>& Solve)
{
    QStringList Shown;
    bool Solved = false;
    if (ReadInputFields(Fields, Read, Shown)) {
        const QString Failure = Voltmere::Quietly(Solve);
        Solved = Failure.isEmpty();
        if (!Solved)
            Shown << Failure;
    }
    Problems.setText(Shown.join(QLatin1Char('\n')));
    return Solved;
}

void WriteFields(std::span<const TFieldWrite> Writes, bool Quietly)
{
    for (const auto& [Edit, Text] : Writes) {
        const QSignalBlocker Quiet(Quietly ? Edit : nullptr);
        WriteField(Edit, *Text);
    }
}
