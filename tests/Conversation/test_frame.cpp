// The conversation program's frame: the learner found through the hand-over row, the learner's
// settings and progress, the learner flags, the idle monitor's start, and the end without a learner.
#include "conversation_fixture.h"

#include "conns.h"
#include "conversation_state.h"
#include "menu_form.h"
#include "requests.h"
#include "test_form.h"
#include "utilities.h"

#include "platform/form_timer.h"
#include "platform/paths.h"
#include "shared/forms/loaded_forms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;
using test::LessonUnderTest;

namespace {

// Runs the program's frame against a data file whose Users row the tests write column by column,
// then reads back the columns, the form's labels and state(). The usual order is ReadLastUser,
// which finds the learner, then LoadUserSettings, which needs that learner's id, and last
// SaveUserProgress. The tests of MissingLearnerTest start the whole program through Main(), with
// stubs for the programs it calls, and check what was started and how long the wait took.
class FrameTest : public test::ConversationTest {};

TEST_F(FrameTest, ALearnerWhoNeverStartedBeginsAtLevelOne)
{
    int round = 0;
    // A column never written and a stored 0 both mean that the learner has not begun, and both
    // must end as level 1 in the table and in state().
    for (const QVariant &stored : {QVariant(), QVariant(0)}) {
        addLearner(2);
        setLearnerColumn(QStringLiteral("ConvStartLevel"), stored);
        LessonUnderTest form;
        ReadLastUser(&form);
        LoadUserSettings(&form, QStringLiteral("Users"), QStringLiteral("Startup"));
        EXPECT_EQ(learnerColumn(QStringLiteral("ConvStartLevel")).toInt(), 1);
        EXPECT_EQ(learnerColumn(QStringLiteral("ConvLastLevelFinished")).toInt(), 0);
        EXPECT_EQ(state().CurrentLevel, 1);
        EXPECT_EQ(state().LastLevelFinished, 0);
        EXPECT_EQ(form.Level1->text(), QStringLiteral("0")) << "the label shows the level as read";
        EXPECT_EQ(form.UserName->text(), test::kLearnerName);
        EXPECT_EQ(form.MaxLevel->text(), QStringLiteral("20"));
        EXPECT_EQ(form.infinitive(5)->text(), QStringLiteral("Spanish"));
        EXPECT_EQ(form.infinitive(1)->text(), QStringLiteral("English"));
        EXPECT_TRUE(form.learnerFound());
        // The ids 100 and 101 differ, so the rows set aside do not collide with each other either.
        setLearnerColumn(QStringLiteral("UserID"), 100 + round++); // the next round adds the learner again
    }
    EXPECT_TRUE(shownBoxes().isEmpty()) << shownBoxes().join(u'\n').toStdString();
}

TEST_F(FrameTest, LevelOnlyReadsTheLevelAndNothingElse)
{
    // The row differs from the form and state() in each value that must stay: code 4 against 1,
    // repetitions 5 against 2. Anything copied by mistake would show.
    addLearner(4);
    setLearnerColumn(QStringLiteral("ConvStartLevel"), 9);
    setLearnerColumn(QStringLiteral("ConvLastLevelFinished"), 8);
    setLearnerColumn(QStringLiteral("AutoRepetitions"), 5);
    LessonUnderTest form;
    form.UserName->setText(QStringLiteral("before"));
    // Stands in for ReadLastUser, which is not called here: the load finds the row by this id.
    state().UserID = test::kLearnerId;
    state().LearningLanguage = 1;
    state().AutoRepetitions = 2;
    state().MessageText = QStringLiteral("kept");
    LoadUserSettings(&form, QStringLiteral("Users"), QStringLiteral("Level Only"));
    EXPECT_EQ(state().CurrentLevel, 9);
    EXPECT_EQ(state().LastLevelFinished, 8);
    EXPECT_EQ(form.Level1->text(), QStringLiteral("9"));
    EXPECT_EQ(form.UserName->text(), QStringLiteral("before"));
    EXPECT_EQ(form.infinitive(5)->text(), QStringLiteral("Lang"));
    EXPECT_EQ(state().LearningLanguage, 1);
    EXPECT_EQ(state().AutoRepetitions, 2);
    EXPECT_EQ(state().MessageText, QStringLiteral("kept"));
}

// Passing level 7 stores 7 as finished and 8 as the next start. At 20 the stored start level stays
// 20, although CurrentLevel in state() still goes on to 21.
TEST_F(FrameTest, APassedLevelBecomesTheLastFinishedAndTwentyStaysTheStartLevel)
{
    const struct {
        int level;
        int lastFinished;
        int startLevel;
    } cases[] = {{7, 7, 8}, {19, 19, 20}, {20, 20, 20}};
    addLearner(1);
    for (const auto &c : cases) {
        // One row serves all three rounds; only its start level is set anew, and each round's load
        // reads it again.
        setLearnerColumn(QStringLiteral("ConvStartLevel"), c.level);
        LessonUnderTest form(QStringLiteral("Test"));
        ReadLastUser(&form);
        LoadUserSettings(&form, QStringLiteral("Users"), QStringLiteral("Startup"));
        SaveUserProgress(&form);
        EXPECT_EQ(learnerColumn(QStringLiteral("ConvLastLevelFinished")).toInt(), c.lastFinished) << c.level;
        EXPECT_EQ(learnerColumn(QStringLiteral("ConvStartLevel")).toInt(), c.startLevel) << c.level;
        EXPECT_EQ(state().CurrentLevel, c.level + 1) << c.level;
    }
    // The menu passes nothing.
    LessonUnderTest menu(QStringLiteral("Menu"));
    menu.UserID->setText(QString::number(test::kLearnerId));
    // Had the menu saved, the last finished level would become 3. The 20 left by the last round
    // shows that it did not.
    menu.Level1->setText(QStringLiteral("3"));
    SaveUserProgress(&menu);
    EXPECT_EQ(learnerColumn(QStringLiteral("ConvLastLevelFinished")).toInt(), 20);
    EXPECT_TRUE(shownBoxes().isEmpty());
}

TEST_F(FrameTest, ASaveOnADeletedRowIsReportedAndTheFlowGoesOn)
{
    addLearner(1);
    LessonUnderTest form(QStringLiteral("Test"));
    ReadLastUser(&form);
    LoadUserSettings(&form, QStringLiteral("Users"), QStringLiteral("Startup"));
    // Giving the row another id after the load has the effect of a deletion: the save looks for
    // the old id and finds no row.
    setLearnerColumn(QStringLiteral("UserID"), 99);
    SaveUserProgress(&form);
    ASSERT_EQ(shownBoxes().size(), 1);
    EXPECT_TRUE(shownBoxes().first().startsWith(QStringLiteral("Error # 3021 "))) << shownBoxes().first().toStdString();
}

// One box says why, and the program ends: the reads that follow add no "3709" box of their own.
TEST_F(FrameTest, AMissingDataFileIsReportedByGetConnOnceAndTheProgramEnds)
{
    installResourceProgram(); // the box's pause is heard
    // The file goes before the first read, so ReadLastUser is the first to meet the failure and
    // the two calls after it must stay silent.
    QFile::remove(platform::dataFilePath());
    LessonUnderTest form;
    ReadLastUser(&form);
    LoadUserSettings(&form, QStringLiteral("Users"), QStringLiteral("Startup"));
    SaveUserProgress(&form);
    ASSERT_EQ(shownBoxes().size(), 1);
    EXPECT_TRUE(shownBoxes().first().startsWith(QStringLiteral("Error # ")));
    // The procedure name at the end shows that the connection routine made the report and not one
    // of its callers.
    EXPECT_TRUE(shownBoxes().first().endsWith(QStringLiteral(" Procedure: GetConn"))) << shownBoxes().first().toStdString();
    EXPECT_TRUE(systemMessages.isEmpty()) << systemMessages.join(u'\n').toStdString();
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(state().UserID, 0);
}

// Both conditions are needed. AutoShutDown must be exactly 1, so -1, 0 and 2 start nothing, and
// with 0 idle minutes a 1 is not enough.
TEST_F(FrameTest, TheIdleMonitorStartsOnlyForAutoShutDownOneWithIdleMinutes)
{
    const struct {
        int autoShutDown;
        int idleMinutes;
        bool loaded;
    } cases[] = {{-1, 5, false}, {1, 0, false}, {0, 5, false}, {2, 5, false}, {1, 5, true}};
    addLearner(1);
    for (const auto &c : cases) {
        setLearnerColumn(QStringLiteral("AutoShutDown"), c.autoShutDown);
        setLearnerColumn(QStringLiteral("IdleMinutes"), c.idleMinutes);
        LessonUnderTest form(QStringLiteral("Menu"));
        ReadLastUser(&form);
        LoadUserSettings(&form, QStringLiteral("Users"), QStringLiteral("MenuForm"));
        StartIdleTimer();
        EXPECT_EQ(forms::isFormLoaded(QStringLiteral("zzTimer")), c.loaded) << c.autoShutDown << " " << c.idleMinutes;
        // Stopping is valid even when nothing was started, as in the first four rounds. Their
        // stops do not keep the monitor from starting in the fifth.
        StopIdleTimer();
        EXPECT_TRUE(state().IdleTimerOff);
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("zzTimer")));
    }
}

