/*
 * Draws a picture stretched over the whole label, with an optional frame of light on top. The
 * picture as given is kept beside a stretched copy, which is remade only when the picture or the
 * box size changes, so painting just draws the copy.
 */
#include "picture_box.h"

#include <QPainter>
#include <QPaintEvent>

namespace kld::worddrop {

PictureBox::PictureBox(QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    rescale();
    update();
}

void PictureBox::clearPicture()
{
    m_picture = QPixmap();
    m_scaled = QPixmap();
    update();
}

void PictureBox::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

void PictureBox::rescale()
{
    // Scaled from the picture as given, so repeated resizes add no blur. A 200 x 100 box at ratio
    // 1.5 gets 300 x 150 pixels, drawn as 200 x 100.
    m_scaled = m_picture.isNull() ? QPixmap()
                                  : m_picture.scaled(size() * devicePixelRatioF(), Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
    m_scaled.setDevicePixelRatio(devicePixelRatioF());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    rescale();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_scaled.isNull())
        painter.drawPixmap(0, 0, m_scaled);
    if (m_lit) {
        // A warm light around the picture: where a dragged word would land.
        QPen pen(QColor(255, 214, 64), 5);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(QColor(255, 236, 150, 48));
        // Inset by half the pen's width of 5, so the whole stroke falls inside the box.
        painter.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    }
}

} // namespace kld::worddrop
