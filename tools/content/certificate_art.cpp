/*
 * Paints the backgrounds of the award certificate and the diploma, and the ornaments they are made
 * of. drawAwardBackground and drawDiploma scale the painter from image pixels to the form's units,
 * then build the page from the paper upwards; later calls cover earlier ones, so their order
 * matters. Places come from the two layout headers, with some numbers written in beside them. The
 * learner's name, the award and the dates are not drawn, only their rules, captions and
 * surroundings. drawStarInWreath makes a separate picture from the same laurel and star.
 */
#include "certificate_art.h"

#include "Plovik/award_layout.h"
#include "Plovik/diploma_layout.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>
#include <random>

namespace kld::art {

namespace {

constexpr qreal kPi = std::numbers::pi;

// The point at distance s along the rectangle's outline (clockwise from the top left corner) and
// the outline's inward normal there.
struct OutlinePoint {
    QPointF at;
    QPointF inward;
};

// Takes the sides in turn, subtracting each length until s falls within one. On a rectangle 100
// wide and 50 high, s = 170 becomes 70 after the top and 20 after the right side: a point on the
// bottom edge, 20 from its right end, with the normal pointing up. s must not be negative, because
// fmod keeps the sign.
OutlinePoint alongOutline(const QRectF &r, qreal s)
{
    const qreal w = r.width();
    const qreal h = r.height();
    // A full perimeter wraps to 0, so a curve sampled up to and including it ends where it began.
    s = std::fmod(s, 2 * (w + h));
    if (s < w)
        return {QPointF(r.left() + s, r.top()), QPointF(0, 1)};
    s -= w;
    if (s < h)
        return {QPointF(r.right(), r.top() + s), QPointF(-1, 0)};
    s -= h;
    if (s < w)
        return {QPointF(r.right() - s, r.bottom()), QPointF(0, -1)};
    s -= w;
    return {QPointF(r.left(), r.bottom() - s), QPointF(1, 0)};
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The leaf lies along the x axis with its base at the origin, so callers place it with translate
// and rotate. A quadratic curve rises to half the height of its control point, so the leaf is
// width across in all, not twice that.
QPainterPath almondLeaf(qreal length, qreal width)
{
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.quadTo(length * 0.45, -width, length, 0);
    leaf.quadTo(length * 0.45, width, 0, 0);
    return leaf;
}

} // namespace

// Qt substitutes another family when the named one is not installed, so the lettering depends on
// the fonts of the machine that draws. The size is kept at 1 or more because QFont refuses a pixel
// size of 0 or less.
QFont scriptFont(qreal pixelSize)
{
    QFont font(QStringLiteral("TeX Gyre Chorus"));
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont didoneFont(qreal pixelSize, bool bold, bool italic)
{
    QFont font(QStringLiteral("GFS Didot"));
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont serifFont(qreal pixelSize, bool bold, bool italic)
{
    QFont font(QStringLiteral("C059"));
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Starts with an opaque fill, so it has to come before anything else on the page. Clouds and
// fibres are placed by fractions of r, but their sizes are in painter units, so the painter must
// be scaled first if the grain is to keep its proportion to the page.
void drawParchment(QPainter &p, const QRectF &r)
{
    p.fillRect(r, QColor(0xf4, 0xea, 0xcf));
    // Lighter in the middle, darker and warmer towards the edges.
    QRadialGradient rim(r.center(), std::hypot(r.width(), r.height()) * 0.55);
    // A corner is 0.5 of the diagonal from the centre and the gradient ends at 0.55, so the
    // corners lie at about 0.91 and show a blend of the last two stops.
    rim.setColorAt(0.0, QColor(0xfb, 0xf6, 0xe6, 200));
    rim.setColorAt(0.55, QColor(0xf6, 0xec, 0xd2, 60));
    rim.setColorAt(0.85, QColor(0xe4, 0xcf, 0x9c, 120));
    rim.setColorAt(1.0, QColor(0xc9, 0xa9, 0x68, 200));
    p.fillRect(r, rim);

    // The fixed seed repeats the same marks from run to run. They all draw from this one sequence,
    // so adding, removing or moving a call to unit changes the marks after it.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<qreal> unit(0.0, 1.0);
    p.save();
    p.setPen(Qt::NoPen);
    // Soft clouds, as paper takes colour unevenly.
    for (int i = 0; i < 70; ++i) {
        const QPointF c(r.left() + unit(random) * r.width(), r.top() + unit(random) * r.height());
        const qreal radius = 20 + unit(random) * 90;
        QRadialGradient cloud(c, radius);
        const bool dark = unit(random) < 0.6;
        cloud.setColorAt(0.0, dark ? QColor(0xb8, 0x96, 0x55, 16) : QColor(255, 255, 245, 22));
        cloud.setColorAt(1.0, QColor(0xb8, 0x96, 0x55, 0));
        p.setBrush(cloud);
        p.drawEllipse(c, radius, radius);
    }
    // Fibres: short, slightly curved strokes.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2600; ++i) {
        const QPointF a(r.left() + unit(random) * r.width(), r.top() + unit(random) * r.height());
        const qreal angle = unit(random) * 2 * kPi;
        const qreal length = 2 + unit(random) * 9;
        const QPointF b = a + QPointF(std::cos(angle), std::sin(angle)) * length;
        const QPointF bend = (a + b) / 2 + QPointF(-std::sin(angle), std::cos(angle)) * (unit(random) - 0.5) * 3;
        const bool dark = unit(random) < 0.55;
        p.setPen(QPen(dark ? QColor(0x9c, 0x7c, 0x45, 18 + int(unit(random) * 22))
                           : QColor(255, 255, 250, 40 + int(unit(random) * 40)),
                      0.35 + unit(random) * 0.4));
        QPainterPath fibre(a);
        fibre.quadTo(bend, b);
        p.drawPath(fibre);
    }
    p.restore();
}

// Draws wavy lines that swing to either side of the outline halfway between the two rectangles.
// inner must lie inside outer with the same margin on all four sides, because half is measured on
// the left alone and used all the way round. Insets of 22 and 46 give a middle line at 34 and a
// half of 12.
void drawGuillocheBand(QPainter &p, const QRectF &outer, const QRectF &inner, const QColor &ink)
{
    p.save();
    QPainterPath band;
    band.addRect(outer);
    band.addRect(inner);
    band.setFillRule(Qt::OddEvenFill);
    p.setClipPath(band);
    p.fillPath(band, QColor(0xec, 0xdf, 0xb8, 170));

    const QRectF middle((outer.left() + inner.left()) / 2, (outer.top() + inner.top()) / 2,
                        (outer.width() + inner.width()) / 2, (outer.height() + inner.height()) / 2);
    const qreal half = (inner.left() - outer.left()) / 2;
    const qreal perimeter = 2 * (middle.width() + middle.height());
    // Whole numbers of waves around the outline, so the pattern closes on itself.
    const qreal waves1 = std::round(perimeter / 26.0);
    const qreal waves2 = std::round(perimeter / 61.0);
    const int curves = 7;
    const int steps = int(perimeter * 1.5);
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < curves; ++k) {
        // The phases divide a full turn evenly. The sign below shifts one family forwards and the
        // other backwards, so the two cross each other; at k = 0 they coincide.
        const qreal phase = 2 * kPi * k / curves;
        for (int family = 0; family < 2; ++family) {
            QPainterPath curve;
            for (int i = 0; i <= steps; ++i) {
                const qreal s = perimeter * i / steps;
                const qreal t = 2 * kPi * s / perimeter;
                const qreal sign = family == 0 ? 1.0 : -1.0;
                // The weights 0.62 and 0.38 add up to 1, so a line strays at most 0.88 of half
                // from the middle: 10.56 units when half is 12, clear of both edges.
                const qreal offset = half * 0.88
                                     * (0.62 * std::sin(waves1 * t + sign * phase)
                                        + 0.38 * std::cos(waves2 * t - sign * phase * 2));
                const OutlinePoint o = alongOutline(middle, s);
                // The normal turns by a right angle at the outline's corners, so the curves jump
                // there. The page functions cover these spots with discs, which therefore have to
                // be drawn after the band.
                const QPointF point = o.at + o.inward * offset;
                if (i == 0)
                    curve.moveTo(point);
                else
                    curve.lineTo(point);
            }
            p.setPen(QPen(withAlpha(family == 0 ? ink : kGoldDark, family == 0 ? 170 : 120), 0.45));
            p.drawPath(curve);
        }
    }
    p.restore();
    // Drawn once the restore has lifted the clip, which would cut off the part of each line
    // outside the band. This pen and brush stay set on the painter after the return.
    p.setPen(QPen(withAlpha(ink, 200), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outer);
    p.drawRect(inner);
}

// Follows a point tied to a small circle rolling inside one loops times as big, so the curve
// closes after one turn with loops petals. loops is a divisor and must be above 0. The middle
// stays open: with 12 loops the innermost line comes to about 0.71 of radius.
void drawRosette(QPainter &p, const QPointF &centre, qreal radius, int loops, const QColor &ink,
                 qreal lineWidth)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, lineWidth));
    // Hypotrochoids of several depths, each turned a little against the last.
    const qreal big = 1.0;
    const qreal small = big / loops;
    for (int layer = 0; layer < 3; ++layer) {
        const qreal depth = small * (1.9 - 0.35 * layer);
        // The curve reaches big - small + depth from its centre at most, so dividing by that makes
        // the layers all touch radius, whatever their depth.
        const qreal scale = radius / (big - small + depth);
        // A third of the angle between petals per layer: with 12 loops the petals are 30 degrees
        // apart and the layers turn by 0, 10 and 20 degrees.
        const qreal turn = kPi / loops * layer / 1.5;
        QPainterPath curve;
        const int steps = 720;
        for (int i = 0; i <= steps; ++i) {
            const qreal t = 2 * kPi * i / steps;
            const qreal x = (big - small) * std::cos(t) + depth * std::cos((big - small) / small * t);
            const qreal y = (big - small) * std::sin(t) - depth * std::sin((big - small) / small * t);
            const QPointF point(centre.x() + scale * (x * std::cos(turn) - y * std::sin(turn)),
                                centre.y() + scale * (x * std::sin(turn) + y * std::cos(turn)));
            if (i == 0)
                curve.moveTo(point);
            else
                curve.lineTo(point);
        }
        p.drawPath(curve);
    }
    p.restore();
}

void drawDoubleBorder(QPainter &p, const QRectF &r, qreal gap)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    QLinearGradient gold(r.topLeft(), r.bottomRight());
    gold.setColorAt(0.0, kGoldDark);
    gold.setColorAt(0.3, kGold);
    gold.setColorAt(0.5, kGoldLight.darker(115));
    gold.setColorAt(0.7, kGold);
    gold.setColorAt(1.0, kGoldDark);
    p.setPen(QPen(QBrush(gold), 3.2));
    p.drawRect(r);
    p.setPen(QPen(withAlpha(kGoldDark, 230), 1.0));
    p.drawRect(r.adjusted(gap, gap, -gap, -gap));
    p.restore();
}

