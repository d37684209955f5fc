#pragma once
// The window program's default error report: the one place where a failure
// escaping an event handler is caught (and, below it, the catch of the
// workbench pages, which show a failure in place). It shows a modal box with the failure
// text (full stop rule applied), the application title as caption, an error
// icon and OK; then the program carries on.

#include <QString>
#include <functional>
#include <string_view>

#include "Platform/Failure.h"
#include "Platform/Message.h"

class QMessageBox;
class QWidget;

namespace Voltmere {

// The title the desktop shows for the program and its error boxes.
inline constexpr char ApplicationTitle[] = "Voltmere";

// Set, the hook is handed the finished box instead of it being run, so a test
// can read it without a modal wait. An empty hook restores the real box.
using TReportHook = std::function<void(QMessageBox& Box)>;
void SetReportHook(TReportHook Hook);

void ReportFailure(QWidget* Parent, std::string_view Message);

// Runs an event handler; a failure ends the handler at the failing step and
// is reported. Nothing else is expected to escape; anything that does ends
// the program here rather than unwinding through the toolkit's frames.
template <class THandler>
void Guarded(QWidget* Parent, THandler&& Handler) noexcept
{
    try {
        Handler();
    } catch (const TFailure& Failure) {
        ReportFailure(Parent, Failure.what());
    }
}

// Runs a step whose failure is shown in place rather than in a box, as the
// workbench pages show theirs beside the results they recompute on every
// keystroke. Returns the failure's message as a sentence (MessageText), or
// an empty text when the step ran through.
template <class TStep>
QString Quietly(TStep&& Step)
{
    try {
        Step();
        return {};
    } catch (const TFailure& Failure) {
        return QString::fromStdString(MessageText(Failure.what()));
    }
}

} // namespace Voltmere
