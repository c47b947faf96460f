// kld_picture: draws one picture of a program's content at build time (cmake/KldContent.cmake).
//
//   kld_picture <item file> <output file>
//
// The item file holds one picture line of a content list (UTF-8), fields separated by "|":
//
//   background | <NAME> | <W>x<H> | <format> | <#rrggbb> [| <title> [| <x>,<y>,<w>,<h>]]
//   button     | <NAME> | <W>x<H> | <format> | <text> [| <#rrggbb>]
//   word       | <NAME> | <W>x<H> | <format> | <word> [| <emoji>]
//   sign       | <NAME> | <W>x<H> | <format> | <shape> [| <#rrggbb>]
//   icon       | <NAME> | <W>x<H> | <format> | <emoji>
//   emoji      | <NAME> | <W>x<H> | <format> | <emoji> [| <#rrggbb>]
//   drawing    | <NAME> | <W>x<H> | <format> | <subject> [| <#rrggbb>]
//   screen     | <NAME> | <W>x<H> | <format> | <#rrggbb> | <badge> [| <message>]
//   page       | <NAME> | <W>x<H> | <format> | <#rrggbb> | <title> | <line> [¶ <line>...]
//   certificate| <NAME> | <W>x<H> | <format> | <design>        award, diploma-en, diploma-es
//   ornament   | <NAME> | <W>x<H> | <format> | <design>        star-wreath (transparent ground)
//   chart      | <NAME> | <W>x<H> | <format> | <design>        english, spanish (the alphabet's)
//   symbol     | <NAME> | <W>x<H> | <format> | <design> [| <#rrggbb>]   pause, next, close, help
//   pointer    | <NAME> | <W>x<H> | <format> | <design>        pen, happy-face (transparent ground)
//
// Backgrounds are a gradient of their colour with an optional title, and an optional pale panel
// (a rectangle in pixels) under the fields of a form, so that its dark captions read well; buttons a raised face with
// their text in Carlito (the stand-in for Calibri); word pictures the emoji, when one is given and
// the colour emoji font (Noto Color Emoji) has it, above the word in Liberation Sans (for Arial).
// Signs are buttons with a drawn sign instead of a word, one that reads at any size and in either
// language: listen, close, help, next, prev, pause, practice, test. Icons are an emoji alone, on a
// transparent ground where the format has one (png), for pointer icons and small pictures.
// A button whose text is a symbol alone (no letters or digits, an emoji the font has) shows that
// symbol: a button that needs no language.
// Picture cards show a thing and no writing, for games that match words with pictures: "emoji"
// draws the emoji alone, "drawing" one of the few things that have no emoji (drawnSubjects()), each
// on a pale card of the colour given (or one chosen from the name).
// Screens are the drill form's backgrounds: the colour's gradient with light panels where the form
// puts its headers and its sentences, a badge at the top (the phase) and, when given, a message in
// the middle panel (lines separated by "¶"). Pages are help pages: a title over the gradient and a
// white card with lines of text (separated by "¶"; a line that begins with ">" is an example,
// indented and set apart), leaving the bottom free for the buttons of the form that shows them.
// Certificates and their ornaments are drawn by certificate_art.cpp; the alphabet's charts, the
// round symbols of its picture buttons and its pointers by alphabet_art.cpp (symbols and pointers
// on a transparent ground, in formats that keep it).
// The format is any that Qt's image writers know (jpg, bmp, png, ...). Runs with Qt's offscreen
// platform; the output is written whole or not at all.
#include "alphabet_art.h"
#include "certificate_art.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

const QString kButtonFamily = QStringLiteral("Carlito");
const QString kTextFamily = QStringLiteral("Liberation Sans");
const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

int fail(const QString &message)
{
    std::fprintf(stderr, "kld_picture: %s\n", qPrintable(message));
    return 1;
}

void warn(const QString &message)
{
    std::fprintf(stderr, "kld_picture: warning: %s\n", qPrintable(message));
}

// A font of the family at the largest pixel size (up to maxHeight) at which text fits maxWidth.
QFont fittedFont(const QString &family, const QString &text, qreal maxWidth, qreal maxHeight,
                 bool bold)
{
    QFont font(family);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    int size = std::max(4, int(maxHeight));
    for (; size > 4; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= maxWidth && metrics.height() <= maxHeight * 1.25)
            break;
    }
    font.setPixelSize(size);
    return font;
}

void checkFamily(const QFont &font)
{
    const QFontInfo info(font);
    if (info.family().compare(font.family(), Qt::CaseInsensitive) != 0)
        warn(QStringLiteral("font '%1' is not installed; '%2' is used instead (scripts/setup.sh "
                            "installs the fonts)")
                 .arg(font.family(), info.family()));
}

