// The idle monitor: the idle minutes on the paused listening form, the last minute counted down with
// its warnings and snores, the end that hands back to the main program, and the learner's activity
// that stops it. The test runs the monitor's ticks, so nothing waits minutes.
#include "listening_fixture.h"

#include "conversation_state.h"
#include "utilities.h"
#include "zz_timer.h"

#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

class IdleMonitorTest : public test::ListeningTest {
protected:
    // The learner listens with automatic shut-down after one idle minute and pauses after sentence 1.
    void pauseListening(long code)
    {
        addLearner(code);
        setLearnerColumn(QStringLiteral("AutoShutDown"), 1);
        setLearnerColumn(QStringLiteral("IdleMinutes"), 1);
        setLearnerColumn(QStringLiteral("ConvStartLevel"), 2);
        form = new Conversation;
        listenUntilSentence(1);
        form->BtnRestart_Click(2);
        clearHeard();
    }
    ZzTimer *monitor() const { return qobject_cast<ZzTimer *>(forms::loadedForm(QStringLiteral("zzTimer"))); }
    // Runs the monitor's armed tick; what was heard meanwhile (pauses left out).
    QStringList monitorTick()
    {
        ZzTimer *zz = monitor();
        EXPECT_NE(zz, nullptr);
        if (!zz)
            return {};
        EXPECT_GT(zz->T->interval(), 0);
        clearHeard();
        zz->T_Timer();
        return heard();
    }
    // The two idle minutes, then the switch to the countdown.
    void reachCountdown()
    {
        ZzTimer *zz = monitor();
        ASSERT_NE(zz, nullptr);
        EXPECT_EQ(zz->T->tag(), QStringLiteral("start"));
        EXPECT_EQ(zz->T->interval(), ZzTimer::kMinuteMs);
        EXPECT_TRUE(monitorTick().isEmpty());
        EXPECT_FALSE(form->LabzzTimer->isVisible());
        EXPECT_EQ(monitorTick(), QStringList{QStringLiteral("$SPEECHON")});
        EXPECT_TRUE(form->LabzzTimer->isVisible());
        EXPECT_EQ(zz->T->tag(), QStringLiteral("continue"));
        EXPECT_EQ(zz->T->interval(), ZzTimer::kMinuteMs) << "the first second comes a minute later";
    }
};

TEST_F(IdleMonitorTest, CountsTheLastMinuteDownWithWarningsThenHandsBackToTheMainProgram)
{
    const struct {
        long code;
        const char *waiting;
        const char *inactive;
        const char *shown56;
        const char *closeHint;
    } cases[] = {
        {1, "$WAITING", "$INACTIVE", "56 Seconds Left", " Click CLOSE to return to previous menu"},
        {3, "$WAITING_S", "$INACTIVE_S", "Quedan 56 Segundos", " Da un clic a CIERRA para regresar al menú previo"},
    };
    for (const auto &c : cases) {
        if (form) {
            test::closeAllForms();
            state() = ConversationState();
            forms::resetProgramEnded();
            setLearnerColumn(QStringLiteral("UserID"), 400);
        }
        pauseListening(c.code);
        reachCountdown();

        QList<int> shown;
        QStringList warned, snored;
        while (ZzTimer *zz = monitor()) {
            if (forms::programEnded() || shown.size() > 60)
                break;
            const int n = zz->SecondsLeft - 1; // the number this tick shows
            const QStringList tickHeard = monitorTick();
            shown << n;
            if (n <= 1)
                break;
            EXPECT_EQ(zz->SecsLeft->text(), QString::number(n));
            EXPECT_TRUE(form->LabMain->isVisible()) << n;
            if (tickHeard.value(0) == QLatin1String(c.waiting)) {
                warned << QString::number(n);
                EXPECT_EQ(form->LabMain->text(), QString::fromUtf8(c.closeHint)) << n;
            } else if (tickHeard == QStringList{QStringLiteral("$SNORE")}) {
                snored << QString::number(n);
            } else {
                EXPECT_TRUE(tickHeard.isEmpty()) << n << ": " << tickHeard.join(u',').toStdString();
            }
            if (n == 56) {
                EXPECT_EQ(form->LabMain->text(), QString::fromUtf8(c.shown56));
            }
            EXPECT_EQ(zz->T->interval(), ZzTimer::kSecondMs);
        }
        EXPECT_EQ(shown, (QList<int>{60, 56, 55, 53, 52, 51, 50, 49, 48, 47, 46, 45, 43, 42, 41, 40, 36, 35, 33, 32, 31,
                                     30, 28, 27, 26, 25, 23, 22, 21, 20, 16, 15, 13, 12, 11, 10, 8,  7,  6,  5,  3,  2, 1}))
            << c.code;
        EXPECT_EQ(warned, (QStringList{QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("20")}));
        EXPECT_EQ(snored, (QStringList{QStringLiteral("15"), QStringLiteral("10"), QStringLiteral("5")}));
        // The end: the last prompt, the main program started, the lesson forms and the program gone.
        const QStringList end = heard();
        EXPECT_EQ(end.value(0), QString::fromLatin1(c.inactive));
        EXPECT_TRUE(end.contains(QStringLiteral("KLD|Show Switchboard"))) << end.join(u',').toStdString();
        EXPECT_TRUE(forms::programEnded());
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Conversation")));
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("zzTimer")));
    }
}

