// The conversation course's speech is complete: for every shipped level, the sentence recordings of
// both languages, and every word the lesson forms can ask of the speaker of the studied language (a
// word label's word by itself, and the sentence word by word), are held by KLDE and KLDS.
#include "level_text.h"

#include "english_speaker.h"
#include "spanish_speaker.h"

#include "platform/resources.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

struct Speaker {
    const players::SpeakerLanguage &language;
    QString bundle;
    QMap<QString, QString> asked; // recording name -> the request that asks for it

    // "$10MS" is left out: no speaker holds it, so "Word_" requests say their words without a pause.
    void ask(const QString &request)
    {
        for (const players::SpeakerStep &step : players::speakerSteps(request, language)) {
            for (const QString &name : {step.name, step.next}) {
                if (!name.isEmpty() && name != QLatin1String(players::kPause10))
                    asked.insert(name, request);
            }
        }
    }

    QStringList missing() const
    {
        EXPECT_TRUE(platform::useResourceBundle(bundle));
        QStringList names;
        for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
            if (!platform::hasResource(it.key()))
                names << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
        }
        return names;
    }
};

// A word label's word as SpeakWord sends it: one closing mark, then one opening mark, taken off.
QString singleWord(QString word)
{
    if (!word.isEmpty() && QStringLiteral(".,?!").contains(word.back()))
        word.chop(1);
    if (!word.isEmpty() && QStringLiteral("¿¡").contains(word.front()))
        word.remove(0, 1);
    return word;
}

// The sentence as the word-by-word repetition sends it: without its closing mark and its opening one.
QString repeatText(QString sentence)
{
    return singleWord(sentence);
}

TEST(ConversationSpeech, EverySentenceAndWordOfTheLevelsHasItsRecording)
{
    Speaker english{english::speaker(), QStringLiteral(KLD_ENGLISH_BUNDLE), {}};
    Speaker spanish{spanish::speaker(), QStringLiteral(KLD_SPANISH_BUNDLE), {}};
    for (int level = 1; level <= kLastLevel; ++level) {
        ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLDRES_BUNDLE)));
        const LevelLineTables lines = readLevelLines(platform::loadResource(QStringLiteral("C%1").arg(level)));
        for (int n = 1; n <= kSentencesPerLevel; ++n) {
            const KeyAndText en = sentenceKeyAndText(splitSentenceNote(lines[0][n].trimmed(), Side::English).sentencePart,
                                                     Side::English);
            const KeyAndText es = sentenceKeyAndText(splitSentenceNote(lines[1][n], Side::Spanish).sentencePart,
                                                     Side::Spanish);
            ASSERT_FALSE(en.text.isEmpty()) << level << " " << n;
            english.ask(QStringLiteral("Sent_") + en.key);
            spanish.ask(QStringLiteral("Sent_") + es.key + QStringLiteral("_S"));
            for (auto [speaker, text] : {std::pair{&english, en.text}, std::pair{&spanish, es.text}}) {
                speaker->ask(QStringLiteral("Word_") + repeatText(text));
                for (const QString &word : text.split(QLatin1Char(' ')))
                    speaker->ask(QStringLiteral("Sing_") + singleWord(word));
            }
        }
    }
    ASSERT_GT(english.asked.size(), 200);
    ASSERT_GT(spanish.asked.size(), 200);
    const QStringList englishMissing = english.missing();
    EXPECT_TRUE(englishMissing.isEmpty()) << "KLDE lacks: " << englishMissing.join(u", ").toStdString();
    const QStringList spanishMissing = spanish.missing();
    EXPECT_TRUE(spanishMissing.isEmpty()) << "KLDS lacks: " << spanishMissing.join(u", ").toStdString();
}

} // namespace
