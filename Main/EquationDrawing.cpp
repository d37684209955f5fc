#include "EquationDrawing.h"

// First cut: an empty area in the face colour until the drawing lands.
int DrawMarkedText(QPainter&, int, int, std::string_view)
{
    return 0;
}

QImage RenderEquation(const Voltmere::TEquationTexts&, const QFont&, QSize Size, qreal DevicePixelRatio,
                      const QColor& Face, const QColor&)
{
    QImage Image(Size * DevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(DevicePixelRatio);
    Image.fill(Face);
    return Image;
}
