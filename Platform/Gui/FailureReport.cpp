#include "FailureReport.h"

#include <QMessageBox>
#include <utility>

namespace Voltmere {

namespace {

TReportHook& Hook()
{
    static TReportHook Installed;
    return Installed;
}

} // namespace

void SetReportHook(TReportHook NewHook)
{
    Hook() = std::move(NewHook);
}

void ReportFailure(QWidget* Parent, std::string_view Message)
{
    const std::string Text = ReportText(Message);
    QMessageBox Box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
                    QString::fromUtf8(Text.data(), qsizetype(Text.size())), QMessageBox::Ok, Parent);
    Box.setTextFormat(Qt::PlainText);
    if (Hook())
        Hook()(Box);
    else
        Box.exec();
}

} // namespace Voltmere
