#include "child_client.h"

#include "platform/captions.h"
#include "platform/process.h"
#include "platform/wait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace kld::platform;

namespace {

constexpr int kGenerousMs = 60000;

class WaitingOnCaptions : public ::testing::Test {
protected:
    void SetUp() override { kld::test::isolateCaptions(); }

    static StartedProgram startChild(const QStringList &arguments)
    {
        return startProgram(kld::test::childProgramPath(), arguments, WindowStyle::Hidden);
    }
};

TEST_F(WaitingOnCaptions, CaptionThatNeverAppearsEndsTheWaitAtItsBound)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(waitUntilCaption(QStringLiteral("KLDNeverThere"), {300}));
    EXPECT_GE(clock.elapsed(), 300);
}

TEST_F(WaitingOnCaptions, CaptionThatStaysEndsTheWaitAtItsBound)
{
    const ScopedCaption busy(QStringLiteral("KLDSpeaker"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(waitWhileCaption(QStringLiteral("kldspeaker"), {300}));
    EXPECT_GE(clock.elapsed(), 300);
}

TEST_F(WaitingOnCaptions, EndsWhenTheStartedChildExits)
{
    const StartedProgram child = startChild({QStringLiteral("sleep"), QStringLiteral("100")});
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(waitUntilCaption(QStringLiteral("KLDNeverThere"), {kGenerousMs, &child}));
    EXPECT_TRUE(child.hasExited());
    EXPECT_LT(clock.elapsed(), kGenerousMs / 2);
}

TEST_F(WaitingOnCaptions, FollowsAPlayerFromItsCaptionToItsEnd)
{
    const StartedProgram player =
        startChild({QStringLiteral("hold"), QStringLiteral("KLDSpeaker"), QStringLiteral("300")});
    EXPECT_TRUE(waitUntilCaption(QStringLiteral("KLDSpeaker"), {kGenerousMs, &player}));
    EXPECT_TRUE(waitWhileCaption(QStringLiteral("KLDSpeaker"), {kGenerousMs, &player}));
    EXPECT_FALSE(captionExists(QStringLiteral("KLDSpeaker")));
}

TEST_F(WaitingOnCaptions, WaitForExitEndsWithTheChildOrAtItsBound)
{
    const StartedProgram quick = startChild({QStringLiteral("sleep"), QStringLiteral("100")});
    bool timerRan = false;
    QTimer::singleShot(10, [&timerRan] { timerRan = true; });
    EXPECT_TRUE(waitForExit(quick, kGenerousMs));
    EXPECT_TRUE(timerRan) << "the caller's timers and painting go on while it waits";

    const StartedProgram slow = startChild({QStringLiteral("sleep"), QStringLiteral("5000")});
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(waitForExit(slow, 200));
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_LT(clock.elapsed(), 4000);

    EXPECT_FALSE(waitForExit(StartedProgram(), kGenerousMs)) << "no program: nothing to wait for";
}

// A timer withdraws the caption; only a wait that lets events run can see it go.
class WaitingWithEvents : public WaitingOnCaptions, public ::testing::WithParamInterface<bool> {};

TEST_P(WaitingWithEvents, RunsTheCallersEventsOnlyWhenAsked)
{
    const bool processEvents = GetParam();
    std::optional<ScopedCaption> caption(std::in_place, QStringLiteral("KLDAPP"));
    QTimer::singleShot(50, [&caption] { caption.reset(); });
    const int bound = processEvents ? kGenerousMs : 500;
    EXPECT_EQ(waitWhileCaption(QStringLiteral("KLDAPP"), {bound, nullptr, processEvents}), processEvents);
}

INSTANTIATE_TEST_SUITE_P(EventsOrNot, WaitingWithEvents, ::testing::Bool());

} // namespace