void drawSpacedText(QPainter &p, const QRectF &r, const QString &text, const QFont &font,
                    const QColor &colour, qreal letterSpacing)
{
    QFont spaced = font;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    p.save();
    p.setFont(spaced);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

// Turns the letters into a path, which can take both a gradient fill and an outline. The baseline
// is raised by the font's descent and 2 units more, so tails stay inside the box. The width is
// measured with the same font, letter spacing included; text wider than the box runs out evenly on
// both sides.
void drawGildedText(QPainter &p, const QRectF &box, const QString &text, const QFont &font)
{
    QPainterPath letters;
    const QFontMetricsF metrics(font);
    letters.addText(box.center().x() - metrics.horizontalAdvance(text) / 2, box.bottom() - metrics.descent() - 2,
                    font, text);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x40, 0x10, 70));
    p.drawPath(letters.translated(1.5, 1.8));
    QLinearGradient gold(0, box.top(), 0, box.bottom());
    gold.setColorAt(0.0, kGold.darker(105));
    gold.setColorAt(0.55, kGoldDark);
    gold.setColorAt(1.0, kGoldDark.darker(125));
    p.setBrush(gold);
    p.setPen(QPen(kGoldDark.darker(140), 0.5));
    p.drawPath(letters);
    p.restore();
}

