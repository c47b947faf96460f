// KLDI as a learner's desktop starts it: from the course folder, with its command line.
#include "intro_fixture.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace kld;

namespace {

// Runs the program as a separate process from a copy in the course folder and judges it by its
// exit code, its running time and the trace of what it played. SetUp puts the executable and its
// resource bundle side by side, run() starts the program and waits for its end, and the tests then
// read the trace. The tour does not end by itself within its test, so that test watches the
// caption and polls the trace, and TearDown stops the process.
class IntroProgram : public test::IntroTest {
protected:
    void SetUp() override
    {
        IntroTest::SetUp();
        program = platform::programPath(QStringLiteral("KLDI.lge"));
        ASSERT_TRUE(QFile::copy(test::introProgram(), program));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QFile::copy(test::introBundle(), platform::programPath(QStringLiteral("KLDI.rcc"))));
    }
    void TearDown() override
    {
        // The pid must be above 0, because kill() with 0 would signal the test's own process
        // group. The wait lets the program end before the base class tears down.
        if (started.pid() > 0 && !started.hasExited()) {
            ::kill(pid_t(started.pid()), SIGTERM);
            platform::waitForExit(started, test::kBoundMs);
        }
        IntroTest::TearDown();
    }
    // Starts the program and waits for its end; the time it took.
    qint64 run(const QStringList &arguments)
    {
        QElapsedTimer clock;
        clock.start();
        // Kept in the member so that TearDown can still stop a program that overran the bound.
        started = platform::startProgram(program, arguments);
        EXPECT_TRUE(platform::waitForExit(started, test::kBoundMs));
        EXPECT_EQ(started.exitCode(), 0);
        return clock.elapsed();
    }
    bool waitForTrace(const QString &name)
    {
        QElapsedTimer clock;
        clock.start();
        while (!trace().contains(name) && clock.elapsed() < test::kBoundMs)
            QThread::msleep(20);
        // Looks once more, so a name that arrived during the last sleep still counts.
        return trace().contains(name);
    }

    QString program;
    platform::StartedProgram started;
};

QStringList narration(const QString &prefix)
{
    // The chime comes once, then each part with its pause: 1 + 16 × 2 = 33 entries, beginning S0,
    // S1, $150MS, S2.
    QStringList names{QStringLiteral("S0")};
    for (int n = 1; n <= 16; ++n)
        names << prefix + QString::number(n) << QStringLiteral("$150MS");
    return names;
}

} // namespace

TEST_F(IntroProgram, WithoutACommandLineItEndsAtOnceInSilence)
{
    run({});
    EXPECT_TRUE(trace().isEmpty());
}

TEST_F(IntroProgram, WithoutTheLogonScreenTheNarrationChimesAndEndsTwoSecondsLater)
{
    const qint64 took = run({QStringLiteral("Intro")});
    EXPECT_EQ(trace(), QStringList{QStringLiteral("S0")});
    // The 100 ms below two seconds allow for a timer that fires slightly early.
    EXPECT_GE(took, 1900);
}

TEST_F(IntroProgram, WhileTheLogonScreenWaitsTheWholeNarrationIsSpoken)
{
    // The caption must stand before the program starts and lasts to the end of the test, so it
    // covers both runs.
    const platform::ScopedCaption logon(QStringLiteral("KLD_Logon"));
    run({QStringLiteral("Intro")});
    EXPECT_EQ(trace(), narration(QStringLiteral("S")));
    // Without this the second comparison would also see the entries of the first run.
    clearTrace();
    run({QStringLiteral("intro")});
    EXPECT_EQ(trace(), narration(QStringLiteral("S_S")));
}

TEST_F(IntroProgram, InstructionsShowTheTourAndSpeakIt)
{
    started = platform::startProgram(program, {QStringLiteral("Instructions")});
    platform::CaptionWait wait;
    wait.boundMs = test::kBoundMs;
    wait.child = &started;
    EXPECT_TRUE(platform::waitUntilCaption(QStringLiteral("Intro"), wait));
    // This is the second recording, so waiting for it shows that the tour moves on by its own
    // timer.
    EXPECT_TRUE(waitForTrace(QStringLiteral("1_PREFS_1_CLICKPREFS")));
    EXPECT_EQ(trace().first(), QStringLiteral("1_INORDERTO"));
    EXPECT_FALSE(started.hasExited());
}
