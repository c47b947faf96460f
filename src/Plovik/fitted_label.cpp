/*
 * Paints the label's text itself instead of leaving it to QLabel, so that the drawn size can
 * shrink while the label's own font stays as it was set. Measuring and painting both use shownText
 * and contentsRect, so the size found holds for what is drawn.
 */
#include "fitted_label.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kld::certificate {

FittedLabel::FittedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString FittedLabel::shownText() const
{
    QString shown = text();
    // The pair goes first: replacing a lone "\r" earlier would turn one "\r\n" into two line
    // breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QFont FittedLabel::drawnFont() const
{
    QFont drawn = font();
    const qreal room = contentsRect().width();
    const QStringList lines = shownText().split(QLatin1Char('\n'));
    auto widest = [&lines](const QFont &f) {
        const QFontMetricsF metrics(f);
        qreal width = 0;
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        return width;
    };
    const qreal width = widest(drawn);
    if (width <= room || room <= 0)
        return drawn;
    // Pixel sizes step down from the proportional guess until the widest line fits.
    const bool pixels = drawn.pixelSize() > 0;
    qreal size = pixels ? drawn.pixelSize() : drawn.pointSizeF();
    size = std::floor(size * room / width);
    for (; size > 1; --size) {
        if (pixels)
            drawn.setPixelSize(int(size));
        else
            drawn.setPointSizeF(size);
        if (widest(drawn) <= room)
            break;
    }
    return drawn;
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(drawnFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), shownText());
}

FittedLabel *addDataLabel(QWidget *form, const QString &name, const QFont &font, const QRect &place,
                          const QColor &ink)
{
    auto *label = new FittedLabel(form);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    // paintEvent takes its pen from the foreground role, by default WindowText, so the ink is set
    // there.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    return label;
}

} // namespace kld::certificate