void drawBackground(QPainter &p, const QRectF &r, const QColor &colour, const QString &title)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0.0, colour.lighter(135));
    gradient.setColorAt(1.0, colour.darker(150));
    p.fillRect(r, gradient);
    // A soft light in the upper left, so that the backgrounds are not flat.
    QRadialGradient glow(r.left() + r.width() * 0.25, r.top() + r.height() * 0.2,
                         std::max(r.width(), r.height()) * 0.6);
    glow.setColorAt(0.0, QColor(255, 255, 255, 70));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(r, glow);
    if (title.isEmpty())
        return;
    const QFont font = fittedFont(kTextFamily, title, r.width() * 0.85, r.height() / 8.0, true);
    checkFamily(font);
    p.setFont(font);
    const QRectF band(r.left(), r.top() + r.height() * 0.06, r.width(), r.height() / 6.0);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(band.translated(2, 2), Qt::AlignCenter, title);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, title);
}

QRectF drawButtonFace(QPainter &p, const QRectF &r, const QColor &colour);

// A pale, rounded panel with a soft edge, where a form lays its captions and fields.
void drawPanel(QPainter &p, const QRectF &panel, const QColor &colour)
{
    const qreal radius = std::min(panel.width(), panel.height()) * 0.06;
    QPainterPath shadow;
    shadow.addRoundedRect(panel.translated(3, 4), radius, radius);
    p.fillPath(shadow, QColor(0, 0, 0, 45));
    QPainterPath path;
    path.addRoundedRect(panel, radius, radius);
    QLinearGradient gradient(panel.topLeft(), panel.bottomLeft());
    gradient.setColorAt(0.0, QColor(255, 255, 255, 235));
    gradient.setColorAt(1.0, QColor(colour.lighter(185).red(), colour.lighter(185).green(),
                                    colour.lighter(185).blue(), 225));
    p.fillPath(path, gradient);
    p.setPen(QPen(colour.darker(120), 1.5));
    p.drawPath(path);
}

// "x,y,w,h" in pixels, inside the picture; an empty rectangle for anything else.
QRectF panelRect(const QString &text, const QRectF &picture)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return {};
    qreal values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toDouble(&ok);
        if (!ok)
            return {};
    }
    const QRectF rect(values[0], values[1], values[2], values[3]);
    return rect.isValid() && picture.contains(rect) ? rect : QRectF();
}

bool emojiFontHas(const QString &emoji);

// A symbol needs no language: text without the letters of a script (ℹ, a letter of no script,
// counts as a symbol) that the emoji font can draw.
bool isSymbol(const QString &text)
{
    for (const QChar c : text) {
        if (c.isLetter() && c.script() != QChar::Script_Common)
            return false;
    }
    return !text.isEmpty() && emojiFontHas(text);
}

