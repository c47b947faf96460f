// The built speakers KLDE and KLDS with their whole resource sets, started as the course starts
// them: what they play, and their busy caption KLDSpeaker for as long as they play.
#include "player_test_support.h"

#include "shared/players/player_frame.h"

#include "platform/captions.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace kld::test;
using namespace kld::platform;

namespace {

const QString kEnglishSpeaker = QStringLiteral(KLD_ENGLISH_SPEAKER);
const QString kSpanishSpeaker = QStringLiteral(KLD_SPANISH_SPEAKER);
const QString kSpeakerCaption = QString::fromLatin1(kld::players::kSpeakerCaption);

using SpeakerPrograms = PlayerTest;

TEST_F(SpeakerPrograms, SpanishSpeakerSaysTheMappedWordsOfADrillSentence)
{
    ASSERT_TRUE(runToEnd(kSpanishSpeaker, {QStringLiteral("Gram_Y con")}));
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("I"), QStringLiteral("CONN")}));

    // Words of the drill's pronoun tables are in every set of sentences.
    ASSERT_TRUE(runToEnd(kSpanishSpeaker, {QStringLiteral("Gram_¡Tú y ellos!")}));
    EXPECT_EQ(traced().mid(2), (QStringList{QStringLiteral("TÚ"), QStringLiteral("I"),
                                            QStringLiteral("ELLOS")}));
}

TEST_F(SpeakerPrograms, EnglishSpeakerSaysAWholeDrillSentence)
{
    ASSERT_TRUE(runToEnd(kEnglishSpeaker, {QStringLiteral("Gram_We speak Spanish every day")}));
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("WE"), QStringLiteral("SPEAK"),
                                     QStringLiteral("SPANISH"), QStringLiteral("EVERY"),
                                     QStringLiteral("DAY")}));
}

TEST_F(SpeakerPrograms, IgnoredRequestsEndAtOnceSilently)
{
    ASSERT_TRUE(runToEnd(kEnglishSpeaker, {QStringLiteral("Gram_We\nspeak")}));
    ASSERT_TRUE(runToEnd(kEnglishSpeaker, {QStringLiteral("Gram_") + QString(600, QLatin1Char('a'))}));
    ASSERT_TRUE(runToEnd(kEnglishSpeaker, {QStringLiteral("gram_We")}));
    EXPECT_TRUE(traced().isEmpty());
}

TEST_F(SpeakerPrograms, CallersWaitWhileTheSpeakerPlays)
{
    // The dummy driver takes the samples in real time, as a sound card does.
    const ScopedEnv realTime("SDL_AUDIODRIVER", "dummy");
    QElapsedTimer clock;
    clock.start();
    const StartedProgram speaker = startProgram(
        kEnglishSpeaker, {QStringLiteral("Gram_We speak Spanish every day")}, WindowStyle::Hidden);
    ASSERT_TRUE(waitUntilCaption(kSpeakerCaption, {20000, &speaker, false}))
        << "no KLDSpeaker caption while it plays";
    EXPECT_TRUE(waitWhileCaption(kSpeakerCaption, {60000, &speaker, false}));
    const qint64 waited = clock.elapsed();
    EXPECT_TRUE(waitForExit(speaker, 5000));
    EXPECT_EQ(traced().size(), 5) << "the wait ended before the sentence had been said";
    EXPECT_GE(waited, 1000) << "five words take more than a second to say";
    EXPECT_FALSE(captionExists(kSpeakerCaption));
}

} // namespace
