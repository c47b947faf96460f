// The idle monitor: idle minutes counted with a click, the last minute's countdown with the sleeping
// picture, snores and warnings, and the end of the game; stopped, woken and restarted by the
// learner. Its ticks are run by the test on a clock of its own, so no test waits minutes.
#include "word_drop_fixture.h"

#include "picture_box.h"
#include "utilities.h"
#include "word_drop_state.h"

#include "platform/form_timer.h"
#include "platform/resources.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "support/window_manager.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kld;
using worddrop::state;
using worddrop::WordDrop;
using worddrop::ZzTimer;

namespace {

class WordDropIdleMonitor : public test::WordDropTest {
protected:
    WordDrop *game = nullptr;
    long clockMs = 0; // the monitor's time since it was loaded

    WordDrop *playWithMonitor(long code, int idleMinutes)
    {
        addLearner(7, QStringLiteral("Ann Lee"), code);
        handOver(7);
        setUserColumn(7, QStringLiteral("WordDropHelpShown"), -1);
        setUserColumn(7, QStringLiteral("AutoShutDown"), 1);
        setUserColumn(7, QStringLiteral("IdleMinutes"), idleMinutes);
        game = startGame();
        if (game)
            tickThrough(game, QStringLiteral("SpeakFirstWord"));
        return game;
    }

    // Runs the monitor's next tick at the time its interval says; what was heard meanwhile.
    QStringList monitorTick()
    {
        ZzTimer *zz = monitor();
        EXPECT_NE(zz, nullptr);
        if (!zz)
            return {};
        EXPECT_GT(zz->Tmr->interval(), 0);
        clockMs += zz->Tmr->interval();
        clearSoundTrace();
        zz->Tmr_Timer();
        return soundTrace();
    }
};

TEST_F(WordDropIdleMonitor, CountsIdleMinutesThenTheLastMinuteAndEndsTheGame)
{
    ASSERT_NE(playWithMonitor(1, 3), nullptr);
    ZzTimer *zz = monitor();
    ASSERT_NE(zz, nullptr);
    EXPECT_EQ(zz->Tmr->interval(), 1000);
    EXPECT_FALSE(zz->isVisible());
    // Below the middle of the screen.
    int left = 0, top = 0;
    worddrop::CenterOnScreen(left, top, 3495, 405);
    EXPECT_EQ(zz->pos(), QPoint((left + 300) / 15, (top + 3600) / 15));

    for (const long clickAt : {1000L, 61000L, 121000L}) {
        EXPECT_EQ(monitorTick(), QStringList{QStringLiteral("$CLICKER")});
        EXPECT_EQ(clockMs, clickAt);
        EXPECT_FALSE(zz->isVisible());
    }
    EXPECT_EQ(zz->Tmr->tag(), QStringLiteral("snoring"));

    QStringList shown, heard;
    bool slept = false;
    while (!forms::programEnded() && shown.size() < 70) {
        heard << monitorTick();
        if (shown.isEmpty()) {
            EXPECT_EQ(clockMs, 181000);
            slept = game->Pic->Tag == QLatin1String("Sleeping_Pic");
        }
        shown << zz->LabSecsLeft->text();
    }
    ASSERT_TRUE(forms::programEnded());
    EXPECT_TRUE(slept);
    EXPECT_EQ(shown.mid(0, 8), (QStringList{"59 Seconds Left", "58 Seconds Left", "57 Seconds Left",
                                            "56 Seconds Left", "55 Seconds Left", "53 Seconds Left",
                                            "52 Seconds Left", "51 Seconds Left"}));
    EXPECT_EQ(shown.last(), QStringLiteral("1 Seconds Left"));
    EXPECT_EQ(shown.size(), 59 - 11); // a snore takes one more second off at 55, 50, ..., 5
    EXPECT_EQ(heard.count(QStringLiteral("$WAITING")), 2);
    EXPECT_EQ(heard.count(QStringLiteral("$SNORE")), 2 + 11);
    EXPECT_EQ(heard.last(), QStringLiteral("$INACTIVE"));
    EXPECT_FALSE(zz->isVisible());
    // The main program is not started.
    for (const test::Launch &launch : launches())
        EXPECT_NE(launch.program, QStringLiteral("KLD"));
}

TEST_F(WordDropIdleMonitor, SpanishCountdownAndPrompts)
{
    ASSERT_NE(playWithMonitor(3, 1), nullptr);
    EXPECT_EQ(monitorTick(), QStringList{QStringLiteral("$CLICKER")});
    const QStringList heard = monitorTick();
    EXPECT_EQ(heard, (QStringList{"$SNORE", "$WAITING_S"}));
    EXPECT_EQ(monitor()->LabSecsLeft->text(), QStringLiteral("Quedan 59 Segundos"));
}

TEST_F(WordDropIdleMonitor, StopTimerHidesAndSilencesIt)
{
    ASSERT_NE(playWithMonitor(1, 1), nullptr);
    monitorTick();
    monitorTick();
    ZzTimer *zz = monitor();
    ASSERT_TRUE(zz->isVisible());
    state().IdleStatus = QStringLiteral("stoptimer");
    EXPECT_TRUE(monitorTick().isEmpty());
    EXPECT_FALSE(zz->isVisible());
    EXPECT_EQ(zz->Tmr->interval(), 0);
    EXPECT_TRUE(state().IdleStatus.isEmpty());
    EXPECT_FALSE(forms::programEnded());
}

// The countdown has no way out of its own: a close from the window manager leaves it on screen.
TEST_F(WordDropIdleMonitor, TheWindowManagersCloseLeavesTheCountdownShown)
{
    ASSERT_NE(playWithMonitor(1, 1), nullptr);
    monitorTick();
    monitorTick();
    ZzTimer *zz = monitor();
    ASSERT_TRUE(zz->isVisible());
    test::closeFromWindowManager(zz);
    EXPECT_TRUE(zz->isVisible());
    EXPECT_GT(zz->Tmr->interval(), 0);
}

// Pointing at the picture during the countdown wakes the game: the word's picture again, and the
// monitor counting anew two seconds later with the minutes it had left.
TEST_F(WordDropIdleMonitor, PointingAtThePictureInTheCountdownWakesTheGame)
{
    ASSERT_NE(playWithMonitor(1, 2), nullptr);
    monitorTick(); // 2 minutes: one click, one minute off
    monitorTick(); // the last minute
    monitorTick(); // the first second of the countdown: the sleeping picture
    ASSERT_EQ(game->Pic->Tag, QStringLiteral("Sleeping_Pic"));
    ZzTimer *zz = monitor();
    ASSERT_TRUE(zz->isVisible());

    const size_t mark = launches().size();
    game->Pic_MouseMove();
    const std::vector<test::Launch> all = launches();
    const std::vector<test::Launch> after(all.begin() + long(mark), all.end());
    ASSERT_FALSE(after.empty());
    const QString wakeName = game->CurrentWord + QStringLiteral("_Pic");
    EXPECT_EQ(after.front(), (test::Launch{"KLDP", "NormalFocus", {wakeName}}));
    EXPECT_EQ(game->Pic->Tag, wakeName);
    EXPECT_EQ(state().IdleStatus, QStringLiteral("stoptimer"));
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("RestartTimer"));
    EXPECT_EQ(game->Timer1->interval(), 2000);