void drawButton(QPainter &p, const QRectF &r, const QString &text, const QColor &colour)
{
    const QRectF face = drawButtonFace(p, r, colour);
    if (isSymbol(text)) {
        const qreal side = std::min(face.width(), face.height()) * 0.72;
        QFont font(kEmojiFamily);
        font.setPixelSize(std::max(8, int(side)));
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(face, Qt::AlignCenter, text);
        return;
    }
    const QFont font = fittedFont(kButtonFamily, text, face.width() * 0.86, face.height() * 0.62, true);
    checkFamily(font);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(face.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(face, Qt::AlignCenter, text);
}

// --- Screens and help pages ----------------------------------------------------------------

// A light card over a screen or page, with a soft shadow.
void drawCard(QPainter &p, const QRectF &panel, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(panel, radius, radius);
    p.fillPath(path.translated(0, 3), QColor(0, 0, 0, 45));
    p.fillPath(path, QColor(0xfb, 0xfc, 0xfd, 228));
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.drawPath(path);
}

void drawCentredLines(QPainter &p, const QRectF &box, const QStringList &lines, const QColor &colour,
                      qreal maxHeight)
{
    QString longest;
    for (const QString &line : lines) {
        if (line.size() > longest.size())
            longest = line;
    }
    const QFont font = fittedFont(kTextFamily, longest, box.width() * 0.9, maxHeight, true);
    checkFamily(font);
    p.setFont(font);
    const qreal step = QFontMetricsF(font).height() * 1.5;
    qreal y = box.center().y() - step * lines.size() / 2;
    p.setPen(colour);
    for (const QString &line : lines) {
        p.drawText(QRectF(box.left(), y, box.width(), step), Qt::AlignCenter, line);
        y += step;
    }
}

// The drill form's background, laid out for its controls (the form is 1320 x 739 pixels; the
// panels are placed by fractions, so another size keeps the proportions).
void drawScreen(QPainter &p, const QRectF &r, const QColor &colour, const QString &badge, const QString &message)
{
    drawBackground(p, r, colour, QString());
    const qreal w = r.width(), h = r.height();
    const QRectF header(w * 0.009, h * 0.073, w * 0.982, h * 0.233);
    const QRectF work(w * 0.009, h * 0.333, w * 0.982, h * 0.438);
    drawCard(p, header, h * 0.02);
    drawCard(p, work, h * 0.02);
    if (!badge.isEmpty()) {
        const QFont font = fittedFont(kButtonFamily, badge, w * 0.3, h * 0.036, true);
        checkFamily(font);
        const qreal width = QFontMetricsF(font).horizontalAdvance(badge) + h * 0.06;
        const QRectF tag(r.center().x() - width / 2, h * 0.012, width, h * 0.052);
        QPainterPath path;
        path.addRoundedRect(tag, tag.height() / 2, tag.height() / 2);
        p.fillPath(path, colour.darker(135));
        p.setPen(QPen(colour.lighter(160), 1.2));
        p.drawPath(path);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(tag, Qt::AlignCenter, badge);
    }
    if (!message.isEmpty())
        drawCentredLines(p, work.adjusted(w * 0.04, 0, -w * 0.04, 0), message.split(QStringLiteral("¶")),
                         colour.darker(260), h * 0.07);
}

void drawPage(QPainter &p, const QRectF &r, const QColor &colour, const QString &title, const QStringList &lines)
{
    drawBackground(p, r, colour, QString());
    const qreal w = r.width(), h = r.height();
    const QFont titleFont = fittedFont(kTextFamily, title, w * 0.88, h * 0.075, true);
    checkFamily(titleFont);
    p.setFont(titleFont);
    const QRectF band(0, h * 0.025, w, h * 0.12);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(band.translated(2, 2), Qt::AlignCenter, title);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, title);

    const QRectF card(w * 0.04, h * 0.165, w * 0.92, h * 0.68);
    drawCard(p, card, h * 0.025);
    // A light pill under the page number that the form shows between its buttons.
    const QRectF pill(w * 0.475, h * 0.885, w * 0.05, h * 0.06);
    QPainterPath pillPath;
    pillPath.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.fillPath(pillPath, QColor(0xfb, 0xfc, 0xfd, 228));

    // Every line at one size, the largest at which each fits the card: statements bold, examples
    // italic and indented.
    struct Line {
        QString text;
        bool example;
    };
    std::vector<Line> items;
    for (const QString &line : lines) {
        const bool example = line.startsWith(u'>');
        items.push_back({example ? line.mid(1).trimmed() : line, example});
    }
    const qreal left = card.left() + w * 0.04;
    const qreal textWidth = card.width() - w * 0.08;
    const qreal indent = w * 0.04;
    const auto styled = [](QFont font, bool example) {
        font.setBold(!example);
        font.setItalic(example);
        return font;
    };
    QFont font(kTextFamily);
    font.setStyleStrategy(QFont::PreferAntialias);
    int size = int(std::min(h * 0.05, card.height() * 0.8 / std::max<size_t>(1, items.size()) / 1.5));
    for (; size > 6; --size) {
        font.setPixelSize(size);
        const bool fits = std::all_of(items.begin(), items.end(), [&](const Line &line) {
            const qreal room = textWidth - (line.example ? indent : 0);
            return QFontMetricsF(styled(font, line.example)).horizontalAdvance(line.text) <= room;
        });
        if (fits)
            break;
    }
    font.setPixelSize(size);
    checkFamily(font);
    const qreal step = QFontMetricsF(font).height() * 1.55;
    qreal y = card.center().y() - step * qreal(items.size()) / 2;
    for (const Line &line : items) {
        p.setFont(styled(font, line.example));
        p.setPen(line.example ? colour.darker(200) : QColor(0x22, 0x2a, 0x44));
        const qreal shift = line.example ? indent : 0;
        p.drawText(QRectF(left + shift, y, textWidth - shift, step), Qt::AlignLeft | Qt::AlignVCenter, line.text);
        y += step;
    }
}

// Whether the colour emoji font holds every character of the emoji that needs a glyph.
bool emojiFontHas(const QString &emoji)
{
    QFont font(kEmojiFamily);
    if (QFontInfo(font).family().compare(kEmojiFamily, Qt::CaseInsensitive) != 0)
        return false;
    const QFontMetricsF metrics(font);
    for (const char32_t c : emoji.toUcs4()) {
        const bool joiner = c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)
                            || (c >= 0x1F3FB && c <= 0x1F3FF);
        if (!joiner && !metrics.inFontUcs4(uint(c)))
            return false;
    }
    return true;
}

