#include "FieldText.h"

#include <QLineEdit>

QString ToQString(const std::string& Text)
{
    return QString::fromStdString(Text);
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
