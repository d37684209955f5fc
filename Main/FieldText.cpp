#include "Main/FieldText.h"

#include <QFocusEvent>
#include <QLineEdit>

QString ToQString(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

std::string TextOf(const QLineEdit* Edit)
{
    return Edit->text().toStdString();
}

void WriteField(QLineEdit* Edit, const std::string& Text)
{
    Edit->setText(ToQString(Text));
    Edit->setCursorPosition(0);
}

namespace {

// Acts before the field's own focus handling: a selection already made on
// entry is one the field keeps rather than selecting anew with its cursor
// at the end.
class TStartInView : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* Edit = static_cast<QLineEdit*>(Watched);
        if (Event->type() == QEvent::FocusIn) {
            const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
            if (Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason || Reason == Qt::ShortcutFocusReason)
                Edit->setSelection(static_cast<int>(Edit->text().size()), -static_cast<int>(Edit->text().size()));
        } else if (Event->type() == QEvent::FocusOut) {
            const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
            if (Reason != Qt::ActiveWindowFocusReason && Reason != Qt::PopupFocusReason)
                Edit->setCursorPosition(0);
        }
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

void KeepStartInView(QLineEdit* Edit)
{
    Edit->installEventFilter(new TStartInView(Edit));
}