void drawNameRule(QPainter &p, qreal left, qreal right, qreal y)
{
    p.save();
    p.setPen(QPen(kGoldDark, 1.1));
    p.drawLine(QPointF(left, y), QPointF(right, y));
    p.setBrush(kGold);
    for (const qreal x : {left, right}) {
        const QPointF diamond[4] = {QPointF(x - 5, y), QPointF(x, y - 3), QPointF(x + 5, y), QPointF(x, y + 3)};
        p.drawPolygon(diamond, 4);
    }
    const qreal m = (left + right) / 2;
    const QPointF middle[4] = {QPointF(m - 5, y), QPointF(m, y - 3.5), QPointF(m + 5, y), QPointF(m, y + 3.5)};
    p.drawPolygon(middle, 4);
    p.restore();
}

// The rule and the caption have heights of their own and take only left and right from the room,
// so two calls with the same heights line up even if their rooms differ.
void drawCaptionedRule(QPainter &p, const QRectF &room, qreal ruleY, qreal captionTop, const QString &caption,
                       const QColor &ink)
{
    p.save();
    p.setPen(QPen(kGoldDark, 1.0));
    p.drawLine(QPointF(room.left() + 12, ruleY), QPointF(room.right() - 12, ruleY));
    p.restore();
    drawSpacedText(p, QRectF(room.left(), captionTop, room.width(), 18), caption, serifFont(12, true), ink, 3);
}

