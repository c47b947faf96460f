/*
 * Checks that waiting on a caption or on a started child ends for the right reason: the condition
 * came true, the child exited, the bound was reached, or the program was asked to end. The result
 * separates success from the other endings, and elapsed time tells those apart: a lower limit
 * proves the wait lasted to its bound, an upper one that it was cut short. Timers set in a test
 * fire on the same thread, so they run during a wait only if that wait processes events.
 */
#include "child_client.h"

#include "platform/captions.h"
#include "platform/process.h"
#include "platform/wait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>

using namespace kld::platform;

namespace {

// A bound that should not be reached: something else must end the wait first. Tests compare the
// elapsed time with a half or a quarter of it (30000 or 15000 ms), so a wait that ran to this
// bound fails.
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
    // Held until the test returns. The wait below names it in lower case, so it would return true
    // at once if letter case mattered.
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
    // The order of the two waits matters: waiting for the caption to go before it has appeared
    // would succeed at once. Passing the player to both keeps a child that dies early from holding
    // the test for a minute.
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
    // Due while the child still sleeps. Nothing else here runs the event loop, so the flag can
    // only be set from inside waitForExit.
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

// Asked to end, a program winds up at once: a running wait returns, and so does every later one.
TEST_F(WaitingOnCaptions, TheProgramsEndCutsEveryWaitShort)
{
    const StartedProgram slow = startChild({QStringLiteral("sleep"), QStringLiteral("15000")});
    const ScopedCaption busy(QStringLiteral("KLDSpeaker"));
    const struct {
        const char *wait;
        std::function<bool()> run;
    } waits[] = {
        {"until", [] { return waitUntilCaption(QStringLiteral("KLDNeverThere"), {kGenerousMs}); }},
        {"while", [] { return waitWhileCaption(QStringLiteral("KLDSpeaker"), {kGenerousMs}); }},
        {"exit", [&slow] { return waitForExit(slow, kGenerousMs); }},
    };
    for (const auto &wait : waits) {
        SCOPED_TRACE(wait.wait);
        // The request arrives while the first run is already waiting; the second run starts with
        // it still in force.
        QTimer::singleShot(100, [] { requestProgramEnd(); });
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(wait.run());
        EXPECT_LT(clock.elapsed(), kGenerousMs / 4);
        clock.restart();
        EXPECT_FALSE(wait.run()) << "a wait after the end does not wait";
        EXPECT_LT(clock.elapsed(), kGenerousMs / 4);
        // Left set, the request would end the next round's wait at once, before its own timer had
        // interrupted anything.
        clearProgramEndRequest();
    }
}

// A wait sleeps between its looks: over a second of waiting, the process uses a small part of a
// second of processor time (a spinning wait would use nearly all of it).
TEST_F(WaitingOnCaptions, WaitingLeavesTheProcessorIdle)
{
    for (bool processEvents : {true, false}) {
        const std::clock_t before = std::clock();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(waitUntilCaption(QStringLiteral("KLDNeverThere"), {1000, nullptr, processEvents}));
        // Processor time, set against the real time from QElapsedTimer: 1000 ms of waiting allows
        // at most 0.5 s.
        const double cpuSeconds = double(std::clock() - before) / CLOCKS_PER_SEC;
        EXPECT_LT(cpuSeconds, 0.5 * clock.elapsed() / 1000.0) << "events " << processEvents;
    }
}

// A timer withdraws the caption; only a wait that lets events run can see it go.
class WaitingWithEvents : public WaitingOnCaptions, public ::testing::WithParamInterface<bool> {};

TEST_P(WaitingWithEvents, RunsTheCallersEventsOnlyWhenAsked)
{
    const bool processEvents = GetParam();
    // Optional, so that the timer can end the caption's life before the scope does.
    std::optional<ScopedCaption> caption(std::in_place, QStringLiteral("KLDAPP"));
    QTimer::singleShot(50, [&caption] { caption.reset(); });
    // Without events the caption cannot go, so this case runs to its bound; 500 ms is short but
    // well past the timer's 50.
    const int bound = processEvents ? kGenerousMs : 500;
    EXPECT_EQ(waitWhileCaption(QStringLiteral("KLDAPP"), {bound, nullptr, processEvents}), processEvents);
}

INSTANTIATE_TEST_SUITE_P(EventsOrNot, WaitingWithEvents, ::testing::Bool());

} // namespace