// The menu (and any form the lesson forms' unloading leaves) watched to the end: renamed before the
// main program starts, its marker closed with "$SpeechOff".
TEST_F(IdleMonitorTest, TheWatchedFormIsRenamedBeforeTheMainProgramStarts)
{
    addLearner(1);
    state().AutoShutDown = true;
    state().IdleMinutes = 1;
    auto *menu = new test::LessonUnderTest(QStringLiteral("Menu"));
    menu->UserID->setText(QString::number(test::kLearnerId));
    menu->show();
    platform::setFormCaption(menu, QStringLiteral("KLD"));
    StartIdleTimer();
    ZzTimer *zz = monitor();
    ASSERT_NE(zz, nullptr);
    EXPECT_EQ(zz->watchedForm(), menu);
    monitorTick();
    monitorTick();
    ASSERT_TRUE(menu->LabzzTimer->isVisible());
    zz->SecondsLeft = 2; // the countdown's last second
    EXPECT_EQ(monitorTick(),
              (QStringList{QStringLiteral("$INACTIVE"), QStringLiteral("KLD|Show Switchboard"), QStringLiteral("$SPEECHOFF")}));
    EXPECT_EQ(platform::formCaption(menu), QStringLiteral("Finished"));
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(IdleMonitorTest, AKeyDuringTheCountdownStopsItAndTheNextPauseCountsTheFullMinutesAgain)
{
    pauseListening(1);
    reachCountdown();
    monitorTick();
    monitorTick();
    ASSERT_EQ(monitor()->SecondsLeft, 56);
    clearHeard();
    typeKey(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(monitor(), nullptr);
    EXPECT_FALSE(form->LabzzTimer->isVisible());
    EXPECT_EQ(heard(), QStringList{QStringLiteral("$SPEECHOFF")});
    EXPECT_EQ(buttonRole(), QStringLiteral("BtnNext")) << "still paused";

    // Resumed and paused again: a fresh count of the idle minutes.
    typeKey(Qt::Key_Return);
    speakPreparedSentence();
    form->BtnRestart_Click(2);
    ZzTimer *zz = monitor();
    ASSERT_NE(zz, nullptr);
    EXPECT_EQ(zz->T->tag(), QStringLiteral("start"));
    EXPECT_EQ(zz->MinutesLeft, 2);
    // A resume hides the marker first: no "$SpeechOff" for a count that never showed.
    clearHeard();
    typeKey(Qt::Key_Return);
    EXPECT_EQ(monitor(), nullptr);
    EXPECT_FALSE(heard().contains(QStringLiteral("$SPEECHOFF")));
}

TEST_F(IdleMonitorTest, NoLearnerOrAWatchedFormThatGoesEndsTheMonitor)
{
    state().AutoShutDown = true;
    state().IdleMinutes = 2;
    auto *practice = new test::LessonUnderTest(QStringLiteral("Practice"));
    practice->UserID->setText(QStringLiteral("0"));
    StartIdleTimer();
    EXPECT_EQ(monitor(), nullptr) << "a watched form without a learner";

    practice->UserID->setText(QString::number(test::kLearnerId));
    StartIdleTimer();
    ZzTimer *zz = monitor();
    ASSERT_NE(zz, nullptr);
    EXPECT_EQ(zz->FormName->text(), QStringLiteral("Practice"));
    EXPECT_EQ(zz->MinutesLeft, 3);
    StartIdleTimer();
    EXPECT_EQ(monitor(), zz) << "a loaded monitor keeps its count";

    forms::unloadForm(practice);
    EXPECT_EQ(monitor(), zz) << "noticed on the next tick";
    monitorTick();
    EXPECT_EQ(monitor(), nullptr);
}

} // namespace
