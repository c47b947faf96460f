// kld_content: build-time helper of the content pipeline (cmake/KldContent.cmake).
//
//   kld_content qrc <manifest> <out.qrc>
//   kld_content text <in.txt> <out>
//
// The manifest holds one resource a line, "<name>\t<absolute file>", as kld_add_content() wrote it.
// The qrc lists every file under the encoded key of its name's canonical form (resources.h), so
// that the run-time lookup, which encodes the asked name the same way, finds it. Two names that are
// the same name once canonical (for example "Hello" and "HELLO") are an error. The qrc is rewritten
// only when its content changes, so the bundle is not rebuilt for nothing.
//
// text: a UTF-8 text of the source tree (a byte-order mark is dropped) written as the programs read
// their stored texts: Windows-1252, every line ended by CR LF. A character that Windows-1252 lacks, or
// bytes that are not UTF-8, fail the step with the line they stand on.
#include "platform/resources.h"
#include "platform/text_1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "kld_content: %s\n", qPrintable(message));
    return 1;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

int writeQrc(const QString &manifestPath, const QString &qrcPath)
{
    QFile manifest(manifestPath);
    if (!manifest.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(manifestPath, manifest.errorString()));

    QHash<QString, QString> nameOfKey;
    QStringList entries;
    int lineNumber = 0;
    while (!manifest.atEnd()) {
        ++lineNumber;
        QString line = QString::fromUtf8(manifest.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            return fail(QStringLiteral("%1:%2: expected <name><TAB><file>").arg(manifestPath).arg(lineNumber));
        const QString name = line.left(tab);
        const QString file = line.mid(tab + 1);
        const QString key = kld::platform::resourceKey(name);
        if (nameOfKey.contains(key)) {
            return fail(QStringLiteral("the names '%1' and '%2' are the same resource name %3; "
                                       "names are found without regard to case")
                            .arg(nameOfKey.value(key), name,
                                 kld::platform::canonicalResourceName(name)));
        }
        nameOfKey.insert(key, name);
        entries << QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(key, xmlEscaped(file));
    }
    entries.sort();

    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/res\">\n";
    for (const QString &entry : entries)
        qrc += entry.toUtf8();
    qrc += "  </qresource>\n</RCC>\n";

    QFile existing(qrcPath);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == qrc)
        return 0;
    existing.close();
    QSaveFile out(qrcPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(qrc) != qrc.size() || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(qrcPath, out.errorString()));
    return 0;
}

int writeText(const QString &inPath, const QString &outPath)
{
    QFile in(inPath);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(inPath, in.errorString()));
    QByteArray bytes = in.readAll();
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast(); // the text's last line break
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype sourceLine = i + 1;
        if (utf8.hasError() && line.contains(QChar::ReplacementCharacter))
            return fail(QStringLiteral("%1:%2: not UTF-8").arg(inPath).arg(sourceLine));
        QChar offending;
        const std::optional<QByteArray> encoded = kld::platform::toWindows1252(line, &offending);
        if (!encoded) {
            return fail(QStringLiteral("%1:%2: '%3' (U+%4) has no place in Windows-1252")
                            .arg(inPath)
                            .arg(sourceLine)
                            .arg(offending)
                            .arg(offending.unicode(), 4, 16, QLatin1Char('0')));
        }
        out += *encoded;
        out += "\r\n";
    }

    QSaveFile file(outPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(outPath, file.errorString()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("qrc"))
        return writeQrc(args.at(2), args.at(3));
    if (args.size() == 4 && args.at(1) == QLatin1String("text"))
        return writeText(args.at(2), args.at(3));
    return fail(QStringLiteral("usage: kld_content qrc <manifest> <out.qrc> | text <in.txt> <out>"));
}
