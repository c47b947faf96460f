/*
 * Draws a label's text as an outlined shape in the palette's WindowText colour, which the setter
 * changes and paintEvent reads back at each repaint.
 */
#include "letter_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kld::alphabet {

LetterLabel::LetterLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
}

QColor LetterLabel::foreColor() const
{
    return palette().color(QPalette::WindowText);
}

void LetterLabel::setForeColor(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    update();
}

void LetterLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Drawn before the empty-text return, so a label without text still shows its border.
    drawFrame(&p);
    if (text().isEmpty())
        return;
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QFontMetricsF metrics(font());
    const QRectF area = contentsRect();
    const qreal width = metrics.horizontalAdvance(text());
    // Centres the line: area height 100, line height 40 and ascent 30 put the baseline at 60.
    const QPointF baseline(area.left() + (area.width() - width) / 2,
                           area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent());
    QPainterPath path;
    path.addText(baseline, font(), text());
    const QColor colour = foreColor();
    // A dark edge for light colours, a light one for dark colours.
    const QColor edge = colour.lightness() > 110 ? QColor(40, 40, 40, 190) : QColor(255, 255, 255, 200);
    // pixelSize() is -1 for a font set in points; 44 pixels give a width of 2.
    p.setPen(QPen(edge, std::max(1.5, font().pixelSize() > 0 ? font().pixelSize() / 22.0 : font().pointSizeF() / 16.0),
                  Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // Filling last covers the outline's inner half, so letters keep their full weight.
    p.fillPath(path, colour);
    if (font().underline()) {
        const qreal y = baseline.y() + metrics.underlinePos();
        p.fillRect(QRectF(baseline.x(), y, width, std::max(1.0, metrics.lineWidth())), colour);
    }
}

} // namespace kld::alphabet