// The tails' upper ends are plain cuts that lie within the given radius, so drawSeal has to come
// afterwards to hide them. radius must not be 0, because the direction along a tail is divided by
// its length.
void drawRibbons(QPainter &p, const QPointF &centre, qreal radius)
{
    p.save();
    p.setPen(QPen(kRibbon.darker(160), 0.8));
    for (const int side : {-1, 1}) {
        const QPointF top = centre + QPointF(side * radius * 0.25, radius * 0.2);
        const QPointF end = centre + QPointF(side * radius * 0.95, radius * 1.6);
        const QPointF along = (end - top) / std::hypot(end.x() - top.x(), end.y() - top.y());
        const QPointF across(-along.y(), along.x());
        const qreal half = radius * 0.26;
        QPainterPath tail;
        tail.moveTo(top + across * half);
        tail.lineTo(end + across * half);
        tail.lineTo(end - along * half * 1.1); // the notch
        tail.lineTo(end - across * half);
        tail.lineTo(top - across * half);
        tail.closeSubpath();
        QLinearGradient shade(top - across * half, top + across * half);
        shade.setColorAt(0.0, kRibbon.darker(135));
        shade.setColorAt(0.45, kRibbon.lighter(125));
        shade.setColorAt(1.0, kRibbon.darker(120));
        p.setBrush(shade);
        p.drawPath(tail);
        // A fine stripe along each edge of the ribbon.
        p.save();
        p.setPen(QPen(withAlpha(kGoldLight, 150), 0.7));
        // At 0.7 of the half width the slanted notch lies 0.33 of half back from the end, so the
        // stripes are shortened by 0.3 to finish about at that edge.
        p.drawLine(top + across * half * 0.7, end + across * half * 0.7 - along * half * 0.3);
        p.drawLine(top - across * half * 0.7, end - across * half * 0.7 - along * half * 0.3);
        p.restore();
    }
    p.restore();
}

// Works from the shadow and the notched disc inwards to the star. The lettering's baseline, at
// 0.655 of the radius, has to stay between the rings at 0.58 and 0.84. An empty rimText leaves
// that space bare.
void drawSeal(QPainter &p, const QPointF &centre, qreal radius, const QString &rimText)
{
    p.save();
    // Notched rim.
    QPainterPath rim;
    const int notches = 64;
    for (int i = 0; i <= 2 * notches; ++i) {
        const qreal angle = kPi * i / notches;
        const qreal reach = i % 2 == 0 ? radius : radius * 0.93;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * reach;
        if (i == 0)
            rim.moveTo(point);
        else
            rim.lineTo(point);
    }
    rim.closeSubpath();
    // A soft shadow on the paper.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x40, 0x10, 60));
    p.drawPath(rim.translated(1.6, 2.2));
    // The gradient's centre is up and to the left, as if lit from there. The shadow and the paired
    // light and dark lines of the rings follow the same direction, so change them together.
    QRadialGradient gold(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.5);
    gold.setColorAt(0.0, kGoldLight);
    gold.setColorAt(0.45, kGold);
    gold.setColorAt(1.0, kGoldDark);
    p.setBrush(gold);
    p.setPen(QPen(kGoldDark.darker(120), 0.8));
    p.drawPath(rim);

    // Raised rings and the text between them.
    p.setBrush(Qt::NoBrush);
    for (const qreal ring : {0.84, 0.58}) {
        p.setPen(QPen(withAlpha(kGoldLight, 220), 1.4));
        p.drawEllipse(centre + QPointF(-0.5, -0.5), radius * ring, radius * ring);
        p.setPen(QPen(withAlpha(kGoldDark, 230), 1.0));
        p.drawEllipse(centre + QPointF(0.5, 0.5), radius * ring, radius * ring);
    }
    if (!rimText.isEmpty()) {
        const QFont font = serifFont(radius * 0.17, true);
        const QFontMetricsF metrics(font);
        const qreal textRadius = radius * 0.655;
        const qreal total = metrics.horizontalAdvance(rimText);
        // Letters are spread to 1.25 times their natural angle, but to no more than 0.96 of a
        // turn, so the end keeps clear of the beginning. With radius 100, textRadius is 65.5: a
        // text 200 wide takes 3.05 radians and is spread to 3.82, while one 340 wide is held at
        // 6.03 instead of 6.49.
        const qreal spread = std::min(2 * kPi * 0.96, total / textRadius * 1.25);
        // Angles grow clockwise because y points down, so -kPi / 2 is the top and the text is
        // centred there.
        qreal angle = -kPi / 2 - spread / 2;
        // Shares the spare angle among the gaps; max keeps a single character from dividing by 0.
        // Text too long for the cap gets a negative step, which moves its letters closer together.
        const qreal step = (spread - total / textRadius) / std::max(1, int(rimText.size()) - 1);
        p.setFont(font);
        // A QChar is one UTF-16 unit, so rimText must keep to characters that fit in one; a
        // surrogate pair or a separate combining accent would be placed as two letters.
        for (const QChar c : rimText) {
            const qreal width = metrics.horizontalAdvance(c);
            const qreal middle = angle + width / 2 / textRadius;
            p.save();
            p.translate(centre);
            // The added 90 degrees leave a letter at the top, where middle is -90 degrees, upright
            // with its foot towards the centre.
            p.rotate(middle * 180 / kPi + 90);
            p.setPen(withAlpha(kGoldLight, 200));
            p.drawText(QPointF(-width / 2 - 0.5, -textRadius - 0.5), QString(c));
            p.setPen(kGoldDark.darker(130));
            p.drawText(QPointF(-width / 2, -textRadius), QString(c));
            p.restore();
            angle += width / textRadius + step;
        }
    }
    // The rosette's open middle is about 0.35 of the seal's radius, which leaves room for the star
    // at 0.3.
    drawRosette(p, centre, radius * 0.5, 12, withAlpha(kGoldDark, 170), 0.55);
    drawStar(p, centre, radius * 0.3, radius * 0.13);
    p.restore();
}

