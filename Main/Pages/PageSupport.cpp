#include "Main/Pages/PageSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

const char* const MarkedProperty = "voltmereMarked";

} // namespace

QString LinesText(const std::vector<std::string>& Lines)
{
    QStringList Shown;
    for (const std::string& Line : Lines)
        Shown << ToQString(Line);
    return Shown.join(QLatin1Char('\n'));
}

QLineEdit* MakeInputField(QWidget* Parent, const char* Name, const QString& AccessibleName)
{
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(QLatin1String(Name));
    Edit->setMaxLength(FieldMaxLength);
    Edit->setAccessibleName(AccessibleName);
    Edit->setMinimumWidth(64);
    return Edit;
}

QLineEdit* MakeResultField(QWidget* Parent, const char* Name, const QString& AccessibleName)
{
    QLineEdit* Edit = MakeInputField(Parent, Name, AccessibleName);
    Edit->setReadOnly(true);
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

QLabel* MakeNoteLine(QWidget* Parent, const char* Name, bool Problem)
{
    auto* Label = new QLabel(Parent);
    Label->setObjectName(QLatin1String(Name));
    Label->setTextFormat(Qt::PlainText);
    Label->setWordWrap(true);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (Problem) {
        // A red that reads on the light face and on a dark one.
        QPalette Colours = Label->palette();
        Colours.setColor(QPalette::WindowText, QColor(0xd0, 0x20, 0x20));
        Label->setPalette(Colours);
    }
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
    auto* Button = new QPushButton(QStringLiteral("C&opy summary"), Parent);
    Button->setObjectName(QStringLiteral("CopyButton"));
    Button->setAccessibleName(AccessibleName);
    return Button;
}

void MarkField(QLineEdit* Edit, const std::string& Problem)
{
    const bool Marked = !Problem.empty();
    if (Edit->property(MarkedProperty).toBool() == Marked && Edit->toolTip() == ToQString(Problem))
        return;
    Edit->setProperty(MarkedProperty, Marked);
    Edit->setToolTip(ToQString(Problem));
    Edit->setAccessibleDescription(ToQString(Problem));
    QPalette Colours = QApplication::palette(Edit);
    if (Marked) {
        // Dark text on a pale red, whatever the theme's own colours.
        Colours.setColor(QPalette::Base, ProblemTint());
        Colours.setColor(QPalette::Text, Qt::black);
    }
    Edit->setPalette(Colours);
}

QColor ProblemTint()
{
    return QColor(0xff, 0xd6, 0xd6);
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
