// The compliment player: its strict request, the compliment chosen by kind and clock, and the
// built program with its busy caption "Compliments".
#include "shared/players/player_test_support.h"

#include "compliments.h"

#include "shared/players/player_frame.h"

#include "platform/captions.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

using namespace kld::compliments;
using namespace kld::test;
using namespace kld::platform;

namespace {

// Checks the compliment player at three depths: parsing a request, choosing a recording from kind
// and second, and serving whole requests whose recordings are read back from the sound trace. The
// fixture fixes the second through clockAt, while the last test starts the built program, which
// runs by its own clock, and follows it by its caption. An empty parsed marks a request that must
// be refused.
struct ParseCase {
    QString request;
    std::optional<std::pair<int, int>> parsed; // learner code, kind
};

TEST(ComplimentRequest, IsALearnerCodeACommaAndAKindOrNothing)
{
    // Blanks round the whole request do not count towards its length: " 2,0 " has five characters
    // and passes, while "1, 10" has five with none at the ends and is refused.
    const ParseCase cases[] = {
        {QStringLiteral("3,5"), std::pair{3, 5}},
        {QStringLiteral("1,10"), std::pair{1, 10}},
        {QStringLiteral("1, 2"), std::pair{1, 2}},
        {QStringLiteral("4 ,9"), std::pair{4, 9}},
        {QStringLiteral(" 2,0 "), std::pair{2, 0}},
        {QStringLiteral("1, 10"), std::nullopt}, // five characters
        {QStringLiteral("1,"), std::nullopt},
        {QStringLiteral("12,5"), std::nullopt},
        {QStringLiteral("5,1"), std::nullopt},
        {QStringLiteral("0,1"), std::nullopt},
        {QStringLiteral("1,2,"), std::nullopt},
        {QStringLiteral("1,-2"), std::nullopt},
        {QStringLiteral("a,1"), std::nullopt},
        {QStringLiteral("1;5"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const ParseCase &c : cases) {
        const std::optional<ComplimentRequest> parsed = parseRequest(c.request);
        // Ends the test on a mismatch, so c.parsed holds a pair wherever it is dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << c.request.toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->learnerCode, c.parsed->first) << c.request.toStdString();
            EXPECT_EQ(parsed->kind, c.parsed->second) << c.request.toStdString();
        }
    }
}

TEST(ComplimentChoice, FollowsTheKindAndForOthersTheClock)
{
    struct Case {
        int kind, second, number;
    };
    // Kinds 9, 11 and 99 follow the second. Neither truncating nor rounding second / 3 gives this
    // table: second 2 gives 0, second 5 gives 2, and second 59 wraps to 0.
    const Case cases[] = {
        {10, 45, 10}, {5, 45, 19}, {0, 45, 0}, {2, 45, 2}, {8, 45, 8},
        {9, 45, 15}, {9, 0, 0}, {9, 1, 0}, {9, 2, 0}, {9, 3, 1}, {9, 5, 2},
        {9, 58, 19}, {9, 59, 0}, {11, 45, 15}, {99, 30, 10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(complimentNumber(c.kind, c.second), c.number) << c.kind << " at " << c.second;
    EXPECT_EQ(complimentName(1, 19), QStringLiteral("Comp_19"));
    EXPECT_EQ(complimentName(2, 0), QStringLiteral("Comp_0"));
    EXPECT_EQ(complimentName(3, 19), QStringLiteral("Comp_19_S"));
    EXPECT_EQ(complimentName(4, 7), QStringLiteral("Comp_7_S"));
}

class ComplimentPlayer : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_TRUE(useResourceBundle(QStringLiteral(KLD_COMPLIMENTS_BUNDLE)));
    }
    void TearDown() override
    {
        setClock({});
        PlayerTest::TearDown();
    }
    static void clockAt(int second)
    {
        // Captures by value, as the clock is called after this function has returned.
        setClock([second] { return second; });
    }
};

TEST_F(ComplimentPlayer, SaysTheComplimentOfTheRequest)
{
    clockAt(45);
    serve(QStringLiteral("3,5"));
    serve(QStringLiteral("1,9"));
    clockAt(59);
    serve(QStringLiteral("1,9"));
    serve(QStringLiteral("1, 2"));
    serve(QStringLiteral("4,10"));
    serve(QStringLiteral("1, 10"));
    serve(QStringLiteral("x,1"));
    // Seven requests leave five recordings, since the last two are refused. Kind 9 gives 15 at
    // second 45 and 0 at second 59.
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("COMP_19_S"), QStringLiteral("COMP_15"),
                                     QStringLiteral("COMP_0"), QStringLiteral("COMP_2"),
                                     QStringLiteral("COMP_10_S")}));
}

TEST_F(ComplimentPlayer, CallersWaitWhileItPlays)
{
    const ScopedEnv realTime("SDL_AUDIODRIVER", "dummy");
    const QString caption = QString::fromLatin1(kld::players::kComplimentsCaption);
    const StartedProgram player =
        startProgram(QStringLiteral(KLD_COMPLIMENTS_PLAYER), {QStringLiteral("1,5")});
    // Must hold before going on: waiting for the caption to go proves nothing if it never
    // appeared.
    ASSERT_TRUE(waitUntilCaption(caption, {20000, &player, false}));
    EXPECT_TRUE(waitWhileCaption(caption, {60000, &player, false}));
    EXPECT_TRUE(waitForExit(player, 5000));
    // clockAt cannot reach another process, so the expected name comes from a kind with its own
    // number, 5 giving 19.
    EXPECT_EQ(traced(), QStringList{QStringLiteral("COMP_19")});
    EXPECT_FALSE(captionExists(caption));
}

} // namespace
