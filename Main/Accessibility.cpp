#include "Main/Accessibility.h"
#include "Main/PaintBox.h"

#include <QAccessible>
#include <QAccessibleWidget>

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

void AnnounceEquationAreasAsText()
{
    static const bool FactoryInstalled = [] {
        QAccessible::installFactory(EquationAreaInterface);
        return true;
    }();
    (void)FactoryInstalled;
}

void SetEquationText(QWidget& Area, const std::string& Plain)
{
    const QString Text = QString::fromStdString(Plain);
    // Each change is an event on the bus; a repaint of the same equation is none.
    if (Area.accessibleName() != Text)
        Area.setAccessibleName(Text);
}