    monitorTick(); // sees "stoptimer": hidden and still
    EXPECT_FALSE(zz->isVisible());
    tick(game); // RestartTimer
    EXPECT_EQ(monitor(), zz);
    EXPECT_EQ(zz->Tmr->tag(), QStringLiteral("start"));
    EXPECT_EQ(zz->Tmr->interval(), 1000);
    EXPECT_EQ(state().IdleStatus, QStringLiteral("start"));
    // The minutes left were kept: the next minute tick goes straight to the countdown.
    EXPECT_EQ(monitorTick(), QStringList{QStringLiteral("$CLICKER")});
    EXPECT_EQ(zz->Tmr->tag(), QStringLiteral("snoring"));
}

TEST_F(WordDropIdleMonitor, AfterTheLastLevelQuitEndsSilently)
{
    ASSERT_NE(playWithMonitor(1, 0), nullptr);
    monitor()->Tag = QStringLiteral("Quit");
    EXPECT_EQ(monitorTick(), QStringList{QStringLiteral("$CLICKER")});
    const QString picture = game->Pic->Tag;
    EXPECT_TRUE(monitorTick().isEmpty());
    EXPECT_EQ(clockMs, 61000);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(game->Pic->Tag, picture);
}

TEST_F(WordDropIdleMonitor, NoneWithoutALearnerOrWithShutDownOff)
{
    ASSERT_NE(playWithMonitor(1, 3), nullptr);
    test::closeAllForms();
    state() = worddrop::GameState();
    setUserColumn(7, QStringLiteral("AutoShutDown"), 0);
    game = startGame();
    ASSERT_NE(game, nullptr);
    tickThrough(game, QStringLiteral("SpeakFirstWord"));
    EXPECT_EQ(monitor(), nullptr);
    game->Pic_MouseMove();
    EXPECT_EQ(monitor(), nullptr);

    game->AutoShutDown->setText(QStringLiteral("1"));
    game->UserID->setText(QStringLiteral("0"));
    forms::loadForm<ZzTimer>(QStringLiteral("zzTimer"), game);
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("zzTimer")));
}

} // namespace