// English is studied by codes 1 and 4, Spanish by 2 and 3, and translations belong to 2 and 4.
// Codes outside 1 to 4 set no flag.
TEST_F(FrameTest, TheLearnerFlagsFollowTheLearnerCode)
{
    traceIntoStarts();
    const struct {
        long code;
        bool english;
        bool translations;
        bool spanish;
    } cases[] = {{1, true, false, false}, {2, false, true, true}, {3, false, false, true},
                 {4, true, true, false},  {0, false, false, false}, {5, false, false, false}};
    for (const auto &c : cases) {
        // Needed because SetLearnerFlags leaves ShowTranslations set: code 3, coming after code 2,
        // would otherwise be seen with translations.
        state() = ConversationState();
        state().LearningLanguage = c.code;
        SetLearnerFlags();
        EXPECT_EQ(state().EnglishStudied, c.english) << c.code;
        EXPECT_EQ(state().ShowTranslations, c.translations) << c.code;
        EXPECT_EQ(state().SpanishStudied, c.spanish) << c.code;
    }
    // Nothing clears ShowTranslations.
    state().LearningLanguage = 3;
    // Code 3 gives false from a fresh state in the table above; set beforehand, the flag stays
    // true.
    state().ShowTranslations = true;
    SetLearnerFlags();
    EXPECT_TRUE(state().ShowTranslations);
}

