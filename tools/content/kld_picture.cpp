// kld_picture: draws one picture of a program's content at build time (cmake/KldContent.cmake).
//
//   kld_picture <item file> <output file>
//
// The item file holds one picture line of a content list (UTF-8), fields separated by "|":
//
//   background | <NAME> | <W>x<H> | <format> | <#rrggbb> [| <title>]
//   button     | <NAME> | <W>x<H> | <format> | <text> [| <#rrggbb>]
//   word       | <NAME> | <W>x<H> | <format> | <word> [| <emoji>]
//   symbol     | <NAME> | <W>x<H> | <format> | <shape> [| <#rrggbb>]
//   icon       | <NAME> | <W>x<H> | <format> | <emoji>
//
// Backgrounds are a gradient of their colour with an optional title; buttons a raised face with
// their text in Carlito (the stand-in for Calibri); word pictures the emoji, when one is given and
// the colour emoji font (Noto Color Emoji) has it, above the word in Liberation Sans (for Arial).
// Symbols are buttons with a drawn sign instead of a word, one that reads at any size and in either
// language: listen, close, help, next, prev, pause, practice, test. Icons are an emoji alone, on a
// transparent ground where the format has one (png), for pointer icons and small pictures.
// The format is any that Qt's image writers know (jpg, bmp, png, ...). Runs with Qt's offscreen
// platform; the output is written whole or not at all.
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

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

void drawButton(QPainter &p, const QRectF &r, const QString &text, const QColor &colour)
{
    const QRectF face = drawButtonFace(p, r, colour);
    const QFont font = fittedFont(kButtonFamily, text, face.width() * 0.86, face.height() * 0.62, true);
    checkFamily(font);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(face.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(face, Qt::AlignCenter, text);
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

    // Icons keep a transparent ground where the format has one.
    const bool transparent = kind == QLatin1String("icon") && format == "png";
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
        } else if (kind == QLatin1String("button")) {
            const QColor colour = extra.isEmpty() ? QColor(0x2e, 0x6d, 0xb4) : QColor::fromString(extra);
            if (!colour.isValid())
                return fail(QStringLiteral("%1: bad colour '%2'").arg(name, extra));
            drawButton(p, r, text, colour);
        } else if (kind == QLatin1String("word")) {
            drawWord(p, r, text, extra);
        } else if (kind == QLatin1String("symbol")) {
            const QColor colour = extra.isEmpty() ? QColor(0x2e, 0x6d, 0xb4) : QColor::fromString(extra);
            if (!colour.isValid())
                return fail(QStringLiteral("%1: bad colour '%2'").arg(name, extra));
            const QRectF face = drawButtonFace(p, r, colour);
            if (!drawSymbol(p, text, face.center(), std::min(face.width(), face.height())))
                return fail(QStringLiteral("%1: unknown symbol '%2'").arg(name, text));
        } else if (kind == QLatin1String("icon")) {
            if (!emojiFontHas(text))
                return fail(QStringLiteral("%1: the colour emoji font lacks '%2'").arg(name, text));
            drawIcon(p, r, text);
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
