// Every word that the course can ask a speaker to say has its recording in that speaker: the
// sentences and translations of the eighty verb sets as the drill builds them, their infinitives
// and their answer words, each sent as "Gram_" and the text to KLDE or KLDS as the drill chooses;
// and the sentences of the conversation course's level texts that the speakers' content is made
// from, with the "Sent_", "Word_" and "Sing_" requests that the conversation course sends.
#include "rez_fixture.h"

#include "english_speaker.h"
#include "name_checks.h"
#include "spanish_speaker.h"

#include "platform/resources.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kld;
using kld::players::SpeakerLanguage;
using Label = DrillContentForm::Label;

namespace {

constexpr int kLevels = 80;

struct Speaker {
    const SpeakerLanguage &language;
    QString bundle;
    QMap<QString, QString> asked; // recording name -> a text that asks for it
};

// The recordings a request asks of a speaker, with the text that asks for them. "$10MS" is left
// out: no speaker holds it, so "Word_" requests play their words without a pause (checked below).
void ask(Speaker &speaker, const QString &request, const QString &text)
{
    for (const players::SpeakerStep &step : players::speakerSteps(request, speaker.language)) {
        for (const QString &name : {step.name, step.next}) {
            if (!name.isEmpty() && name != QLatin1String(players::kPause10) && !speaker.asked.contains(name))
                speaker.asked.insert(name, text);
        }
    }
}

QStringList missingIn(const Speaker &speaker)
{
    EXPECT_TRUE(platform::useResourceBundle(speaker.bundle)) << speaker.bundle.toStdString();
    QStringList missing;
    for (auto it = speaker.asked.cbegin(); it != speaker.asked.cend(); ++it) {
        if (!platform::hasResource(it.key()))
            missing << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
    }
    return missing;
}

void expectNoneMissing(const Speaker &english, const Speaker &spanish)
{
    ASSERT_GT(english.asked.size(), 100);
    ASSERT_GT(spanish.asked.size(), 100);
    const QStringList englishMissing = missingIn(english);
    EXPECT_TRUE(englishMissing.isEmpty())
        << "KLDE lacks: " << englishMissing.join(QStringLiteral(", ")).toStdString();
    const QStringList spanishMissing = missingIn(spanish);
    EXPECT_TRUE(spanishMissing.isEmpty())
        << "KLDS lacks: " << spanishMissing.join(QStringLiteral(", ")).toStdString();
}

class SpeakerContent : public kld::test::RezTest {
protected:
    // The drill's request for a text in a language (the names beside the sentence rows).
    void speak(const QString &text, const QString &language)
    {
        const bool english = language == QStringLiteral("English") || language == QStringLiteral("Inglés");
        ask(english ? englishSpeaker : spanishSpeaker,
            QStringLiteral("Gram_") + name_checks::StripEndPunctuation(text), text);
    }

    // A click on an answer label: the words of the sentence to type, as the drill sends them.
    void speakAnswerWords(const QString &sentence, bool englishStudied)
    {
        const QStringList words = sentence.split(QLatin1Char(' '));
        for (qsizetype i = 0; i < words.size(); ++i) {
            QString word = words.at(i);
            if (!englishStudied) {
                if (i == 0 && (word.startsWith(u'¿') || word.startsWith(u'¡')))
                    word.remove(0, 1);
                else if (i > 0 && word.endsWith(u'?'))
                    word.chop(1);
            }
            if (!word.isEmpty())
                speak(word, englishStudied ? QStringLiteral("English") : QStringLiteral("Other"));
        }
    }

    Speaker englishSpeaker{english::speaker(), QStringLiteral(KLD_ENGLISH_BUNDLE), {}};
    Speaker spanishSpeaker{spanish::speaker(), QStringLiteral(KLD_SPANISH_BUNDLE), {}};
};

TEST_F(SpeakerContent, EveryWordTheDrillCanSendHasItsRecording)
{
    for (int level = 1; level <= kLevels; ++level) {
        for (int code = 1; code <= 4; ++code) {
            load(level, (level + 4) / 5, code);
            for (int position = 1; position <= 5; ++position) {
                speak(rez.Phrase(position), QStringLiteral("English"));
                speak(rez.PhraseOther(position), QStringLiteral("Spanish"));
                speakAnswerWords(rez.Phrase(position), true);
                speakAnswerWords(rez.PhraseOther(position), false);
            }
            // The infinitives, each in the language of its row.
            speak(form.infinitive[0], form.infinitive[5]);
            speak(form.infinitive[4], form.infinitive[1]);
        }
    }
    expectNoneMissing(englishSpeaker, spanishSpeaker);
}

// One closing mark, then one opening mark, taken off: what the conversation course sends of a
// sentence to say word by word, and of a word label to say on its own.
QString withoutMarks(QString text)
{
    static const QRegularExpression closing(QStringLiteral("[.,?!]$"));
    static const QRegularExpression opening(QStringLiteral("^[¿¡]"));
    return text.remove(closing).remove(opening);
}

TEST(ConversationContent, EveryRequestOfTheLevelTextsHasItsRecordings)
{
    const QStringList files =
        QStringLiteral(KLD_SPEAKER_LEVEL_TEXTS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (files.isEmpty())
        GTEST_SKIP() << "the speakers' content is made from no level texts";
    Speaker english{english::speaker(), QStringLiteral(KLD_ENGLISH_BUNDLE), {}};
    Speaker spanish{spanish::speaker(), QStringLiteral(KLD_SPANISH_BUNDLE), {}};
    static const QRegularExpression line(QStringLiteral("^([^*]+)\\* (.*?)(  -  (LITER|IDIOMA?): .*)?$"));
    for (const QString &path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QString &text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = line.match(text.trimmed());
            if (!match.hasMatch())
                continue;
            const QString name = match.captured(1).trimmed();
            const QString sentence = match.captured(2).trimmed();
            Speaker &speaker = name.endsWith(QStringLiteral("_S")) ? spanish : english;
            ask(speaker, QStringLiteral("Sent_") + name, sentence);
            ask(speaker, QStringLiteral("Word_") + withoutMarks(sentence), sentence);
            for (const QString &word : sentence.split(QLatin1Char(' ')))
                ask(speaker, QStringLiteral("Sing_") + withoutMarks(word), sentence);
        }
    }
    expectNoneMissing(english, spanish);
}

TEST_F(SpeakerContent, TheSpeakersHoldTheirPausesAndTheMappedWordsButNoWordPause)
{
    const QStringList pauses{QStringLiteral("$45MS"), QStringLiteral("$75MS"), QStringLiteral("$150MS")};
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLD_SPANISH_BUNDLE)));
    EXPECT_TRUE(platform::missingResources(pauses + QStringList{QStringLiteral("CONN"), QStringLiteral("I")})
                    .isEmpty());
    EXPECT_FALSE(platform::hasResource(QLatin1String(players::kPause10)));
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLD_ENGLISH_BUNDLE)));
    EXPECT_TRUE(platform::missingResources(pauses).isEmpty());
    EXPECT_FALSE(platform::hasResource(QLatin1String(players::kPause10)));
}

} // namespace
