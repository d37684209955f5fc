#include "Main/Accessibility.h"
#include "Main/Main.h"
#include "Main/PaintBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace {

// The equation area paints itself and takes no focus; as a plain widget it
// would be announced as an empty "panel". Static text is what it shows.
QAccessibleInterface* EquationAreaInterface(const QString&, QObject* Object)
{
    if (auto* Area = qobject_cast<TPaintBox*>(Object))
        return new QAccessibleWidget(Area, QAccessible::StaticText);
    return nullptr;
}

} // namespace

void DescribeForScreenReaders(TMain& Window)
{
    static const bool FactoryInstalled = [] {
        QAccessible::installFactory(EquationAreaInterface);
        return true;
    }();
    (void)FactoryInstalled;

    Window.Edit1->setAccessibleName(QStringLiteral("t1, first rating time in hours"));
    Window.Edit3->setAccessibleName(QStringLiteral("C1, capacity at the first rating in ampere-hours"));
    Window.Edit2->setAccessibleName(QStringLiteral("t2, second rating time in hours"));
    Window.Edit4->setAccessibleName(QStringLiteral("C2, capacity at the second rating in ampere-hours"));
    Window.Edit5->setAccessibleName(QStringLiteral("C20 rating in ampere-hours, not used"));
    Window.Edit6->setAccessibleName(QStringLiteral("Peukert's exponent"));
    Window.Comment1->setAccessibleDescription(QStringLiteral("Prompt"));
    Window.PaintBox1->setAccessibleDescription(QStringLiteral("Equation"));
}

void SetEquationText(QWidget& Area, const std::string& Plain)
{
    const QString Text = QString::fromStdString(Plain);
    // Each change is an event on the bus; a repaint of the same equation is none.
    if (Area.accessibleName() != Text)
        Area.setAccessibleName(Text);
}