// The message box (its picture is followed by a short pause), then the main program.
const QStringList kBoxThenMainProgram{QStringLiteral("$5MS"), QStringLiteral("KLD|Show Switchboard")};

// The Users table does hold a learner here, so what each test writes into the hand-over row
// decides whether one is found.
class MissingLearnerTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        installStub(QStringLiteral("KLD"));
        installStub(QStringLiteral("KLDRES"));
        addLearner(1);
    }
    // Starts the program as its main() does; the time until it has ended.
    qint64 runProgram()
    {
        QElapsedTimer clock;
        clock.start();
        Main();
        return clock.elapsed();
    }
};

TEST_F(MissingLearnerTest, NobodyLoggedOnHandsBackToTheMainProgramOnceItShows)
{
    // Puts the pauses into the same list as the program starts, so that one comparison also checks
    // their order.
    traceIntoStarts();
    // No name and the id 0: nobody has logged on.
    setHandOver(QVariant(), QVariant(0));
    // The stub's window comes only after 300 ms, which makes the wait measurable.
    setStub(QStringLiteral("KLD"), "DELAY", "300");
    setStub(QStringLiteral("KLD"), "CAPTION", "KLD_Logon");
    setStub(QStringLiteral("KLD"), "HOLD", "-1");
    const qint64 elapsed = runProgram();
    EXPECT_EQ(shownBoxes(), QStringList{QStringLiteral("No learner has logged on.\r\n\r\nNingún alumno ha iniciado la sesión.")});
    EXPECT_EQ(starts(), kBoxThenMainProgram);
    EXPECT_TRUE(forms::programEnded());
    // At least 300 ms proves that the program waited for the window, and less than 5000 that it
    // stopped waiting soon after.
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(elapsed, 5000);
}

