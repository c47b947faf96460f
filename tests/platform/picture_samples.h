#pragma once
// Pictures for the tests of picture reading and showing: many colours, as the forms' backgrounds
// have, and a sharp line that shows any row or column out of place.
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

inline QImage gradientPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(47, 95, 143));
    gradient.setColorAt(1, QColor(230, 180, 40));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawEllipse(picture.rect().adjusted(10, 10, -10, -10));
    return picture;
}

inline QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}