void drawWord(QPainter &p, const QRectF &r, const QString &word, const QString &emoji)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    gradient.setColorAt(1.0, QColor(0xf3, 0xee, 0xdc));
    p.fillRect(r, gradient);
    p.setPen(QPen(QColor(0x9a, 0x8f, 0x6a), std::max(1.0, r.width() / 120.0)));
    p.drawRect(r.adjusted(1, 1, -1, -1));

    bool withEmoji = !emoji.isEmpty() && emojiFontHas(emoji);
    if (!emoji.isEmpty() && !withEmoji)
        warn(QStringLiteral("no colour emoji for '%1'; the picture shows the word alone").arg(emoji));

    QRectF wordBox = r.adjusted(r.width() * 0.06, r.height() * 0.08, -r.width() * 0.06, -r.height() * 0.08);
    if (withEmoji) {
        const QRectF emojiBox(r.left(), r.top() + r.height() * 0.06, r.width(), r.height() * 0.62);
        QFont font(kEmojiFamily);
        font.setPixelSize(std::max(8, int(std::min(emojiBox.width(), emojiBox.height()) * 0.8)));
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(emojiBox, Qt::AlignCenter, emoji);
        wordBox = QRectF(r.left() + r.width() * 0.06, r.top() + r.height() * 0.70,
                         r.width() * 0.88, r.height() * 0.24);
    }
    const QFont font = fittedFont(kTextFamily, word, wordBox.width(),
                                  withEmoji ? wordBox.height() * 0.8 : wordBox.height() * 0.3, true);
    checkFamily(font);
    p.setFont(font);
    p.setPen(QColor(0x22, 0x2a, 0x44));
    p.drawText(wordBox, Qt::AlignCenter, word);
}

// The raised face of a button, without its text.
QRectF drawButtonFace(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.fillRect(r, colour.darker(160));
    const QRectF face = r.adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = std::min(face.height(), face.width()) * 0.18;
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0.0, colour.lighter(150));
    gradient.setColorAt(0.5, colour);
    gradient.setColorAt(1.0, colour.darker(130));
    QPainterPath path;
    path.addRoundedRect(face, radius, radius);
    p.fillPath(path, gradient);
    p.setPen(QPen(colour.lighter(170), 1.0));
    p.drawPath(path);
    return face;
}

// A sign drawn in white on the face, in a square of side u centred on c; false for an unknown shape.
bool drawSymbol(QPainter &p, const QString &shape, QPointF c, qreal u)
{
    const qreal w = std::max(1.5, u * 0.11); // the line width of the sign
    QPen pen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto at = [&](qreal x, qreal y) { return QPointF(c.x() + x * u, c.y() + y * u); };
    if (shape == QLatin1String("close")) {
        p.drawLine(at(-0.3, -0.3), at(0.3, 0.3));
        p.drawLine(at(0.3, -0.3), at(-0.3, 0.3));
    } else if (shape == QLatin1String("next") || shape == QLatin1String("prev")) {
        const qreal d = shape == QLatin1String("next") ? 1 : -1;
        QPainterPath arrow;
        arrow.moveTo(at(-0.32 * d, -0.12));
        arrow.lineTo(at(0.02 * d, -0.12));
        arrow.lineTo(at(0.02 * d, -0.3));
        arrow.lineTo(at(0.34 * d, 0));
        arrow.lineTo(at(0.02 * d, 0.3));
        arrow.lineTo(at(0.02 * d, 0.12));
        arrow.lineTo(at(-0.32 * d, 0.12));
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(arrow);
    } else if (shape == QLatin1String("pause")) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(at(-0.26, -0.3), at(-0.06, 0.3)), w * 0.4, w * 0.4);
        p.drawRoundedRect(QRectF(at(0.06, -0.3), at(0.26, 0.3)), w * 0.4, w * 0.4);
    } else if (shape == QLatin1String("help")) {
        QFont font(kTextFamily);
        font.setBold(true);
        font.setPixelSize(std::max(6, int(u * 0.8)));
        p.setFont(font);
        p.drawText(QRectF(at(-0.5, -0.5), at(0.5, 0.5)), Qt::AlignCenter, QStringLiteral("?"));
    } else if (shape == QLatin1String("listen")) {
        // A loudspeaker and two waves.
        QPainterPath cone;
        cone.moveTo(at(-0.36, -0.1));
        cone.lineTo(at(-0.22, -0.1));
        cone.lineTo(at(-0.04, -0.28));
        cone.lineTo(at(-0.04, 0.28));
        cone.lineTo(at(-0.22, 0.1));
        cone.lineTo(at(-0.36, 0.1));
        cone.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(cone);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(at(-0.16, -0.16), at(0.16, 0.16)).translated(0.06 * u, 0), -50 * 16, 100 * 16);
        p.drawArc(QRectF(at(-0.32, -0.32), at(0.32, 0.32)).translated(0.06 * u, 0), -50 * 16, 100 * 16);
    } else if (shape == QLatin1String("practice")) {
        // Two speech bubbles: a conversation.
        p.drawRoundedRect(QRectF(at(-0.38, -0.34), at(0.12, -0.02)), u * 0.08, u * 0.08);
        p.drawLine(at(-0.26, -0.02), at(-0.3, 0.1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(at(-0.08, 0.0), at(0.38, 0.3)), u * 0.08, u * 0.08);
        p.drawLine(at(0.26, 0.3), at(0.3, 0.4));
    } else if (shape == QLatin1String("test")) {
        // A sheet with written lines and a tick: the dictation.
        p.drawRoundedRect(QRectF(at(-0.3, -0.38), at(0.22, 0.38)), u * 0.05, u * 0.05);
        QPen thin = pen;
        thin.setWidthF(w * 0.6);
        p.setPen(thin);
        for (qreal y : {-0.2, -0.05, 0.1})
            p.drawLine(at(-0.2, y), at(0.12, y));
        pen.setColor(QColor(0xb9, 0xf6, 0xca));
        p.setPen(pen);
        p.drawPolyline(QList<QPointF>{at(0.0, 0.22), at(0.12, 0.34), at(0.38, 0.02)});
    } else {
        return false;
    }
    return true;
}

