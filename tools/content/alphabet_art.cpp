/*
 * Paints the alphabet charts, the round symbol buttons and the pointers with QPainter calls alone,
 * without image files. Each draw function looks its design up in the matching list and returns
 * false before painting when it isn't there, so a new design needs both a list entry and its own
 * branch. Charts are drawn in the form's layout units and pointers in a 32-unit square, then
 * scaled to the given rectangle; symbols are measured from its shorter side. drawChart and
 * drawPointer restore the painter's state, while drawSymbol leaves its last pen and brush set.
 */
#include "alphabet_art.h"

#include "Alphabet/alphabet_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

namespace kld::art {

namespace lay = kld::alphabet::layout;

namespace {

// chartScheme fills the fields by position, so a change in their order has to be made in both of
// its lists.
struct ChartScheme {
    QColor paperTop, paperBottom, band, bandLine, accent;
    QString bandMark; // lettered at the right end of the band
};

// A name other than "spanish" gets the English colours; drawChart has turned unknown names away
// before it asks.
ChartScheme chartScheme(const QString &design)
{
    if (design == QLatin1String("spanish"))
        return {QColor(0xfc, 0xf6, 0xeb), QColor(0xf1, 0xe1, 0xc9), QColor(0x7b, 0x2d, 0x1c),
                QColor(0xe3, 0xb9, 0x4c), QColor(0xc0, 0x60, 0x3a), QStringLiteral("ABC \u2026 \u00d1")};
    return {QColor(0xf4, 0xf8, 0xfc), QColor(0xdc, 0xe6, 0xf2), QColor(0x1d, 0x3a, 0x66),
            QColor(0xe3, 0xb9, 0x4c), QColor(0x3a, 0x6d, 0xb0), QStringLiteral("ABC")};
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

QStringList chartDesigns()
{
    return {QStringLiteral("english"), QStringLiteral("spanish")};
}

QStringList symbolDesigns()
{
    return {QStringLiteral("pause"), QStringLiteral("next"), QStringLiteral("close"), QStringLiteral("help")};
}

QStringList pointerDesigns()
{
    return {QStringLiteral("pen"), QStringLiteral("happy-face")};
}

// Calm paper, a dark band for the name, a pale track under the strip and a light middle: every
// colour of the strip's palettes (from black to cyan) stays readable on it.
bool drawChart(QPainter &p, const QRectF &r, const QString &design)
{
    if (!chartDesigns().contains(design))
        return false;
    const ChartScheme s = chartScheme(design);
    p.save();
    p.translate(r.topLeft());
    // From here on all measures are in form units, so the picture lines up with the form's
    // controls at any size. Width and height scale separately, and a rectangle of other
    // proportions stretches the chart.
    p.scale(r.width() / lay::kFormWidth, r.height() / lay::kFormHeight);
    const QRectF form(0, 0, lay::kFormWidth, lay::kFormHeight);

    QLinearGradient paper(form.topLeft(), form.bottomLeft());
    paper.setColorAt(0.0, s.paperTop);
    paper.setColorAt(1.0, s.paperBottom);
    p.fillRect(form, paper);

    const QPointF centre(lay::kRingCentreX, lay::kRingCentreY);
    QRadialGradient light(centre, lay::kRingRadiusX * 0.85);
    light.setColorAt(0.0, QColor(255, 255, 255, 190));
    light.setColorAt(0.7, QColor(255, 255, 255, 90));
    // The fill covers the whole form, and beyond the radius the last colour carries on, so it must
    // be fully transparent or the light would tint the edges.
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(form, light);

    // Small pale letters scattered over the paper outside the ring, clear of the form's rooms: the
    // extra letters' column, the buttons, the instruction line.
    const QString letters = design == QLatin1String("spanish") ? QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ")
                                                               : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QColor pastel[] = {QColor(0xe5, 0x73, 0x73), QColor(0x64, 0xb5, 0xf6), QColor(0x81, 0xc7, 0x84),
                                    QColor(0xff, 0xb7, 0x4d), QColor(0xba, 0x68, 0xc8), QColor(0x4d, 0xb6, 0xac)};
    // The rectangles only serve the test below and may run past the form: a full form width from
    // any left edge simply means "to the right edge". The margins of 14 to 30 units allow for the
    // size of a letter, as only its centre is tested.
    const QRectF rooms[] = {
        QRectF(lay::kExtraLeft - 30, lay::kConsonantHeadings[0].top - 14, lay::kFormWidth, 260),
        QRectF(0, lay::kButtons[0].top - 16, lay::kFormWidth, lay::kFormHeight),
        QRectF(lay::kButtons[2].left - 16, 0, lay::kFormWidth, lay::kButtons[2].top + lay::kButtonSize + 16),
    };
    QFont small(QStringLiteral("Liberation Sans"));
    small.setBold(true);
    small.setPixelSize(24);
    p.setFont(small);
    // Counts the letters drawn, not the grid places tried. Colour, tilt and letter all follow from
    // it, so the chart comes out the same each time, with no random numbers.
    int n = 0;
    for (int row = 0; row * 58 + lay::kTopBand + 34 < lay::kFormHeight; ++row) {
        for (int col = 0; col * 62 + 30 < lay::kFormWidth; ++col) {
            // Odd rows are shifted by half a column: row 1, column 2 lies at x = 124 + 30 + 31 =
            // 185.
            const QPointF at(col * 62 + 30 + (row % 2) * 31, row * 58 + lay::kTopBand + 34);
            // Tests the point against an ellipse 60 units wider than the ring on each side: a sum
            // above 1 is outside. A point exactly that far to the right of the centre gives 1.0
            // and is skipped.
            const qreal dx = (at.x() - lay::kRingCentreX) / (lay::kRingRadiusX + 60);
            const qreal dy = (at.y() - lay::kRingCentreY) / (lay::kRingRadiusY + 60);
            // The loop's bound ignores the shift of odd rows, so the right edge is checked here
            // again.
            bool clear = dx * dx + dy * dy > 1.0 && at.x() < lay::kFormWidth - 32;
            for (const QRectF &room : rooms)
                clear = clear && !room.contains(at);
            if (!clear)
                continue;
            p.save();
            p.translate(at);
            // The tilt runs from -15 to 15 degrees: letter 0 gives -15, letter 1 gives 37 % 31 -
            // 15 = -9.
            p.rotate(((n * 37) % 31) - 15);
            p.setPen(withAlpha(pastel[n % 6], 72));
            // Steps of 7 share no factor with 26 or 27 letters, so the whole alphabet is used
            // before one repeats: A, H, O, V, C in English. The box is centred on the origin, so
            // the letter turns about its middle.
            p.drawText(QRectF(-20, -16, 40, 32), Qt::AlignCenter, letters.at((n * 7) % letters.size()));
            p.restore();
            ++n;
        }
    }

    // The track under the strip letters, edged with fine lines.
    p.setBrush(Qt::NoBrush);
    // The track is one thick stroke without a fill, reaching half a letter plus 4 units to each
    // side of the ring's line.
    p.setPen(QPen(QColor(255, 255, 255, 150), lay::kStripLetterSize + 8));
    p.drawEllipse(centre, lay::kRingRadiusX, lay::kRingRadiusY);
    // One unit beyond the track's border, so that the fine lines run just outside it.
    const qreal edge = lay::kStripLetterSize / 2.0 + 5;
    p.setPen(QPen(withAlpha(s.accent, 70), 1.5));
    p.drawEllipse(centre, lay::kRingRadiusX + edge, lay::kRingRadiusY + edge);
    p.drawEllipse(centre, lay::kRingRadiusX - edge, lay::kRingRadiusY - edge);

    // A frame inside the edge, under the band.
    p.setPen(QPen(withAlpha(s.accent, 110), 2.0));
    p.drawRoundedRect(QRectF(8, lay::kTopBand + 8, lay::kFormWidth - 16, lay::kFormHeight - lay::kTopBand - 16),
                      14, 14);
    // A rule above the instruction line.
    p.setPen(QPen(withAlpha(s.accent, 80), 1.0));
    p.drawLine(QPointF(lay::kPrompt.left, lay::kPrompt.top - 6),
               QPointF(lay::kPrompt.left + lay::kPrompt.width, lay::kPrompt.top - 6));

    // The band for the learner's name, with a gold line under it and the chart's mark at its end.
    QLinearGradient band(QPointF(0, 0), QPointF(0, lay::kTopBand));
    band.setColorAt(0.0, s.band.lighter(125));
    band.setColorAt(1.0, s.band);
    p.fillRect(QRectF(0, 0, lay::kFormWidth, lay::kTopBand), band);
    // The gold line takes the band's lowest 3 units, and the mark's box below is shorter by the
    // same 3 to centre the text in what stays dark.
    p.fillRect(QRectF(0, lay::kTopBand - 3, lay::kFormWidth, 3), s.bandLine);
    QFont mark(QStringLiteral("Liberation Sans"));
    mark.setPixelSize(22);
    mark.setBold(true);
    p.setFont(mark);
    p.setPen(s.bandLine);
    p.drawText(QRectF(lay::kFormWidth - 260, 0, 246, lay::kTopBand - 3), Qt::AlignRight | Qt::AlignVCenter,
               s.bandMark);
    p.restore();
    return true;
}

bool drawSymbol(QPainter &p, const QRectF &r, const QString &design, const QColor &colour)
{
    if (!symbolDesigns().contains(design))
        return false;
    // Everything is measured from the shorter side and placed round the centre, so the button
    // stays round in an oblong rectangle.
    const qreal side = std::min(r.width(), r.height());
    const QPointF c = r.center();
    const qreal radius = side * 0.44;

    // A soft shadow, the disc and its rim, and a gloss on its upper half.
    p.setPen(Qt::NoPen);
    QRadialGradient shadow(c + QPointF(side * 0.03, side * 0.05), radius * 1.1);
    // The disc hides most of the shadow; it is even up to 0.88 of the disc's radius and fades out
    // at 1.1, which leaves a soft rim at the lower right.
    shadow.setColorAt(0.8, QColor(0, 0, 0, 80));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(c + QPointF(side * 0.03, side * 0.05), radius * 1.1, radius * 1.1);
    // The gradient's centre is moved up and left, so the light seems to come from there.
    QRadialGradient disc(c - QPointF(radius * 0.3, radius * 0.35), radius * 1.4);
    disc.setColorAt(0.0, colour.lighter(150));
    disc.setColorAt(0.6, colour);
    disc.setColorAt(1.0, colour.darker(140));
    p.setBrush(disc);
    p.setPen(QPen(colour.darker(170), side * 0.025));
    p.drawEllipse(c, radius, radius);
    QLinearGradient gloss(c - QPointF(0, radius), c);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(c.x() - radius * 0.75, c.y() - radius * 0.92, radius * 1.5, radius * 0.95));

    // The symbol in white, with a faint dark edge.
    const qreal u = radius / 10.0;
    QPainterPath symbol;
    if (design == QLatin1String("pause")) {
        symbol.addRoundedRect(QRectF(c.x() - 4.6 * u, c.y() - 5.2 * u, 3.2 * u, 10.4 * u), u, u);
        symbol.addRoundedRect(QRectF(c.x() + 1.4 * u, c.y() - 5.2 * u, 3.2 * u, 10.4 * u), u, u);
    } else if (design == QLatin1String("next")) {
        symbol.moveTo(c + QPointF(-3.6 * u, -5.6 * u));
        symbol.lineTo(c + QPointF(6.0 * u, 0));
        symbol.lineTo(c + QPointF(-3.6 * u, 5.6 * u));
        symbol.closeSubpath();
    } else if (design == QLatin1String("close")) {
        // The bar lies round the origin so that it turns about its own middle. A QTransform
        // applies the last call first: the bar is turned, then moved to the centre.
        QPainterPath bar;
        bar.addRoundedRect(QRectF(-6.2 * u, -1.5 * u, 12.4 * u, 3.0 * u), 1.2 * u, 1.2 * u);
        for (const qreal angle : {45.0, -45.0}) {
            QTransform turn;
            turn.translate(c.x(), c.y());
            turn.rotate(angle);
            // Uniting the two bars gives one outline; as separate shapes they would show edge
            // lines where they cross.
            symbol = symbol.united(turn.map(bar));
        }
    } else {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        font.setPixelSize(int(radius * 1.35));
        const QFontMetricsF metrics(font);
        // The text's origin is on the baseline at its left, so the middle of the painted glyph is
        // subtracted to centre it on the disc.
        const QRectF bounds = metrics.tightBoundingRect(QStringLiteral("?"));
        symbol.addText(c - bounds.center(), font, QStringLiteral("?"));
    }
    p.setPen(QPen(colour.darker(200), side * 0.02, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(symbol);
    return true;
}

bool drawPointer(QPainter &p, const QRectF &r, const QString &design)
{
    if (!pointerDesigns().contains(design))
        return false;
    const qreal s = std::min(r.width(), r.height());
    p.save();
    p.translate(r.topLeft());
    // One factor for both directions keeps the shape; in an oblong rectangle the pointer sits at
    // the top left, not in the middle.
    p.scale(s / 32.0, s / 32.0);
    if (design == QLatin1String("pen")) {
        // A pen lying from the lower right to its tip at the top left corner.
        p.translate(1.5, 1.5);
        // After the turn the x axis runs to the lower right, so the pen is drawn lying flat with
        // its tip at 0. Its end at 37 lands at 1.5 + 37 * 0.707, about 27.7 across and down,
        // inside the 32 units.
        p.rotate(45);
        const QColor barrel(0x1f, 0x5f, 0xb8);
        QPainterPath tip;
        tip.moveTo(0, 0);
        tip.lineTo(7, -3.2);
        tip.lineTo(7, 3.2);
        tip.closeSubpath();
        p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf2, 0xd7, 0xa6));
        p.drawPath(tip);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(1.2, 0), 1.0, 1.0);
        QLinearGradient shade(QPointF(0, -3.2), QPointF(0, 3.2));
        shade.setColorAt(0.0, barrel.lighter(150));
        shade.setColorAt(1.0, barrel.darker(130));
        p.setBrush(shade);
        p.drawRoundedRect(QRectF(7, -3.2, 30, 6.4), 1.2, 1.2);
        p.setBrush(QColor(0xc9, 0xcf, 0xd6));
        p.drawRect(QRectF(13, -3.4, 2.2, 6.8));
    } else {
        // A smiling face.
        const QPointF c(16, 16);
        QRadialGradient face(c - QPointF(4, 5), 17);
        face.setColorAt(0.0, QColor(0xff, 0xf3, 0x8a));
        face.setColorAt(1.0, QColor(0xf6, 0xc0, 0x10));
        p.setPen(QPen(QColor(0x6b, 0x4a, 0x00), 1.4));
        p.setBrush(face);
        p.drawEllipse(c, 14.5, 14.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x25, 0x00));
        p.drawEllipse(QPointF(11, 12.5), 2.0, 2.8);
        p.drawEllipse(QPointF(21, 12.5), 2.0, 2.8);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x3a, 0x25, 0x00), 2.0, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from the right. From -20, a
        // sweep of -140 runs clockwise through the bottom to -160, which makes the smile.
        p.drawArc(QRectF(8.5, 9, 15, 14), -20 * 16, -140 * 16);
    }
    p.restore();
    return true;
}

} // namespace kld::art
