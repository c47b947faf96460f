// Words that espeak-ng would read as the other word of the same spelling ("close" the adjective for
// the verb, "lives" the plural of "life") are given in phonemes in the content lists: what
// `espeak-ng -q -x` makes of each recording's text, with the voice the build says it in.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The words of a "say" line of a content list ("say | <NAME> | en | <words>"), empty when missing.
QString saidWords(const QString &list, const QString &name)
{
    QFile file(QStringLiteral(KLD_SOURCE_DIR "/") + list);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList fields = line.split(u'|');
        if (fields.size() == 4 && fields.at(0).trimmed() == QLatin1String("say")
            && fields.at(1).trimmed() == name)
            return fields.at(3).trimmed();
    }
    return {};
}

// espeak-ng's phonemes of an English text, words split at blanks and line ends. Marks that only
// shade a sound are left out: "#" (the American flapped t), ";" (a linking mark) and the "2" of
// "@2" (a schwa kept unreduced).
QStringList phonemes(const QString &text, QString *error)
{
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty()) {
        *error = QStringLiteral("espeak-ng is not installed (scripts/setup.sh installs it)");
        return {};
    }
    QProcess process;
    process.start(espeak, {QStringLiteral("-q"), QStringLiteral("-x"), QStringLiteral("-v"), QStringLiteral("en-us"),
                           text});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *error = QStringLiteral("espeak-ng failed: ") + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    QString said = QString::fromUtf8(process.readAllStandardOutput());
    said.replace(QStringLiteral("@2"), QStringLiteral("@")).remove(u'#').remove(u';');
    return said.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

struct Pronunciation {
    const char *list;
    const char *name;
    const char *word;     // the phonemes of the heteronym as it must be said
    const char *notWord;  // and as espeak-ng says its spelling
};

TEST(Pronunciations, EveryHeteronymIsSaidAsTheWordItIs)
{
    const Pronunciation items[] = {
        {"KLD_English/kld_english.list", "C17_1", "kl'oUz", "kl'oUs"},
        {"KLD_English/kld_english.list", "C4_2", "l'Ivz", "l'aIvz"},
        {"KLD_English/kld_english.list", "CLOSE", "kl'oUz", "kl'oUs"},
        {"KLD_English/kld_english.list", "LIVES", "l'Ivz", "l'aIvz"},
        {"KLD_English/kld_english.list", "LIVE", "l'Iv", "l'aIv"},
        {"KLD_English/kld_english.list", "USED", "j'u:st", "j'u:zd"},
        {"KLD/kld.list", "PRETERITE", "pr'Et@rIt", "prIt'EraIt"},
        {"Alphabet/ForeignVBP/kldaf.list", "RHEA", "r'i:@", "r'i:"},
        {"Alphabet/ForeignVBP/kldaf.list", "$AlphabetHelp7", "kl'oUz", "kl'oUs"},
    };
    for (const Pronunciation &item : items) {
        SCOPED_TRACE(item.name);
        const QString words = saidWords(QString::fromLatin1(item.list), QString::fromLatin1(item.name));
        ASSERT_FALSE(words.isEmpty()) << item.list;
        QString error;
        const QStringList said = phonemes(words, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(item.word))) << said.join(u' ').toStdString();
        EXPECT_FALSE(said.contains(QString::fromLatin1(item.notWord))) << said.join(u' ').toStdString();
    }
}

// The check tells the two words apart: the spellings alone are said as the other word.
TEST(Pronunciations, TheSpellingsAloneAreSaidAsTheOtherWord)
{
    const std::pair<const char *, const char *> spellings[] = {
        {"Close the door, please.", "kl'oUs"}, {"My sister lives in the city.", "l'aIvz"}, {"used", "j'u:zd"}};
    for (const auto &[text, word] : spellings) {
        QString error;
        const QStringList said = phonemes(QString::fromLatin1(text), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(word))) << text << ": " << said.join(u' ').toStdString();
    }
}

} // namespace
