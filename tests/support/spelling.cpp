/*
 * Checks course texts against a hunspell dictionary. Texts are cut into words, the distinct words
 * go to hunspell in one run, and what it does not know is reduced by the exceptions file before
 * the test judges the rest. A hunspell that is absent or fails makes the test fail instead of
 * passing with an empty result.
 */
#include "spelling.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace kld::test {

QStringList wordsOf(const QString &text)
{
    // An apostrophe counts only between letters: "let's go!" gives let's and go, and quotation
    // marks around a word fall away. Digits and other marks end a word.
    static const QRegularExpression word(QStringLiteral("[\\p{L}]+(?:'[\\p{L}]+)*"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured();
    return words;
}

// An empty result means either no unknown words or a failure, so callers must look at error, which
// is written only on failure.
QStringList unknownWords(const QString &dictionary, const QStringList &words, QString *error)
{
    const QString hunspell = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    if (hunspell.isEmpty()) {
        *error = QStringLiteral("hunspell is not installed (scripts/setup.sh installs it)");
        return {};
    }
    QProcess process;
    process.start(hunspell, {QStringLiteral("-d"), dictionary, QStringLiteral("-l"), QStringLiteral("-i"),
                             QStringLiteral("UTF-8")});
    if (!process.waitForStarted()) {
        *error = process.errorString();
        return {};
    }
    process.write((words.join(u'\n') + u'\n').toUtf8());
    // hunspell reads until its input ends; with the channel left open it would go on waiting and
    // the call below would time out.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        *error = QStringLiteral("hunspell -d %1 failed: %2")
                     .arg(dictionary, QString::fromUtf8(process.readAllStandardError()));
        return {};
    }
    QStringList unknown = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    unknown.removeDuplicates();
    return unknown;
}

// "<language> <word>" a line; "#" starts a comment.
QSet<QString> spellingExceptions(const QString &language)
{
    QFile file(QStringLiteral(KLD_SOURCE_DATA_DIR "/content/spelling-exceptions.txt"));
    QSet<QString> words;
    if (!file.open(QIODevice::ReadOnly))
        return words;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // The comment is cut off first, then the rest must be exactly two parts: "es Paco # a
        // name" gives es and Paco. Other lines are ignored.
        const QStringList parts = line.section(u'#', 0, 0).split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 2 && parts[0] == language)
            words.insert(parts[1]);
    }
    return words;
}

void expectKnownWords(const QString &language, const QStringList &texts, qsizetype moreThan)
{
    QStringList words;
    for (const QString &text : texts)
        words += wordsOf(text);
    words.removeDuplicates();
    // Guards against a check that passes because hardly any text was collected; moreThan is
    // compared with the number of distinct words.
    ASSERT_GT(words.size(), moreThan);
    const QString dictionary = language == QLatin1String("en") ? QStringLiteral("en_US") : QStringLiteral("es_ES");
    QString error;
    QStringList unknown = unknownWords(dictionary, words, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QSet<QString> allowed = spellingExceptions(language);
    // The match is exact, case included, so an exception must be spelt as the word stands in the
    // text.
    unknown.removeIf([&](const QString &word) { return allowed.contains(word); });
    EXPECT_TRUE(unknown.isEmpty()) << "unknown " << language.toStdString() << " words: "
                                   << unknown.join(u' ').toStdString();
}

} // namespace kld::test
