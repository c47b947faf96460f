/*
 * Drives a tagged timer through real event loops and checks when its tick signal reaches a
 * handler. The timer runs while it is enabled and its interval is not zero, and setting the
 * interval starts the count again. StepForm stands for a handler that chooses its next step by the
 * tag, while runEventsUntil and runEventsFor let time pass. The last tests run events under a
 * TickHold: a due tick waits for the hold to end, and is dropped if the interval is set again
 * before that.
 */
#include "platform/form_timer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using kld::platform::FormTimer;

namespace {

// A bound for slow machines, not a waiting time: a condition that comes true ends the wait early.
constexpr int kGenerousMs = 30000;

// Runs events until `done` holds or the generous bound passes.
bool runEventsUntil(const std::function<bool()> &done)
{
    // The condition is asked before events run, so one that already holds returns at once. After
    // that it is asked again about every 5 ms.
    const QDeadlineTimer deadline(kGenerousMs);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// A form's step machine in miniature: its tick handler reads the Tag and re-arms the timer.
struct StepForm {
    FormTimer timer;
    QStringList steps;
    void Timer1_Timer()
    {
        steps.append(timer.tag());
        // Stops the timer before the tag is looked at, so a step that does not re-arm it is the
        // last. From First, the steps become First, Second, and then the timer rests.
        timer.setInterval(0);
        if (timer.tag() == QLatin1String("First")) {
            timer.setTag(QStringLiteral("Second"));
            timer.setInterval(10);
        }
    }
};

TEST(FormTimer, StartsEnabledWithNoInterval)
{
    const FormTimer timer;
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_EQ(timer.interval(), 0);
    EXPECT_FALSE(timer.isRunning());
}

TEST(FormTimer, RunsOnlyWhileEnabledWithAnInterval)
{
    FormTimer timer;
    timer.setTag(QStringLiteral("Wait"));
    timer.setInterval(1000);
    EXPECT_TRUE(timer.isRunning());
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isRunning());
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isRunning());
    timer.setInterval(0);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.tag(), QStringLiteral("Wait"));
}

TEST(FormTimer, SettingTheIntervalStartsTheCountAnew)
{
    FormTimer timer;
    timer.setInterval(10000);
    // Sleeping runs no events but the count goes on: 10000 less at least 300 leaves at most 9700.
    // A fresh count must then read above that.
    QThread::msleep(300);
    ASSERT_LE(timer.remainingTime(), 9700);
    timer.setInterval(10000);
    EXPECT_GT(timer.remainingTime(), 9700);
}

TEST(FormTimer, TicksCallTheHandlerThatFollowsTheTag)
{
    StepForm form;
    QObject::connect(&form.timer, &FormTimer::tick, [&form] { form.Timer1_Timer(); });
    form.timer.setTag(QStringLiteral("First"));
    form.timer.setInterval(10);
    ASSERT_TRUE(runEventsUntil([&form] { return form.steps.size() == 2; }));
    EXPECT_EQ(form.steps, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_FALSE(form.timer.isRunning());
}

TEST(FormTimer, HandlerThatLetsEventsRunIsNotEnteredTwice)
{
    FormTimer timer;
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    QObject::connect(&timer, &FormTimer::tick, [&] {
        ++ticks;
        // A tick entering during the nested loop would raise depth to 2, and deepest would keep
        // that after both handlers return.
        deepest = std::max(deepest, ++depth);
        if (ticks == 1) {
            QEventLoop loop; // as a wait on another program does
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --depth;
    });
    timer.setInterval(10);
    // The second tick shows that ticks go on once the long handler has returned.
    ASSERT_TRUE(runEventsUntil([&] { return ticks >= 2; }));
    EXPECT_EQ(deepest, 1);
}

// Runs events for about ms, as a wait that lets its caller's windows paint does.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(FormTimer, ATickDueWhileTicksAreHeldRunsOnceAfterTheHold)
{
    StepForm form;
    QObject::connect(&form.timer, &FormTimer::tick, [&form] { form.Timer1_Timer(); });
    form.timer.setTag(QStringLiteral("Held"));
    {
        const kld::platform::TickHold hold;
        form.timer.setInterval(10);
        runEventsFor(150); // several intervals come due
        EXPECT_TRUE(form.steps.isEmpty());
    }
    EXPECT_TRUE(form.steps.isEmpty()) << "the held tick runs from the event loop, not in the step";
    ASSERT_TRUE(runEventsUntil([&form] { return !form.steps.isEmpty(); }));
    // The handler has stopped the timer, so a second entry in this time could only come from a
    // backlog of the intervals missed during the hold.
    runEventsFor(50);
    EXPECT_EQ(form.steps, QStringList{QStringLiteral("Held")});
}

TEST(FormTimer, AHeldTickOfATimerReArmedMeanwhileIsVoid)
{
    StepForm form;
    QObject::connect(&form.timer, &FormTimer::tick, [&form] { form.Timer1_Timer(); });
    form.timer.setTag(QStringLiteral("Old"));
    {
        const kld::platform::TickHold hold;
        form.timer.setInterval(10);
        runEventsFor(60);
        form.timer.setTag(QStringLiteral("New"));
        form.timer.setInterval(300); // the step re-arms its timer before the hold ends
    }
    // The handler reads the tag when it runs, so a stale tick would also record New. Timing tells
    // them apart: a stale one would come within these 100 ms, the new one after about 300.
    runEventsFor(100);
    EXPECT_TRUE(form.steps.isEmpty());
    ASSERT_TRUE(runEventsUntil([&form] { return !form.steps.isEmpty(); }));
    EXPECT_EQ(form.steps, QStringList{QStringLiteral("New")});
}

} // namespace
