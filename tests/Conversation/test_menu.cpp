// The conversation menu: the hand-back from a lesson form, the final screen after level 20, the
// hints, the keys, the lesson loaded once from a click, and the way back to the main program.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "form_ops.h"
#include "menu_form.h"
#include "practice_form.h"
#include "requests.h"
#include "utilities.h"

#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/controls.h"
#include "shared/forms/pointer.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace kld::conversation {
namespace {

// The tests enter the menu the way the program does, through a lesson that hands back, and watch
// what it starts in the record kept by the stub programs.
class MenuTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        // Stubs stand in for the players and the main program, so a start is recorded and nothing
        // real runs.
        for (const char *program : {"KLDRES", "KLDE", "KLDS", "KLDNBRE", "KLDNBRS", "KLD"})
            installStub(QString::fromLatin1(program));
        setStub(QStringLiteral("KLDRES"), "BUNDLE", KLDRES_BUNDLE);
    }

    void addMenuLearner(long code, int lastLevelFinished = 3)
    {
        addLearner(code);
        // The start level follows the last one finished but stops at 20: 3 gives 4, while 20 stays
        // 20.
        setLearnerColumn(QStringLiteral("ConvStartLevel"), std::min(lastLevelFinished + 1, 20));
        setLearnerColumn(QStringLiteral("ConvLastLevelFinished"), lastLevelFinished);
    }

    // A lesson form of that name hands back, as its Close or Esc does.
    Menu *backFrom(const QString &lessonName)
    {
        lesson = new test::LessonUnderTest(lessonName);
        GoBackToMenu(lesson);
        // The cast gives null when no menu was loaded, so callers check the result before they use
        // it.
        menu = qobject_cast<Menu *>(forms::loadedForm(QStringLiteral("Menu")));
        return menu;
    }

    void press(int key)
    {
        // sendEvent delivers the key before it returns, so the event may live on the stack.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(menu, &event);
    }

    QPointF pointerOn(int button) const
    {
        // The menu must be loaded when this is called, since the point is taken without asking
        // whether it was found.
        return *forms::screenPoint(menu, forms::arrayName(QStringLiteral("BtnRestart"), button), 0.5, 0.5);
    }

    void reset()
    {
        test::closeAllForms();
        state() = ConversationState();
        // Closing the menu sets this mark. Left standing, it would let the next round's check pass
        // on its own.
        forms::resetProgramEnded();
    }

    // Both pointers turn null when their forms are deleted, which the hand-back and the clean-up
    // can cause.
    QPointer<test::LessonUnderTest> lesson;
    QPointer<Menu> menu;
};

TEST_F(MenuTest, BackFromALessonTheMenuTicksAndPointsAtTheNextStep)
{
    addMenuLearner(2);
    const struct {
        const char *from;
        int pointedButton;
    } cases[] = {{"Test", 0}, {"Conversation", 0}, {"Practice", 3}};
    // After the practice the pointer goes to button 3, the test; after the test or the listening
    // it goes to button 0, the practice.
    for (const auto &c : cases) {
        const QString from = QString::fromLatin1(c.from);
        // The record of starts is not emptied between rounds, so each round looks only past the
        // count noted here.
        const qsizetype before = starts().size();
        ASSERT_NE(backFrom(from), nullptr) << c.from;
        EXPECT_EQ(menu->handOverNote(), QStringLiteral("ReturnToMenu ") + from);
        // The lesson may be gone already or still on its way out; both count as handed over.
        EXPECT_TRUE(lesson.isNull() || forms::isUnloading(lesson)) << c.from;
        EXPECT_FALSE(forms::isFormLoaded(from));
        EXPECT_TRUE(menu->isVisible());
        EXPECT_FALSE(menu->finalScreen());
        EXPECT_EQ(backgroundName(menu), QStringLiteral("J_Menu_2"));
        EXPECT_FALSE(menu->FormPic->pixmap().isNull());
        for (QLabel *button : menu->BtnRestart)
            EXPECT_FALSE(button->pixmap().isNull()) << c.from << ' ' << button->objectName().toStdString();
        EXPECT_TRUE(starts().mid(before).contains(QStringLiteral("KLDRES|$Tick"))) << c.from;
        EXPECT_EQ(state().LastPoint, pointerOn(c.pointedButton)) << c.from;
        EXPECT_EQ(menu->UserName->text(), test::kLearnerName);
        reset();
    }
}