TEST_F(MissingLearnerTest, AMainProgramThatNeverShowsIsWaitedForUpToTheBound)
{
    traceIntoStarts();
    // A bound of its own for this test, short enough to be waited out in full.
    waitBounds().mainProgram = 1500;
    setHandOver(test::kLearnerName, qlonglong(99)); // no Users row of that id
    // The stub goes on running but gets no caption, so neither a window nor its end can cut the
    // wait short.
    setStub(QStringLiteral("KLD"), "HOLD", "-1");
    const qint64 elapsed = runProgram();
    EXPECT_EQ(shownBoxes().size(), 1);
    EXPECT_EQ(starts(), kBoxThenMainProgram);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_GE(elapsed, 1500);
}

TEST_F(MissingLearnerTest, AMainProgramThatEndsAtOnceEndsTheWait)
{
    traceIntoStarts();
    setHandOver(QVariant(), QVariant(0));
    // No HOLD is set, so the main program's stub ends at once. Less than half the bound shows that
    // the wait notices this and does not go on for a window that cannot come.
    const qint64 elapsed = runProgram();
    EXPECT_EQ(starts(), kBoxThenMainProgram);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_LT(elapsed, waitBounds().mainProgram / 2);
}

// A lesson form that hands back has steps armed (here the test's start-up step, which unloads a menu
// it finds): none of them may run while the menu loads, or the menu is unloaded under itself.
TEST_F(MissingLearnerTest, ALessonFormThatHandsBackRunsNoArmedStepWhileTheMenuLoads)
{
    installResourceProgram();
    installStub(QStringLiteral("KLDNBRE"));
    runProgram();
    auto *form = qobject_cast<conversation::Test *>(forms::loadedForms().value(0));
    ASSERT_NE(form, nullptr);
    // Without an armed step the test would pass for the wrong reason, so it stops here if the
    // timer is not running.
    ASSERT_TRUE(form->Timer1->isRunning()) << "the start-up step is armed";
    // One millisecond makes the step due as soon as the menu's loading lets events through, the
    // moment at which it would do harm.
    form->Timer1->setInterval(1); // due during the menu's first wait
    conversation::GoBackToMenu(form);
    auto *menu = qobject_cast<conversation::Menu *>(forms::loadedForm(QStringLiteral("Menu")));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The lesson form does go, but only by the hand-over itself, with the menu already loaded and
    // visible.
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Test")));
}

TEST_F(MissingLearnerTest, WithALearnerTheTestFormLoadsAndEscOpensTheMenu)
{
    installResourceProgram();
    installStub(QStringLiteral("KLDNBRE"));
    setStub(QStringLiteral("KLD"), "CAPTION", "KLD");
    setStub(QStringLiteral("KLD"), "HOLD", "3000");
    runProgram();
    EXPECT_FALSE(forms::programEnded());
    auto *form = qobject_cast<conversation::Test *>(forms::loadedForms().value(0));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->UserName->text(), test::kLearnerName);
    // The full list is compared, so this also shows that the main program was not started.
    EXPECT_EQ(starts(), QStringList{QStringLiteral("KLDNBRE|1")}) << "the level's number is said";
    state().Busy = false; // as once the sentence has been spoken
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form->T5, &escape); // the form previews the keys of its controls
    // Esc does not leave at once: it sets Timer4 to 100 ms, and the step behind that timer opens
    // the menu. The test calls the step directly and so needs no waiting.
    ASSERT_EQ(form->Timer4->interval(), 100);
    form->Timer4_Timer();
    // The menu takes over and the test form goes.
    auto *menu = qobject_cast<conversation::Menu *>(forms::loadedForm(QStringLiteral("Menu")));
    ASSERT_NE(menu, nullptr);
    // The note tells the menu which form the learner came from.
    EXPECT_EQ(menu->handOverNote(), QStringLiteral("ReturnToMenu Test"));
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Test")));
    // Going back to the menu stays inside this program; the main program is not called.
    EXPECT_TRUE(starts().filter(QStringLiteral("KLD|")).isEmpty());
    EXPECT_FALSE(forms::programEnded());
}

} // namespace