void drawIcon(QPainter &p, const QRectF &r, const QString &emoji)
{
    QFont font(kEmojiFamily);
    font.setPixelSize(std::max(8, int(std::min(r.width(), r.height()) * 0.8)));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, emoji);
}

// --- Picture cards: a thing and no writing ------------------------------------------------

// The card's colour: the one given, else a pale one chosen from the name, so that cards shown one
// after another differ.
QColor cardColour(const QString &name, const QString &given)
{
    if (!given.isEmpty())
        return QColor::fromString(given);
    static const QColor pale[] = {QColor(0xdf, 0xee, 0xfb), QColor(0xe3, 0xf4, 0xdf),
                                  QColor(0xfb, 0xec, 0xd9), QColor(0xf3, 0xe3, 0xf6),
                                  QColor(0xfa, 0xf3, 0xcf), QColor(0xdc, 0xf2, 0xef)};
    const size_t index = qHash(name) % (sizeof pale / sizeof pale[0]);
    return pale[index];
}

void drawCard(QPainter &p, const QRectF &r, const QColor &colour)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0.0, colour.lighter(108));
    gradient.setColorAt(1.0, colour.darker(112));
    p.fillRect(r, gradient);
    QRadialGradient light(r.center().x(), r.top() + r.height() * 0.42, std::max(r.width(), r.height()) * 0.55);
    light.setColorAt(0.0, QColor(255, 255, 255, 150));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(r, light);
    p.setPen(QPen(colour.darker(150), std::max(1.0, r.width() / 150.0)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -1, -1));
}

// A soft shadow on the ground under a thing standing in area.
void drawGroundShadow(QPainter &p, const QRectF &area)
{
    const QRectF shadow(area.left() + area.width() * 0.18, area.bottom() - area.height() * 0.05,
                        area.width() * 0.64, area.height() * 0.1);
    QRadialGradient gradient(shadow.center(), shadow.width() / 2);
    gradient.setColorAt(0.0, QColor(0, 0, 0, 55));
    gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.translate(shadow.center());
    p.scale(1.0, shadow.height() / shadow.width());
    p.drawEllipse(QPointF(0, 0), shadow.width() / 2, shadow.width() / 2);
    p.restore();
}