TEST_F(MenuTest, TheIdleMonitorWatchesTheMenuOnlyWithAutoShutDownOneAndIdleMinutes)
{
    addMenuLearner(1);
    const struct {
        int autoShutDown;
        int idleMinutes;
        bool watched;
    } cases[] = {{1, 5, true}, {1, 0, false}, {-1, 5, false}, {0, 5, false}};
    // The switch has to be exactly 1: -1 does not count as on, and with 1 the minutes must also be
    // above 0.
    for (const auto &c : cases) {
        setLearnerColumn(QStringLiteral("AutoShutDown"), c.autoShutDown);
        setLearnerColumn(QStringLiteral("IdleMinutes"), c.idleMinutes);
        ASSERT_NE(backFrom(QStringLiteral("Test")), nullptr);
        EXPECT_EQ(forms::isFormLoaded(QStringLiteral("zzTimer")), c.watched) << c.autoShutDown << ' ' << c.idleMinutes;
        // A button stops it.
        menu->BtnRestart_Click(3);
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("zzTimer")));
        reset();
    }
}

TEST_F(MenuTest, AfterLevelTwentyTheFinalScreenOffersOnlyClose)
{
    // Level 20 finished is what brings the final screen. The idle columns are set as well, to show
    // that the monitor stays off there even when it is asked for.
    addMenuLearner(2, 20);
    setLearnerColumn(QStringLiteral("AutoShutDown"), 1);
    setLearnerColumn(QStringLiteral("IdleMinutes"), 5);
    for (long code : {2L, 3L}) {
        setLearnerColumn(QStringLiteral("LearningLanguage"), qlonglong(code));
        const qsizetype before = starts().size();
        ASSERT_NE(backFrom(QStringLiteral("Practice")), nullptr);
        // Code 3 has its own picture, the one ending in "_Other".
        const QString picture = code == 3 ? QStringLiteral("KLDRES|Pic_J_Level_Finished_Other")
                                          : QStringLiteral("KLDRES|Pic_J_Level_Finished");
        EXPECT_TRUE(starts().mid(before).contains(picture)) << code;
        EXPECT_FALSE(starts().mid(before).contains(QStringLiteral("KLDRES|$Tick")));
        EXPECT_TRUE(menu->finalScreen());
        EXPECT_FALSE(menu->FormPic->pixmap().isNull());
        EXPECT_FALSE(menu->BtnRestart[1]->pixmap().isNull());
        for (int i : {0, 2, 3}) {
            // The three buttons have no picture but are still visible and enabled, so the menu
            // itself must refuse what they stand for.
            EXPECT_TRUE(menu->BtnRestart[i]->pixmap().isNull()) << i;
            EXPECT_TRUE(menu->BtnRestart[i]->isVisibleTo(menu) && menu->BtnRestart[i]->isEnabled()) << i;
        }
        // A smaller y is higher up: the name moves up by kFinalNameRise from its usual place.
        EXPECT_EQ(menu->UserName->y(), Menu::kNameTop - Menu::kFinalNameRise);
        EXPECT_EQ(state().LastPoint, pointerOn(1));
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Practice"))); // the form behind is gone
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("zzTimer")));

        // Only Q, C and Esc act here.
        const qsizetype shown = starts().size();
        // These are the lesson keys of both languages, and each would open a lesson on the usual
        // menu.
        for (int key : {Qt::Key_P, Qt::Key_L, Qt::Key_E, Qt::Key_R, Qt::Key_T})
            press(key);
        EXPECT_EQ(starts().size(), shown);
        // The menu must be the only form loaded, which also rules out a lesson that opened without
        // starting a program.
        EXPECT_EQ(forms::loadedForms(), QList<QWidget *>{menu});
        reset();
    }
}

