// The pipeline's text kind: a UTF-8 text of the source tree stored as the programs read it, in
// Windows-1252 with CR LF line ends; a character Windows-1252 lacks, or bytes that are not UTF-8,
// fail the build step. And the code page itself, both ways.
#include "platform/text_1252.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kld::platform;

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray output; // the file written, when there is one
    bool wroteFile = false;
    QByteArray err;
};

ToolRun convert(const QByteArray &input)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    QFile source(in);
    if (!source.open(QIODevice::WriteOnly))
        return {};
    source.write(input);
    source.close();
    QProcess tool;
    tool.start(QStringLiteral(KLD_CONTENT_TOOL), {QStringLiteral("text"), in, out});
    tool.waitForFinished(30000);
    ToolRun run;
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.err = tool.readAllStandardError();
    QFile written(out);
    run.wroteFile = written.open(QIODevice::ReadOnly);
    run.output = written.readAll();
    return run;
}

TEST(ContentText, TextsAreStoredInWindows1252WithCrLf)
{
    const struct {
        QByteArray utf8;
        QByteArray stored;
    } cases[] = {
        {"Se\xc3\xb1or, \xc2\xbf" "d\xc3\xb3nde?\n", "Se\xf1or, \xbf" "d\xf3nde?\r\n"},
        {"a\r\nb\nc\n", "a\r\nb\r\nc\r\n"},                       // either line end in the source
        {"no last break", "no last break\r\n"},
        {"\xef\xbb\xbf" "BOM\n", "BOM\r\n"},                       // a byte-order mark is dropped
        {"\xe2\x82\xac \xe2\x80\xa6 \xe2\x80\x9cx\xe2\x80\x9d\n", "\x80 \x85 \x93x\x94\r\n"}, // € … “x”
        {"", ""},
    };
    for (const auto &c : cases) {
        const ToolRun run = convert(c.utf8);
        EXPECT_EQ(run.exitCode, 0) << c.utf8.constData() << run.err.constData();
        EXPECT_EQ(run.output.toHex(' '), c.stored.toHex(' ')) << c.utf8.constData();
    }
}

TEST(ContentText, ACharacterOutsideWindows1252FailsTheStepWithItsLine)
{
    const ToolRun arrow = convert("fine\nan arrow \xe2\x86\x92 here\n");
    EXPECT_NE(arrow.exitCode, 0);
    EXPECT_FALSE(arrow.wroteFile);
    EXPECT_TRUE(arrow.err.contains(":2:")) << arrow.err.constData();
    EXPECT_TRUE(arrow.err.contains("U+2192")) << arrow.err.constData();

    const ToolRun broken = convert("fine\n\xff\xfe bytes\n");
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_FALSE(broken.wroteFile);
    EXPECT_TRUE(broken.err.contains("not UTF-8")) << broken.err.constData();
}

TEST(Windows1252, EveryByteReadsAsOneCharacterAndWritesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0xe1), QChar(u'á'));
    EXPECT_EQ(text.at(0xf1), QChar(u'ñ'));
    EXPECT_EQ(text.at(0x80), QChar(u'€'));
    EXPECT_EQ(text.at(0x81), QChar(0x81)); // unassigned: the control character of that number
    EXPECT_EQ(toWindows1252(text), std::optional<QByteArray>(all));

    QChar offending;
    EXPECT_FALSE(toWindows1252(QStringLiteral("ok → no"), &offending));
    EXPECT_EQ(offending, QChar(u'→'));
}

} // namespace