// Seen from foot towards tip, the stem bows to the left, or to the right when mirrored, by half of
// bend: 62 gives a bow of 31. foot and tip must differ, since the normal is divided by the
// distance between them.
void drawLaurelBranch(QPainter &p, const QPointF &foot, const QPointF &tip, qreal bend, bool mirrored,
                      const QColor &leaf)
{
    const QPointF chord = tip - foot;
    const qreal length = std::hypot(chord.x(), chord.y());
    QPointF normal(chord.y() / length, -chord.x() / length);
    if (mirrored)
        normal = -normal;
    const QPointF control = (foot + tip) / 2 + normal * bend;
    // The curve that quadTo draws below, and its derivative, so the leaves sit on the stem and
    // follow its direction. A change to the stem's shape has to be made here too.
    auto at = [&](qreal t) { return foot * (1 - t) * (1 - t) + control * 2 * t * (1 - t) + tip * t * t; };
    auto tangent = [&](qreal t) { return (control - foot) * 2 * (1 - t) + (tip - control) * 2 * t; };

    p.save();
    QPainterPath stem(foot);
    stem.quadTo(control, tip);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(leaf.darker(170), length * 0.012 + 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);

    const int pairs = 9;
    for (int i = 0; i < pairs; ++i) {
        // Runs from 0.08 to 0.94. The leaves shrink with it from about 0.19 of the branch's length
        // near the foot to 0.125 near the tip, close to the 0.12 of the single end leaf.
        const qreal t = 0.08 + 0.86 * i / (pairs - 1);
        const QPointF base = at(t);
        const QPointF d = tangent(t);
        const qreal heading = std::atan2(d.y(), d.x()) * 180 / kPi;
        const qreal size = length * (0.2 - 0.08 * t);
        for (const int side : {-1, 1}) {
            p.save();
            p.translate(base);
            p.rotate(heading + side * 38);
            const QPainterPath shape = almondLeaf(size, size * 0.26);
            // The gradient is twice as wide as the leaf, which reaches only 0.13 of size to either
            // side, so the middle half of the range shows and the shading stays soft.
            QLinearGradient shade(0, -size * 0.26, 0, size * 0.26);
            shade.setColorAt(0.0, leaf.lighter(135));
            shade.setColorAt(1.0, leaf.darker(125));
            p.setBrush(shade);
            p.setPen(QPen(leaf.darker(175), 0.5));
            p.drawPath(shape);
            p.setPen(QPen(leaf.darker(150), 0.35));
            p.drawLine(QPointF(size * 0.08, 0), QPointF(size * 0.85, 0));
            p.restore();
        }
    }
    // One leaf at the tip.
    const QPointF d = tangent(1.0);
    p.translate(tip);
    p.rotate(std::atan2(d.y(), d.x()) * 180 / kPi);
    const qreal size = length * 0.12;
    p.setBrush(leaf);
    p.setPen(QPen(leaf.darker(175), 0.5));
    p.drawPath(almondLeaf(size, size * 0.26));
    p.restore();
}

// Tips and inner corners alternate, clockwise from the top in steps of 36 degrees. Each tip is
// filled as two triangles from the centre, a light one before it and a dark one after it, which
// makes the star look folded.
void drawStar(QPainter &p, const QPointF &centre, qreal outerRadius, qreal innerRadius)
{
    p.save();
    QPointF points[10];
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -kPi / 2 + kPi * i / 5;
        const qreal reach = i % 2 == 0 ? outerRadius : innerRadius;
        points[i] = centre + QPointF(std::cos(angle), std::sin(angle)) * reach;
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 10; i += 2) {
        const QPointF tipPoint = points[i];
        // Adding 9 modulo 10 steps back by one without a negative index: tip 0 gets corner 9.
        const QPointF before = points[(i + 9) % 10];
        const QPointF after = points[(i + 1) % 10];
        const QPointF lit[3] = {centre, before, tipPoint};
        const QPointF shaded[3] = {centre, tipPoint, after};
        p.setBrush(kGoldLight.lighter(105));
        p.drawPolygon(lit, 3);
        p.setBrush(kGold.darker(105));
        p.drawPolygon(shaded, 3);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGoldDark.darker(115), std::max(0.5, outerRadius * 0.035), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPolygon(points, 10);
    p.restore();
}