void drawEmojiCard(QPainter &p, const QRectF &r, const QString &emoji)
{
    const qreal side = std::min(r.width(), r.height()) * 0.8;
    const QRectF area(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    drawGroundShadow(p, area);
    QFont font(kEmojiFamily);
    font.setPixelSize(int(side * 0.8));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(area.adjusted(-side, 0, side, 0), Qt::AlignCenter, emoji);
}

// A xylophone: rainbow bars on two wooden rails, and two mallets.
void drawXylophone(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    const QPointF o = r.topLeft();
    auto at = [&](qreal x, qreal y) { return o + QPointF(w * x, h * y); };
    drawGroundShadow(p, QRectF(at(0.12, 0.25), at(0.88, 0.82)));

    const QColor wood(0x9c, 0x63, 0x2e);
    p.setPen(QPen(wood.darker(140), w / 150));
    p.setBrush(wood);
    const qreal rail = h * 0.035;
    QPolygonF upper({at(0.14, 0.33), at(0.86, 0.43), at(0.86, 0.43) + QPointF(0, rail),
                     at(0.14, 0.33) + QPointF(0, rail)});
    QPolygonF lower({at(0.14, 0.70), at(0.86, 0.62), at(0.86, 0.62) + QPointF(0, rail),
                     at(0.14, 0.70) + QPointF(0, rail)});
    p.drawPolygon(upper);
    p.drawPolygon(lower);

    static const QColor bars[] = {QColor(0xe5, 0x39, 0x35), QColor(0xfb, 0x8c, 0x00), QColor(0xfd, 0xd8, 0x35),
                                  QColor(0x43, 0xa0, 0x47), QColor(0x1e, 0x88, 0xe5), QColor(0x39, 0x49, 0xab),
                                  QColor(0x8e, 0x24, 0xaa), QColor(0xd8, 0x1b, 0x60)};
    const int count = 8;
    for (int i = 0; i < count; ++i) {
        const qreal t = (i + 0.5) / count;
        const qreal x = 0.17 + t * 0.66;
        const qreal top = 0.30 + t * 0.12 - 0.03;
        const qreal bottom = 0.74 - t * 0.10 + 0.03;
        const QRectF bar(at(x - 0.035, top), at(x + 0.035, bottom));
        QLinearGradient shade(bar.topLeft(), bar.topRight());
        shade.setColorAt(0.0, bars[i].lighter(130));
        shade.setColorAt(0.6, bars[i]);
        shade.setColorAt(1.0, bars[i].darker(125));
        p.setPen(QPen(bars[i].darker(160), w / 220));
        p.setBrush(shade);
        p.drawRoundedRect(bar, w * 0.01, w * 0.01);
        p.setBrush(QColor(0xcf, 0xcf, 0xcf));
        p.setPen(Qt::NoPen);
        const qreal dot = w * 0.008;
        p.drawEllipse(QPointF(bar.center().x(), bar.top() + bar.height() * 0.12), dot, dot);
        p.drawEllipse(QPointF(bar.center().x(), bar.bottom() - bar.height() * 0.12), dot, dot);
    }

    // Two mallets lying across the bars.
    auto mallet = [&](QPointF from, QPointF to, const QColor &head) {
        p.setPen(QPen(QColor(0xd7, 0xb0, 0x7a), w * 0.014, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(QPen(head.darker(150), w / 250));
        QRadialGradient ball(to - QPointF(w * 0.01, h * 0.01), w * 0.04);
        ball.setColorAt(0.0, head.lighter(150));
        ball.setColorAt(1.0, head);
        p.setBrush(ball);
        p.drawEllipse(to, w * 0.035, w * 0.035);
    };
    mallet(at(0.30, 0.90), at(0.46, 0.50), QColor(0xc6, 0x28, 0x28));
    mallet(at(0.74, 0.90), at(0.60, 0.52), QColor(0xc6, 0x28, 0x28));
}

// A rhea (the ñandú of South America): a big grey-brown running bird with a long neck.
void drawRhea(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    const QPointF o = r.topLeft();
    auto at = [&](qreal x, qreal y) { return o + QPointF(w * x, h * y); };
    drawGroundShadow(p, QRectF(at(0.22, 0.30), at(0.80, 0.90)));

    const QColor legColour(0xb8, 0x9a, 0x6a);
    p.setPen(QPen(legColour.darker(130), w * 0.022, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Legs: thigh, shin and three toes each.
    for (const auto &[hip, knee, foot] : {std::tuple(at(0.47, 0.60), at(0.43, 0.73), at(0.45, 0.88)),
                                         std::tuple(at(0.56, 0.60), at(0.60, 0.73), at(0.57, 0.88))}) {
        QPainterPath leg(hip);
        leg.lineTo(knee);
        leg.lineTo(foot);
        p.drawPath(leg);
        p.drawLine(foot, foot + QPointF(-w * 0.05, h * 0.01));
        p.drawLine(foot, foot + QPointF(w * 0.045, h * 0.012));
        p.drawLine(foot, foot + QPointF(-w * 0.005, h * 0.025));
    }

    // Body: a shaggy oval, darker on the back, paler below.
    const QColor feathers(0x8d, 0x84, 0x78);
    QPainterPath body;
    body.moveTo(at(0.28, 0.50));
    body.cubicTo(at(0.30, 0.34), at(0.62, 0.30), at(0.72, 0.42));
    body.cubicTo(at(0.78, 0.50), at(0.74, 0.62), at(0.62, 0.65));
    // A ragged lower edge of loose feathers.
    const int tufts = 7;
    QPointF last = at(0.62, 0.65);
    for (int i = 1; i <= tufts; ++i) {
        const QPointF next = at(0.62 - 0.30 * i / tufts, 0.65 - 0.02 * i / tufts);
        body.quadTo((last + next) / 2 + QPointF(0, h * 0.035), next);
        last = next;
    }
    body.cubicTo(at(0.26, 0.60), at(0.24, 0.55), at(0.28, 0.50));
    QLinearGradient bodyShade(at(0.5, 0.32), at(0.5, 0.66));
    bodyShade.setColorAt(0.0, feathers.darker(120));
    bodyShade.setColorAt(1.0, feathers.lighter(135));
    p.setPen(QPen(feathers.darker(170), w / 200));
    p.setBrush(bodyShade);
    p.drawPath(body);
    // A few feather strokes on the wing.
    p.setPen(QPen(feathers.darker(150), w / 260, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(at(0.40 + i * 0.06, 0.42), at(0.36 + i * 0.06, 0.55));

    // Neck and head, reaching up and forward.
    QPainterPath neck;
    neck.moveTo(at(0.64, 0.40));
    neck.cubicTo(at(0.70, 0.30), at(0.66, 0.20), at(0.70, 0.12));
    neck.lineTo(at(0.74, 0.13));
    neck.cubicTo(at(0.72, 0.22), at(0.78, 0.32), at(0.72, 0.45));
    neck.closeSubpath();
    QLinearGradient neckShade(at(0.64, 0.2), at(0.76, 0.2));
    neckShade.setColorAt(0.0, feathers.lighter(115));
    neckShade.setColorAt(1.0, feathers.darker(110));
    p.setPen(QPen(feathers.darker(170), w / 220));
    p.setBrush(neckShade);
    p.drawPath(neck);
    p.setBrush(feathers.darker(115));
    p.drawEllipse(at(0.725, 0.105), w * 0.04, h * 0.035);
    // Beak and eye.
    QPolygonF beak({at(0.755, 0.095), at(0.83, 0.115), at(0.755, 0.125)});
    p.setBrush(QColor(0xd9, 0xc2, 0x8c));
    p.drawPolygon(beak);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(at(0.735, 0.098), w * 0.007, w * 0.007);
}

using Drawer = void (*)(QPainter &, const QRectF &);

// The things drawn by hand, by their subject word.
const QHash<QString, Drawer> &drawnSubjects()
{
    static const QHash<QString, Drawer> subjects = {
        {QStringLiteral("xylophone"), drawXylophone},
        {QStringLiteral("rhea"), drawRhea},
    };
    return subjects;
}

// Qt's own chatter about the environment of a build step (no XDG_RUNTIME_DIR, ...) is not news.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "kld_picture: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    // A build step: never a window system, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: kld_picture <item file> <output file>"));

    QFile itemFile(args.at(1));
    if (!itemFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(args.at(1), itemFile.errorString()));
    const QString line = QString::fromUtf8(itemFile.readAll()).trimmed();
    QStringList fields = line.split(QLatin1Char('|'));
    for (QString &field : fields)
        field = field.trimmed();
    if (fields.size() < 5)
        return fail(QStringLiteral("expected <kind> | <name> | <W>x<H> | <format> | ...: %1").arg(line));
    const QString kind = fields.at(0);
    const QString name = fields.at(1);
    const QStringList size = fields.at(2).split(QLatin1Char('x'));
    const int width = size.size() == 2 ? size.at(0).toInt() : 0;
    const int height = size.size() == 2 ? size.at(1).toInt() : 0;
    if (width <= 0 || height <= 0 || width > 8000 || height > 8000)
        return fail(QStringLiteral("%1: bad size '%2'").arg(name, fields.at(2)));
    const QByteArray format = fields.at(3).toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return fail(QStringLiteral("%1: Qt cannot write the format '%2'").arg(name, fields.at(3)));
    const QString text = fields.at(4);
    const QString extra = fields.size() > 5 ? fields.at(5) : QString();
    const QString panel = fields.size() > 6 ? fields.at(6) : QString();

    // Icons, ornaments, symbols and pointers keep a transparent ground (in formats that keep it);
    // ornaments lie over other pictures.
    const bool transparent = kind == QLatin1String("ornament") || (kind == QLatin1String("icon") && format == "png")
                             || kind == QLatin1String("symbol") || kind == QLatin1String("pointer");
    QImage image(width, height, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(transparent ? Qt::transparent : Qt::white);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                         | QPainter::SmoothPixmapTransform);
        const QRectF r(0, 0, width, height);
        if (kind == QLatin1String("background")) {
            const QColor colour = QColor::fromString(text);
            if (!colour.isValid())
                return fail(QStringLiteral("%1: bad colour '%2'").arg(name, text));
            drawBackground(p, r, colour, extra);
            if (!panel.isEmpty()) {
                const QRectF area = panelRect(panel, r);
                if (area.isEmpty())
                    return fail(QStringLiteral("%1: bad panel '%2' (x,y,w,h inside the picture)").arg(name, panel));
                drawPanel(p, area, colour);
            }
        } else if (kind == QLatin1String("screen") || kind == QLatin1String("page")) {
            const QColor colour = QColor::fromString(text);
            if (!colour.isValid())
                return fail(QStringLiteral("%1: bad colour '%2'").arg(name, text));
            const QString third = fields.size() > 6 ? fields.at(6) : QString();
            if (kind == QLatin1String("screen")) {
                drawScreen(p, r, colour, extra, third);
            } else {
                if (extra.isEmpty() || third.isEmpty())
                    return fail(QStringLiteral("%1: a page needs a title and lines").arg(name));
                drawPage(p, r, colour, extra, third.split(QStringLiteral("¶")));
            }
        } else if (kind == QLatin1String("button")) {
            const QColor colour = extra.isEmpty() ? QColor(0x2e, 0x6d, 0xb4) : QColor::fromString(extra);
            if (!colour.isValid())
                return fail(QStringLiteral("%1: bad colour '%2'").arg(name, extra));
            drawButton(p, r, text, colour);
        } else if (kind == QLatin1String("word")) {
            drawWord(p, r, text, extra);
        } else if (kind == QLatin1String("sign")) {
            const QColor colour = extra.isEmpty() ? QColor(0x2e, 0x6d, 0xb4) : QColor::fromString(extra);
            if (!colour.isValid())
                return fail(QStringLiteral("%1: bad colour '%2'").arg(name, extra));
            const QRectF face = drawButtonFace(p, r, colour);
            if (!drawSymbol(p, text, face.center(), std::min(face.width(), face.height())))
                return fail(QStringLiteral("%1: unknown sign '%2'").arg(name, text));
        } else if (kind == QLatin1String("icon")) {
            if (!emojiFontHas(text))
                return fail(QStringLiteral("%1: the colour emoji font lacks '%2'").arg(name, text));
            drawIcon(p, r, text);
        } else if (kind == QLatin1String("emoji") || kind == QLatin1String("drawing")) {
            const QColor colour = cardColour(name, extra);
            if (!colour.isValid())
                return fail(QStringLiteral("%1: bad colour '%2'").arg(name, extra));
            if (kind == QLatin1String("emoji")) {
                // A card without its thing would be blank: a missing emoji is an error here.
                if (!emojiFontHas(text))
                    return fail(QStringLiteral("%1: the colour emoji font has no '%2' (scripts/setup.sh "
                                               "installs fonts-noto-color-emoji)").arg(name, text));
                drawCard(p, r, colour);
                drawEmojiCard(p, r, text);
            } else {
                const Drawer drawer = drawnSubjects().value(text.toLower());
                if (!drawer)
                    return fail(QStringLiteral("%1: nothing is drawn for '%2' (%3)")
                                    .arg(name, text, QStringList(drawnSubjects().keys()).join(u", ")));
                drawCard(p, r, colour);
                drawer(p, r);
            }
        } else if (kind == QLatin1String("certificate") && text == QLatin1String("award")) {
            kld::art::drawAwardBackground(p, r.size());
        } else if (kind == QLatin1String("certificate") && text == QLatin1String("diploma-en")) {
            kld::art::drawDiploma(p, r.size(), kld::art::DiplomaWords::English);
        } else if (kind == QLatin1String("certificate") && text == QLatin1String("diploma-es")) {
            kld::art::drawDiploma(p, r.size(), kld::art::DiplomaWords::Spanish);
        } else if (kind == QLatin1String("ornament") && text == QLatin1String("star-wreath")) {
            kld::art::drawStarInWreath(p, r);
        } else if (kind == QLatin1String("chart")) {
            if (!kld::art::drawChart(p, r, text))
                return fail(QStringLiteral("%1: no chart design '%2' (%3)")
                                .arg(name, text, kld::art::chartDesigns().join(u", ")));
        } else if (kind == QLatin1String("symbol")) {
            const QColor colour = extra.isEmpty() ? QColor(0x2e, 0x6d, 0xb4) : QColor::fromString(extra);
            if (!colour.isValid())
                return fail(QStringLiteral("%1: bad colour '%2'").arg(name, extra));
            if (!kld::art::drawSymbol(p, r, text, colour))
                return fail(QStringLiteral("%1: no symbol design '%2' (%3)")
                                .arg(name, text, kld::art::symbolDesigns().join(u", ")));
        } else if (kind == QLatin1String("pointer")) {
            if (!kld::art::drawPointer(p, r, text))
                return fail(QStringLiteral("%1: no pointer design '%2' (%3)")
                                .arg(name, text, kld::art::pointerDesigns().join(u", ")));
        } else if (kind == QLatin1String("certificate") || kind == QLatin1String("ornament")) {
            return fail(QStringLiteral("%1: no %2 design '%3'").arg(name, kind, text));
        } else {
            return fail(QStringLiteral("%1: unknown picture kind '%2'").arg(name, kind));
        }
    }

    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(args.at(2), out.errorString()));
    QImageWriter writer(&out, format);
    if (format == "jpg" || format == "jpeg")
        writer.setQuality(90);
    if (!writer.write(image))
        return fail(QStringLiteral("%1: %2").arg(name, writer.errorString()));
    if (!out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(args.at(2), out.errorString()));
    return 0;
}
