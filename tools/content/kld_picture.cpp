// kld_picture: draws one picture of a program's content at build time (cmake/KldContent.cmake).
//
//   kld_picture <item file> <output file>
//
// The item file holds one picture line of a content list (UTF-8), fields separated by "|":
//
//   background | <NAME> | <W>x<H> | <format> | <#rrggbb> [| <title>]
//   button     | <NAME> | <W>x<H> | <format> | <text> [| <#rrggbb>]
//   word       | <NAME> | <W>x<H> | <format> | <word> [| <emoji>]
//
// Backgrounds are a gradient of their colour with an optional title; buttons a raised face with
// their text in Carlito (the stand-in for Calibri); word pictures the emoji, when one is given and
// the colour emoji font (Noto Color Emoji) has it, above the word in Liberation Sans (for Arial).
// A button's text or a word that is a symbol alone (no letters or digits, an emoji the font has)
// is drawn as that symbol, large: a picture that needs no language.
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

// Whether the colour emoji font holds every character of the emoji that needs a glyph.
bool emojiFontHas(const QString &emoji);

// A symbol needs no language: text without letters or digits that the emoji font can draw.
bool isSymbol(const QString &text)
{
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return false;
    }
    return !text.isEmpty() && emojiFontHas(text);
}

void drawSymbol(QPainter &p, const QRectF &box, const QString &symbol)
{
    QFont font(kEmojiFamily);
    font.setPixelSize(std::max(8, int(std::min(box.width(), box.height()) * 0.8)));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, symbol);
}

void drawButton(QPainter &p, const QRectF &r, const QString &text, const QColor &colour)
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
    if (isSymbol(text)) {
        const qreal side = std::min(face.width(), face.height()) * 0.9;
        drawSymbol(p, QRectF(face.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), text);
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

    if (emoji.isEmpty() && isSymbol(word)) {
        drawSymbol(p, r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08, -r.height() * 0.08),
                   word);
        return;
    }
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

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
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