TEST_F(MenuTest, HintsNameTheKeyOfTheLearnersLanguage)
{
    // Button 0 is the practice, 1 the close, 2 the listening and 3 the test. Codes 1 and 2 get the
    // English hint and key, 3 and 4 the Spanish: the test is "T" for code 1 and "R" for code 4.
    const struct {
        long code;
        int index;
        const char *hint;
    } cases[] = {
        {2, 0, "Practice - Click or type \"P\" to review and listen at your own pace."},
        {1, 1, "Close - Click or type \"Q\" to return to the main menu."},
        {2, 2, "Listen - Click or type \"L\" to listen hands-free."},
        {1, 3, "Test - Click or type \"T\" to review and take the test."},
        {3, 0, "Practica - Da un clic o oprime la letra \"P\" para repasar y escuchar una oración a la vez."},
        {4, 1, "Cierra - Da un clic o oprime la letra \"C\" para regresar al menú principal."},
        {3, 2, "Escucha - Da un clic o oprime la letra \"E\" para escuchar sin usar las manos."},
        {4, 3, "Examen - Da un clic o oprime la letra \"R\" para repasar y tomar el examen."},
    };
    addMenuLearner(1);
    for (const auto &c : cases) {
        setLearnerColumn(QStringLiteral("LearningLanguage"), qlonglong(c.code));
        ASSERT_NE(backFrom(QStringLiteral("Test")), nullptr);
        menu->BtnRestart_MouseMove(c.index);
        EXPECT_EQ(menu->LabMain->text(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(menu->LabMain->isVisibleTo(menu));
        // Moving onto the background takes the hint away. It also makes sure the label is hidden
        // before the Busy case below.
        menu->FormPic_MouseMove();
        EXPECT_TRUE(menu->LabMain->isHidden());
        // No hint while a recording plays.
        state().Busy = true;
        menu->BtnRestart_MouseMove(c.index);
        EXPECT_TRUE(menu->LabMain->isHidden()) << c.code << ' ' << c.index;
        reset();
    }
    // The final screen shows its hint whatever Busy says.
    setLearnerColumn(QStringLiteral("LearningLanguage"), 1);
    setLearnerColumn(QStringLiteral("ConvLastLevelFinished"), 20);
    ASSERT_NE(backFrom(QStringLiteral("Test")), nullptr);
    // The check means something only if Busy is set here, since that is what holds the hint back
    // on the usual menu.
    ASSERT_TRUE(state().Busy);
    menu->BtnRestart_MouseMove(1);
    EXPECT_TRUE(menu->LabMain->isVisibleTo(menu));
    EXPECT_EQ(menu->LabMain->text(), QStringLiteral("Close - Click or type \"Q\" to return to the main menu."));
}

// Close, Q, C, Esc and the window manager's close: the caption "Finished", the main program started
// with "Show Switchboard", and the end once another program shows "KLD" or "KLD_Logon".
TEST_F(MenuTest, CloseHandsBackToTheMainProgramOnceItShows)
{
    addMenuLearner(1);
    // The stub shows its caption after 300 ms, so an end that came sooner would mean the menu had
    // not waited.
    setStub(QStringLiteral("KLD"), "DELAY", "300");
    // The last main program keeps running with its caption shown: the end comes with the caption.
    const struct {
        int key; // 0: the Close button, -1: the window manager's close
        const char *shows;
        const char *hold;
    } cases[] = {{Qt::Key_Q, "KLD", "0"}, {Qt::Key_C, "KLD_Logon", "0"}, {Qt::Key_Escape, "KLD", "0"},
                 {-1, "KLD", "0"}, {0, "KLD_Logon", "-1"}};
    for (const auto &c : cases) {
        // Either caption has to end the wait: the main window's or that of its logon.
        setStub(QStringLiteral("KLD"), "CAPTION", c.shows);
        setStub(QStringLiteral("KLD"), "HOLD", c.hold);
        ASSERT_NE(backFrom(QStringLiteral("Test")), nullptr);
        const qsizetype before = starts().size();
        QElapsedTimer clock;
        clock.start();
        if (c.key == 0)
            menu->BtnRestart_Click(1);
        else if (c.key == -1)
            test::closeFromWindowManager(menu);
        else
            press(c.key);
        const qint64 elapsed = clock.elapsed();
        // The form no longer counts as loaded but must still exist, because its caption is read
        // next.
        ASSERT_FALSE(menu.isNull());
        EXPECT_EQ(platform::formCaption(menu), QStringLiteral("Finished"));
        // The list must hold this one start, so the main program is neither started twice nor with
        // another request.
        EXPECT_EQ(starts().mid(before).filter(QStringLiteral("KLD|")), QStringList{QStringLiteral("KLD|Show Switchboard")});
        EXPECT_TRUE(forms::programEnded()) << c.key;
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Menu")));
        // The lower limit is the stub's delay. The upper one shows that the wait ended with the
        // caption; in the last row the stub keeps running, so its exit cannot be what ended it.
        EXPECT_GE(elapsed, 300);
        EXPECT_LT(elapsed, 5000);
        reset();
    }
}

TEST_F(MenuTest, CloseEndsAfterTheBoundWhenTheMainProgramNeverShows)
{
    addMenuLearner(1);
    // The bound is cut to 1.5 seconds to keep the test short. The stub gets no caption, so only
    // this bound can end the wait.
    waitBounds().mainProgram = 1500;
    setStub(QStringLiteral("KLD"), "HOLD", "-1"); // runs, shows nothing
    ASSERT_NE(backFrom(QStringLiteral("Practice")), nullptr);
    QElapsedTimer clock;
    clock.start();
    press(Qt::Key_Q);
    // An earlier end would mean the menu gave up before its bound.
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(forms::programEnded());
}

// The lesson loads inside the click; a key that comes meanwhile loads nothing more, and the lesson
// unloads the menu from its own start-up step.
TEST_F(MenuTest, ALessonLoadsOnceFromAClickAndTakesOverFromTheMenu)
{
    addMenuLearner(1);
    ASSERT_NE(backFrom(QStringLiteral("Test")), nullptr);
    // The key is posted, not sent, so it waits in the queue until the lesson's loading lets events
    // run.
    QApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier));
    menu->BtnRestart_Click(0);
    // A second lesson loaded by the waiting key would ask for this recording again.
    EXPECT_EQ(starts().filter(QStringLiteral("$LetsPractice")).size(), 1);
    auto *practice = qobject_cast<Practice *>(forms::loadedForm(QStringLiteral("Practice")));
    ASSERT_NE(practice, nullptr);
    // Both forms are loaded for a moment; the menu goes only when the lesson runs its first step,
    // called by hand below.
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
    practice->Timer1_Timer();
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Menu")));
    EXPECT_TRUE(practice->isVisible());
}

TEST_F(MenuTest, TheLettersOfBothLanguagesOpenTheLessons)
{
    addMenuLearner(1);
    const struct {
        int key;
        const char *lesson;
    } cases[] = {{Qt::Key_P, "Practice"}, {Qt::Key_L, "Conversation"}, {Qt::Key_E, "Conversation"},
                 {Qt::Key_R, "Test"}, {Qt::Key_T, "Test"}};
    // The learner code stays 1 throughout, so the Spanish letters E and R must work for an English
    // learner too.
    for (const auto &c : cases) {
        ASSERT_NE(backFrom(QStringLiteral("Practice")), nullptr);
        press(c.key);
        EXPECT_TRUE(forms::isFormLoaded(QString::fromLatin1(c.lesson))) << c.lesson;
        reset();
    }
}

} // namespace
} // namespace kld::conversation
