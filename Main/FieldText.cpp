#include "Main/FieldText.h"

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
