// The sentence speakers' start routine: which recordings a request plays in KLDE and in KLDS, and
// a request served against a small resource set (DÓNDE, ESTÁ, C3_2, CONN, I and $75MS).
#include "player_test_support.h"

#include "english_speaker.h"
#include "spanish_speaker.h"

#include "platform/resources.h"

#include <gtest/gtest.h>

using namespace kld::players;
using namespace kld::test;

namespace {

// The pause after the recording of a "Sent_" or "Sing_" request; kPause10 follows each word of a
// "Word_" request, and "Gram_" words have none.
const QString kPause75 = QStringLiteral("$75MS");
const QString kPause10 = QStringLiteral("$10MS");

// One row of the table: the request as sent, and the steps expected from it in playing order.
struct StepsCase {
    const char *speaker; // "E" or "S"
    QString request;
    std::vector<SpeakerStep> steps;
};

// Text for a failure message: each step as name+next, so a word without a pause shows as "Dónde+".
std::string describe(const std::vector<SpeakerStep> &steps)
{
    QStringList parts;
    for (const SpeakerStep &step : steps)
        parts << step.name + QLatin1Char('+') + step.next;
    return parts.join(QStringLiteral(", ")).toStdString();
}

// Needs no resource set, since the steps are worked out from the request and the language alone.
// The rows pin that the prefix is case-sensitive, that KLDS drops an opening mark which KLDE
// keeps, and that "con" and "y" become "conn" and "i" in KLDS but "con" stays in KLDE.
TEST(SpeakerSteps, FollowThePrefixTheDroppedCharactersAndTheNameMapping)
{
    // Edge cases stand beside the ordinary ones: two spaces in a row give a step with an empty
    // name, a bare "Gram_" gives one such step, and a request without a known prefix gives no
    // steps. A closing "?" stays on "pasa?" in KLDS, while "!" is dropped.
    const StepsCase cases[] = {
        {"E", QStringLiteral("Sent_C3_2"), {{QStringLiteral("C3_2"), kPause75}}},
        {"S", QStringLiteral("Sent_C3_2_S"), {{QStringLiteral("C3_2_S"), kPause75}}},
        {"S", QStringLiteral("Sing_Dónde"), {{QStringLiteral("Dónde"), kPause75}}},
        {"S", QStringLiteral("Sing_¡Con"), {{QStringLiteral("conn"), kPause75}}},
        {"E", QStringLiteral("Sing_con"), {{QStringLiteral("con"), kPause75}}},
        {"S", QStringLiteral("Gram_Y con"), {{QStringLiteral("i"), {}}, {QStringLiteral("conn"), {}}}},
        {"S", QStringLiteral("Gram_¿Dónde está"), {{QStringLiteral("Dónde"), {}}, {QStringLiteral("está"), {}}}},
        {"E", QStringLiteral("Gram_¿Dónde está"), {{QStringLiteral("¿Dónde"), {}}, {QStringLiteral("está"), {}}}},
        {"S", QStringLiteral("Gram_¡Abre la puerta!"),
         {{QStringLiteral("Abre"), {}}, {QStringLiteral("la"), {}}, {QStringLiteral("puerta"), {}}}},
        {"S", QStringLiteral("Gram_¿Qué pasa?"), {{QStringLiteral("Qué"), {}}, {QStringLiteral("pasa?"), {}}}},
        {"E", QStringLiteral("Word_Yes, let's go!"),
         {{QStringLiteral("Yes"), kPause10}, {QStringLiteral("let's"), kPause10}, {QStringLiteral("go"), kPause10}}},
        {"S", QStringLiteral("Word_Sí, y tú"),
         {{QStringLiteral("Sí"), kPause10}, {QStringLiteral("i"), kPause10}, {QStringLiteral("tú"), kPause10}}},
        {"E", QStringLiteral("Gram_I  speak"), {{QStringLiteral("I"), {}}, {QString(), {}}, {QStringLiteral("speak"), {}}}},
        {"E", QStringLiteral("Gram_"), {{QString(), {}}}},
        {"E", QStringLiteral("gram_x"), {}},
        {"E", QStringLiteral("Sent "), {}},
        {"S", QStringLiteral("Gra"), {}},
        {"S", QString(), {}},
    };
    for (const StepsCase &c : cases) {
        // The std::string makes this a comparison of text rather than of pointers; a speaker other
        // than "E" takes the Spanish branch.
        const SpeakerLanguage &language =
            std::string(c.speaker) == "E" ? kld::english::speaker() : kld::spanish::speaker();
        const std::vector<SpeakerStep> steps = speakerSteps(c.request, language);
        EXPECT_EQ(steps, c.steps) << c.speaker << " " << c.request.toStdString() << ": "
                                  << describe(steps);
    }
}

class SpeakerRequest : public PlayerTest {
protected:
    // The base set-up comes first, then the small bundle is made current, so each request is
    // served against known recordings.
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_TRUE(kld::platform::useResourceBundle(QStringLiteral(KLD_PLAYERS_SAMPLE_BUNDLE)));
    }
    DeveloperDesktop developer;
};

TEST_F(SpeakerRequest, PlaysEachWordThatItHoldsAndLogsTheOthers)
{
    // "nunca" is not in the small set: it must be logged as the request spelt it, and "está" after
    // it must still play.
    kld::spanish::serve(QStringLiteral("Gram_¿Dónde nunca está"));
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("DÓNDE"), QStringLiteral("ESTÁ")}));
    EXPECT_EQ(developer.log(QStringLiteral("OtherWAV.txt")), QStringList{QStringLiteral("nunca")});
}

TEST_F(SpeakerRequest, SentencePlaysItsRecordingAndThePause)
{
    kld::english::serve(QStringLiteral("Sent_C3_2"));
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("C3_2"), kPause75}));
}

TEST_F(SpeakerRequest, WordByWordLogsTheMissingShortPauseOnce)
{
    // Both words ask for $10MS, which this set lacks, yet the log must hold a single line for it.
    kld::spanish::serve(QStringLiteral("Word_Dónde y"));
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("DÓNDE"), QStringLiteral("I")}));
    EXPECT_EQ(developer.log(QStringLiteral("OtherWAV.txt")), QStringList{kPause10});
}

TEST_F(SpeakerRequest, OtherPrefixesPlayNothing)
{
    // Dónde is in the set, so silence here comes from the prefix and not from a lacking recording.
    // "Gra" is shorter than a prefix.
    kld::spanish::serve(QStringLiteral("gram_Dónde"));
    kld::spanish::serve(QStringLiteral("Gra"));
    EXPECT_TRUE(traced().isEmpty());
}

} // namespace