void drawStarInWreath(QPainter &p, const QRectF &r)
{
    const QPointF centre = r.center();
    // Taking 0.36 of the shorter side leaves room for what reaches beyond the radius. In a square
    // of 100 the radius is 36, and the bow's ends, 0.352 of it below the foot, come to 48.7 from
    // the centre, just within the half side of 50.
    const qreal radius = std::min(r.width(), r.height()) * 0.36;
    const QColor leaf(0x8d, 0x8a, 0x2e);
    // Two branches from the foot of the wreath up to its crown, a gap left between their tips.
    const QPointF foot = centre + QPointF(0, radius);
    for (const int side : {-1, 1}) {
        const QPointF tip = centre + QPointF(side * radius * 0.36, -radius * 0.93);
        drawLaurelBranch(p, foot + QPointF(side * radius * 0.08, 0), tip, radius * 1.02, side > 0, leaf);
    }
    // The gold star, with a glow behind it.
    QRadialGradient glow(centre, radius * 0.9);
    glow.setColorAt(0.0, QColor(255, 240, 170, 150));
    glow.setColorAt(1.0, QColor(255, 240, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 0.9, radius * 0.9);
    drawStar(p, centre - QPointF(0, radius * 0.04), radius * 0.62, radius * 0.26);
    // A small red bow where the branches meet.
    p.save();
    p.setPen(QPen(kRibbon.darker(160), 0.8));
    p.setBrush(kRibbon);
    const qreal bow = radius * 0.16;
    for (const int side : {-1, 1}) {
        QPainterPath loop;
        loop.moveTo(foot);
        loop.cubicTo(foot + QPointF(side * bow * 1.8, -bow * 1.3), foot + QPointF(side * bow * 2.0, bow * 0.9), foot);
        p.drawPath(loop);
        QPainterPath end;
        end.moveTo(foot);
        end.lineTo(foot + QPointF(side * bow * 0.9, bow * 2.2));
        end.lineTo(foot + QPointF(side * bow * 0.3, bow * 2.0));
        end.closeSubpath();
        p.drawPath(end);
    }
    // The knot goes on last to cover the point where loops and ends meet.
    p.drawEllipse(foot, bow * 0.45, bow * 0.45);
    p.restore();
}

void drawAwardBackground(QPainter &p, const QSizeF &imageSize)
{
    namespace layout = kld::award::layout;
    p.save();
    // From here on all measures are in the form's units. The two factors are independent, so an
    // image with other proportions than the form is still filled, but stretched.
    p.scale(imageSize.width() / layout::kForm.width(), imageSize.height() / layout::kForm.height());
    const QRectF page(QPointF(0, 0), QSizeF(layout::kForm));

    drawParchment(p, page);
    // The frame: a dark rule, the guilloché band, and the gold double rule inside it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGoldDark.darker(130), 4.0));
    p.drawRect(page.adjusted(12, 12, -12, -12));
    p.setPen(QPen(kGoldDark, 1.0));
    p.drawRect(page.adjusted(18, 18, -18, -18));
    drawGuillocheBand(p, page.adjusted(22, 22, -22, -22), page.adjusted(46, 46, -46, -46));
    drawDoubleBorder(p, page.adjusted(52, 52, -52, -52), 5);
    // Corner rosettes over the band's corners.
    for (const QPointF corner : {QPointF(34, 34), QPointF(page.width() - 34, 34),
                                 QPointF(34, page.height() - 34), QPointF(page.width() - 34, page.height() - 34)}) {
        // The centres lie on the band's middle line, (22 + 46) / 2 = 34, and have to move with its
        // insets. A radius of 24 hides the band's corners, 17 units away, and stops just short of
        // the gold border's corner, 25.5 away.
        p.setPen(QPen(kGoldDark, 1.2));
        p.setBrush(QColor(0xf4, 0xe8, 0xc8));
        p.drawEllipse(corner, 24, 24);
        drawRosette(p, corner, 21, 9, withAlpha(kGuillocheInk, 210), 0.5);
        drawRosette(p, corner, 13, 6, withAlpha(kGoldDark, 230), 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawEllipse(corner, 3, 3);
    }
    // A light guilloché rosette behind the middle of the page, like a watermark.
    drawRosette(p, QPointF(512, 470), 190, 24, withAlpha(kGold, 38), 0.6);
    drawRosette(p, QPointF(512, 470), 120, 16, withAlpha(kGuillocheInk, 22), 0.6);

    // The title.
    drawGildedText(p, layout::kTitle, QStringLiteral("Certificate"), scriptFont(76));
    drawSpacedText(p, layout::kSubtitle, QStringLiteral("OF AWARD"), serifFont(19, true), kInk, 7);
    // Small rules with diamonds on either side of the subtitle.
    p.setPen(QPen(kGoldDark, 1.0));
    // The height follows the layout, but 512, 84 and 190 are written in and leave 168 units clear
    // for the words; longer wording needs a larger 84.
    const qreal subtitleY = QRectF(layout::kSubtitle).center().y();
    for (const int side : {-1, 1}) {
        const QPointF inner(512 + side * 84, subtitleY);
        const QPointF outer(512 + side * 190, subtitleY);
        p.drawLine(inner, outer);
        const QPointF diamond[4] = {outer + QPointF(side * 4, 0), outer + QPointF(0, -3),
                                    outer + QPointF(-side * 4, 0), outer + QPointF(0, 3)};
        p.setBrush(kGold);
        p.drawPolygon(diamond, 4);
    }

    p.setPen(kInk);
    p.setFont(serifFont(19, false, true));
    p.drawText(QRectF(layout::kPresentedTo), Qt::AlignCenter, QStringLiteral("This award is proudly presented to"));

    // The rule under the learner's name, with a flourish at each end.
    drawNameRule(p, layout::kStudent.left() + 10, layout::kStudent.left() + layout::kStudent.width() - 10,
                 layout::kStudentRule);

    p.setPen(kInk);
    p.setFont(serifFont(17, false, true));
    p.drawText(QRectF(layout::kInRecognition), Qt::AlignCenter, QStringLiteral("in recognition of"));

    // Laurels around the award text.
    {
        const QRectF text = layout::kAwardText;
        const QColor leaf(0x9a, 0x8a, 0x34);
        // The feet stand 52 units apart below the text box and the tips end just inside its upper
        // corners; mirroring the second branch makes both bow outwards.
        drawLaurelBranch(p, QPointF(text.center().x() - 26, text.bottom() + 16),
                         QPointF(text.left() + 8, text.top() - 4), 62, false, leaf);
        drawLaurelBranch(p, QPointF(text.center().x() + 26, text.bottom() + 16),
                         QPointF(text.right() - 8, text.top() - 4), 62, true, leaf);
    }

    // The course name and the date over their rules, with captions below.
    const struct {
        QRect room;
        const char *caption;
    } signatures[] = {{layout::kCourse, "COURSE"}, {layout::kDate, "DATE"}};
    for (const auto &signature : signatures)
        drawCaptionedRule(p, signature.room, layout::kSignatureRule, layout::kSignatureCaption,
                          QString::fromLatin1(signature.caption), kInk);

    // The seal with its ribbons.
    drawRibbons(p, layout::kSealCentre, layout::kSealRadius);
    drawSeal(p, layout::kSealCentre, layout::kSealRadius,
             QStringLiteral("THE QUORVIN METHOD \u2022 EXCELLENCE \u2022"));
    p.restore();
}

namespace {

// The wording that differs by language; the title is the same in both and stays in drawDiploma.
// diplomaText fills the fields by position, so their order here must match its lists, and a new
// field needs a value in both.
struct DiplomaText {
    QString certifies;  // above the name
    QString completed;  // below it, and the course's name on a line of its own
    QString course;
    QString date;       // captions under the rules
    QString signature;
    QString sealRim;
};

const DiplomaText &diplomaText(DiplomaWords words)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const DiplomaText english{
        QStringLiteral("This certifies that"),
        QStringLiteral("has completed all 80 levels of the verb course of"),
        QStringLiteral("The Quorvin Method"),
        QStringLiteral("DATE"),
        QStringLiteral("COURSE DIRECTOR"),
        QStringLiteral("THE QUORVIN METHOD \u2022 DIPLOMA \u2022"),
    };
    // The accented letters stand directly in the source, so the compiler must read it as UTF-8.
    // Those in the seal's text must be single characters, as drawSeal places one QChar at a time.
    static const DiplomaText spanish{
        QStringLiteral("Se certifica que"),
        QStringLiteral("ha completado los 80 niveles del curso de verbos de"),
        QStringLiteral("El Método Quorvin"),
        QStringLiteral("FECHA"),
        QStringLiteral("DIRECTOR DEL CURSO"),
        QStringLiteral("EL MÉTODO QUORVIN \u2022 DIPLOMA \u2022"),
    };
    // Any value other than Spanish gives English, so a further language needs a case of its own
    // here.
    return words == DiplomaWords::Spanish ? spanish : english;
}

// A short gold rule on either side of a point, ending in diamonds: the flourish under the title.
void drawTitleFlourish(QPainter &p, const QPointF &centre, qreal gap, qreal reach)
{
    p.save();
    p.setPen(QPen(kGoldDark, 1.0));
    p.setBrush(kGold);
    // gap and reach both count from the centre: 24 and 150 give rules 126 long, with the diamonds
    // reaching 5 further.
    for (const int side : {-1, 1}) {
        const QPointF inner = centre + QPointF(side * gap, 0);
        const QPointF outer = centre + QPointF(side * reach, 0);
        p.drawLine(inner, outer);
        const QPointF diamond[4] = {outer + QPointF(side * 5, 0), outer + QPointF(0, -3.5),
                                    outer + QPointF(-side * 5, 0), outer + QPointF(0, 3.5)};
        p.drawPolygon(diamond, 4);
    }
    const QPointF middle[4] = {centre + QPointF(-6, 0), centre + QPointF(0, -4), centre + QPointF(6, 0),
                               centre + QPointF(0, 4)};
    p.drawPolygon(middle, 4);
    p.restore();
}

} // namespace

void drawDiploma(QPainter &p, const QSizeF &imageSize, DiplomaWords words)
{
    namespace layout = kld::diploma::layout;
    const DiplomaText &text = diplomaText(words);
    const QColor navy(0x1c, 0x30, 0x52);
    const QColor ink(0x22, 0x26, 0x3a);
    p.save();
    // Only the size of kFormPic is used. The painter's origin is the picture's corner, so the
    // layout's places are taken as counted from there and not from the form's.
    p.scale(imageSize.width() / layout::kFormPic.width(), imageSize.height() / layout::kFormPic.height());
    const QRectF page(QPointF(0, 0), QSizeF(layout::kFormPic.size()));

    drawParchment(p, page);
    // Paler than the award's paper: an ivory sheet.
    p.fillRect(page, QColor(255, 253, 246, 90));

    // The frame: a navy rule, a navy guilloché band, and the gold double rule inside it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(navy, 4.0));
    p.drawRect(page.adjusted(11, 11, -11, -11));
    p.setPen(QPen(kGoldDark, 1.0));
    p.drawRect(page.adjusted(16, 16, -16, -16));
    drawGuillocheBand(p, page.adjusted(20, 20, -20, -20), page.adjusted(42, 42, -42, -42), navy);
    drawDoubleBorder(p, page.adjusted(49, 49, -49, -49), 5);
    for (const QPointF corner : {QPointF(31, 31), QPointF(page.width() - 31, 31), QPointF(31, page.height() - 31),
                                 QPointF(page.width() - 31, page.height() - 31)}) {
        // As on the award, the centres follow the band: (20 + 42) / 2 = 31. The disc of 23 again
        // stops short of the gold border's corner, 25.5 away.
        p.setPen(QPen(kGoldDark, 1.2));
        p.setBrush(QColor(0xf6, 0xee, 0xd6));
        p.drawEllipse(corner, 23, 23);
        drawRosette(p, corner, 20, 9, withAlpha(navy, 220), 0.5);
        drawRosette(p, corner, 12, 6, withAlpha(kGoldDark, 230), 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawEllipse(corner, 3, 3);
    }
    // A faint rosette behind the name, like a watermark.
    drawRosette(p, QPointF(512, 300), 200, 24, withAlpha(kGold, 34), 0.6);
    drawRosette(p, QPointF(512, 300), 128, 16, withAlpha(navy, 20), 0.6);

    // The title, and its flourish.
    {
        // The spacing is set on the font itself because drawGildedText has no parameter for it;
        // its measuring and its path both pick it up from there.
        QFont title = didoneFont(78, true);
        title.setLetterSpacing(QFont::AbsoluteSpacing, 5);
        drawGildedText(p, layout::kTitle, QStringLiteral("Diploma"), title);
        drawTitleFlourish(p, QPointF(512, layout::kTitle.bottom() + 4), 24, 150);
    }

    p.setPen(ink);
    p.setFont(didoneFont(24, false, true));
    p.drawText(QRectF(layout::kCertifies), Qt::AlignCenter, text.certifies);

    drawNameRule(p, layout::kStudentRuleLeft, layout::kStudentRuleRight, layout::kStudentRule);

    p.setPen(ink);
    p.setFont(didoneFont(23, false, true));
    p.drawText(QRectF(layout::kCompleted), Qt::AlignCenter, text.completed);
    drawSpacedText(p, layout::kCourse, text.course, didoneFont(34, true), navy, 2);

    // Laurels around the seal, then the date's and the signature's places on either side of it.
    const QPointF seal = layout::kSealCentre;
    const qreal radius = layout::kSealRadius;
    const QColor leaf(0x7d, 0x86, 0x3a);
    drawLaurelBranch(p, seal + QPointF(-18, radius + 6), seal + QPointF(-radius - 20, -radius + 4), 40, false, leaf);
    drawLaurelBranch(p, seal + QPointF(18, radius + 6), seal + QPointF(radius + 20, -radius + 4), 40, true, leaf);
    drawCaptionedRule(p, layout::kDate, layout::kSignatureRule, layout::kSignatureCaption, text.date, ink);
    drawCaptionedRule(p, layout::kSignature, layout::kSignatureRule, layout::kSignatureCaption, text.signature, ink);

    // The smaller radius shortens the tails, whose ends are centred 1.6 * 0.9 = 1.44 seal radii
    // below the seal's middle. They go over the laurels' feet and under the seal, so this call
    // stays between the two.
    drawRibbons(p, seal, radius * 0.9);
    drawSeal(p, seal, radius, text.sealRim);
    p.restore();
}

} // namespace kld::art
