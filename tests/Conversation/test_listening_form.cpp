// The listening form: the sentences of a level in order with their translations, the next level,
// pausing, stepping back and resuming, input refused while a sentence is spoken, the end of the
// course, and the caption that keeps the main program from starting meanwhile.
#include "listening_fixture.h"

#include "conversation_state.h"
#include "form_ops.h"
#include "utilities.h"
#include "zz_timer.h"

#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/pointer.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

// The tests here steer the form through the fixture's helpers and by running its timer steps by
// hand, then read three things: what was spoken, the form's controls and the shared conversation
// state.
class ListeningFormTest : public test::ListeningTest {
protected:
    // The centre of button 2 on the screen, where the form puts the pointer.
    QPointF buttonTwo() const
    {
        const auto point = forms::screenPoint(form, QStringLiteral("BtnRestart(2)"), 0.5, 0.5);
        // EXPECT records the failure and goes on, since ASSERT cannot be used in a function that
        // returns a value. The fallback (-2, -2) differs from the (-1, -1) some tests put in
        // LastPoint, so a missing button cannot pass as an unmoved pointer.
        EXPECT_TRUE(point.has_value());
        return point.value_or(QPointF(-2, -2));
    }
};

TEST_F(ListeningFormTest, SpeaksTheFirstSentenceWithItsTranslationThenWaitsFourSeconds)
{
    // 2 is the learner code and 7 the start level: this learner hears Spanish first and English as
    // the translation, and the 7 comes back in "KLDNBRE|7" and "Sent_C7_1".
    startListening(2, 7);
    EXPECT_FALSE(form->isVisible()) << "shown by its start-up step";
    speakFirstSentence();
    EXPECT_EQ(heard(), (QStringList{QStringLiteral("$LETSLISTEN"), QStringLiteral("$LEVEL"),
                                    QStringLiteral("KLDNBRE|7"), QStringLiteral("$FIRSTSENT"),
                                    QStringLiteral("KLDS|Sent_C7_1_S"), QStringLiteral("$TRANSLATION"),
                                    QStringLiteral("KLDE|Sent_C7_1")}));
    // The note of sentence 1 ("How much costs?") is long enough for its arrow: the arrow's picture
    // comes after the Spanish sentence and before "$Translation".
    const QStringList all = heardWithPauses();
    // heardWithPauses() keeps the "$...MS" entries that heard() leaves out, so the place of the
    // arrow between two recordings can be seen only here.
    const qsizetype spanish = all.indexOf(QStringLiteral("KLDS|Sent_C7_1_S"));
    const qsizetype translation = all.indexOf(QStringLiteral("$TRANSLATION"));
    // The slice leaves out both ends. With the sentence at index 8 and "$TRANSLATION" at 12,
    // mid(9, 3) takes the three pauses between them.
    EXPECT_EQ(all.mid(spanish + 1, translation - spanish - 1),
              (QStringList{QStringLiteral("$150MS"), QStringLiteral("$5MS"), QStringLiteral("$150MS")}));
    EXPECT_TRUE(form->Arrow->isVisible());
    EXPECT_EQ(form->LabIdiom->text(), QStringLiteral("How much costs?"));

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->T5->text(), QStringLiteral("¿Cuánto cuesta?"));
    EXPECT_EQ(form->T1->text(), QStringLiteral("How much does it cost?"));
    EXPECT_TRUE(form->T1->isVisible());
    // The Spanish sentence is also laid out one word to a label. Two words fill Z[0] and Z[1], and
    // Z[2] has to stay hidden.
    EXPECT_EQ(form->Z[0]->text(), QStringLiteral("¿Cuánto"));
    EXPECT_EQ(form->Z[1]->text(), QStringLiteral("cuesta?"));
    EXPECT_FALSE(form->Z[2]->isVisible());
    // The tag names the step the timer will run next. Reading the interval checks the four seconds
    // without waiting for them.
    EXPECT_EQ(form->Timer3->tag(), QStringLiteral("NextRecord"));
    EXPECT_EQ(form->Timer3->interval(), 4000);
    EXPECT_EQ(buttonRole(), QStringLiteral("BtnPause"));
    // Busy has to be clear again once the sentence is over.
    EXPECT_FALSE(state().Busy);
    EXPECT_TRUE(shownBoxes().isEmpty()) << shownBoxes().join(u'\n').toStdString();
}

TEST_F(ListeningFormTest, AfterTheFifthSentenceTheNextLevelIsAnnouncedAndGoesOn)
{
    startListening(2, 7);
    // A level has five sentences, so the step after this one must leave level 7 and begin again at
    // sentence 1 of level 8.
    listenUntilSentence(5);
    EXPECT_EQ(sentence(), 5);
    // With the record emptied here, the exact list below covers the change of level alone. It also
    // shows that "$LETSLISTEN" is not repeated when a level follows another.
    clearHeard();
    speakNextSentence();
    EXPECT_EQ(heard(), (QStringList{QStringLiteral("$LEVEL"), QStringLiteral("KLDNBRE|8"),
                                    QStringLiteral("$FIRSTSENT"), QStringLiteral("KLDS|Sent_C8_1_S"),
                                    QStringLiteral("$TRANSLATION"), QStringLiteral("KLDE|Sent_C8_1")}));
    EXPECT_EQ(level(), 8);
    EXPECT_EQ(sentence(), 1);
    // The sentences between came in their order, each spoken once.
    speakNextSentence();
    EXPECT_EQ(sentence(), 2);
    // The record still holds the start of level 8, so only its end is compared.
    EXPECT_TRUE(heard().endsWith(QStringLiteral("KLDE|Sent_C8_2")));
}

TEST_F(ListeningFormTest, TheStartLevelAndTheLearnerCodeChooseWhatIsHeard)
{
    // Codes 1 and 3 hear one language and get no translation row; code 4 hears English and then
    // Spanish. Codes 3 and 4 get the Spanish announcements, marked "_S". Start level 0 is taken as
    // level 1.
    const struct {
        long code;
        int startLevel;
        QStringList afterLevel; // from the level's number on
        bool translationRow;
    } cases[] = {
        {1, 0, {QStringLiteral("KLDNBRE|1"), QStringLiteral("$FIRSTSENT"), QStringLiteral("KLDE|Sent_C1_1")}, false},
        {3, 4, {QStringLiteral("KLDNBRS|4"), QStringLiteral("$FIRSTSENT_S"), QStringLiteral("KLDS|Sent_C4_1_S")}, false},
        {4, 12,
         {QStringLiteral("KLDNBRS|12"), QStringLiteral("$FIRSTSENT_S"), QStringLiteral("KLDE|Sent_C12_1"),
          QStringLiteral("$TRANSLATION_S"), QStringLiteral("KLDS|Sent_C12_1_S")},
         true},
    };
    int round = 0;
    for (const auto &c : cases) {
        if (round > 0) {
            // Each later round needs a fresh start: the old form goes first, then the learner's
            // number, the shared state and the record of what was heard are reset before a new
            // form is made.
            test::closeAllForms();
            // The second round writes 101 here and the third 102, which frees the usual number for
            // the learner that startListening adds.
            setLearnerColumn(QStringLiteral("UserID"), 100 + round); // the next round adds the learner again
            state() = ConversationState();
            clearHeard();
        }
        ++round;
        startListening(c.code, c.startLevel);
        speakFirstSentence();
        const QStringList all = heard();
        // The comparison starts at the level's number, so the opening words don't matter. If that
        // entry is missing, indexOf gives -1 and mid returns the whole list, which still differs
        // from the expected one.
        EXPECT_EQ(all.mid(all.indexOf(c.afterLevel.first())), c.afterLevel) << c.code;
        EXPECT_EQ(form->T1->isVisible(), c.translationRow) << c.code;
        EXPECT_EQ(form->speaker(1)->isVisible(), c.translationRow) << c.code;
        // Start level 0 gives max(0, 1) = 1; 4 and 12 stay as they are.
        EXPECT_EQ(level(), std::max(c.startLevel, 1)) << c.code;
    }
}

TEST_F(ListeningFormTest, ItsCaptionKeepsTheMainProgramOutUntilItHandsBack)
{
    startListening(1, 3);
    // The form exists but has not run its start-up step, so its caption must not be found yet.
    EXPECT_FALSE(platform::captionExists(QStringLiteral("KLD")));
    speakFirstSentence();
    // The first check reads the caption from the form itself, the second looks for a window that
    // carries it, as another program would.
    EXPECT_EQ(platform::formCaption(form), QStringLiteral("KLD"));
    EXPECT_TRUE(platform::captionExists(QStringLiteral("KLD")));

    typeKey(Qt::Key_Escape);
    // This text is the note handed to the menu: it names the form that came back.
    EXPECT_EQ(state().MessageText, QStringLiteral("ReturnToMenu Conversation"));
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Conversation")));
    EXPECT_FALSE(platform::captionExists(QStringLiteral("KLD"))) << "no window of this program carries it";
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
    // Going back to the menu must not start the main program; that belongs to closing the menu.
    EXPECT_FALSE(heard().contains(QStringLiteral("KLD|Show Switchboard")));
}

// Players that cannot be started are reported once each; the sentences still come, and Esc still
// leaves for the menu.
TEST_F(ListeningFormTest, PlayersThatCannotStartAreReportedOnceAndTheListeningGoesOn)
{
    // The files go before the form is made, so the first try to start each player already fails.
    // ASSERT stops the test if a file stays, because the messages below would then never come.
    for (const char *program : {"KLDNBRE.lge", "KLDE.lge"})
        ASSERT_TRUE(QFile::remove(platform::programPath(QString::fromLatin1(program))));
    startListening(2, 7);
    // Two sentences need the translation's player twice, which is what shows that a second failure
    // adds no second message.
    listenUntilSentence(2);
    EXPECT_EQ(sentence(), 2);
    EXPECT_TRUE(heard().contains(QStringLiteral("KLDS|Sent_C7_2_S"))) << heard().join(u' ').toStdString();
    // The order follows the first use: the level's number is spoken before the first translation.
    EXPECT_EQ(systemMessages, (QStringList{QStringLiteral("Error # 53 File not found: KLDNBRE.lge"),
                                           QStringLiteral("Error # 53 File not found: KLDE.lge")}));
    // A failed start must not leave Busy set, or the form would go on refusing input.
    EXPECT_FALSE(state().Busy);

    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Conversation")));
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
}

// The window manager's close leaves for the menu, as Esc does.
TEST_F(ListeningFormTest, TheWindowManagersCloseLeavesForTheMenu)
{
    startListening(1, 3);
    speakFirstSentence();
    // This goes through the window's own close instead of a key, and must end in the same place.
    test::closeFromWindowManager(form);
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Conversation")));
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
}

// Paused on sentence n of level L, the learner resumes or steps back.
TEST_F(ListeningFormTest, PausingThenResumingOrSteppingBack)
{
    // Resuming goes on to the next sentence and does not repeat the paused one: 2/3 leads to 2/4,
    // and 2/5 to 3/1. Stepping back from the first sentence of a level goes to the first of the
    // level before, so 4/1 leads to 3/1 and not to 3/5. The announcements come only when the level
    // changes.
    const struct {
        int level;
        int pausedOn;
        const char *action; // "resume" or "e"
        int nextLevel;
        int nextSentence;
        bool announced; // "$Level" and "$FirstSent" before it
    } cases[] = {
        {2, 3, "resume", 2, 4, false},
        {2, 5, "resume", 3, 1, true},
        {2, 3, "e", 2, 2, false},
        {2, 2, "e", 2, 1, false},
        {4, 1, "e", 3, 1, true},
    };
    int round = 0;
    for (const auto &c : cases) {
        // The label tells the rows apart in a failure message, for example "4/1 e".
        const std::string name = std::to_string(c.level) + "/" + std::to_string(c.pausedOn) + " " + c.action;
        if (round > 0) {
            test::closeAllForms();
            setLearnerColumn(QStringLiteral("UserID"), 100 + round);
            state() = ConversationState();
        }
        ++round;
        startListening(1, c.level);
        listenUntilSentence(c.pausedOn);
        // What was spoken on the way to the paused sentence is dropped, so the next check sees
        // only the answer to the pause.
        clearHeard();
        typeKey(Qt::Key_P, QStringLiteral("p"));
        EXPECT_EQ(buttonRole(), QStringLiteral("BtnNext")) << name;
        // The tag "Stop" marks the form as paused, and the button has changed from pause to next.
        EXPECT_EQ(form->Timer2->tag(), QStringLiteral("Stop")) << name;
        EXPECT_EQ(heard(), QStringList{QStringLiteral("$CLICKNEXT")}) << name;
        EXPECT_TRUE(form->BtnRestart[0]->isVisible()) << name;
        EXPECT_TRUE(form->BtnRestart[1]->isEnabled()) << name;
        EXPECT_TRUE(form->LabMain->text().startsWith(QStringLiteral(" Click NEXT or press ENTER"))) << name;
        // The pause window's step finds the form paused and leaves it so.
        tick(form->Timer3, &Conversation::Timer3_Timer);
        // Interval 0 means no step is waiting. A step still pending here would speak the next
        // sentence during the pause.
        EXPECT_EQ(form->Timer2->interval(), 0) << name;
        EXPECT_EQ(sentence(), c.pausedOn) << name;

        // "$CLICKNEXT" is dropped too, so the checks after the action see only what the action
        // caused.
        clearHeard();
        // The action is a plain char pointer, and == on two of those compares addresses. The
        // wrapper makes it compare the text.
        if (QLatin1String(c.action) == QLatin1String("resume")) {
            typeKey(Qt::Key_Return);
            EXPECT_TRUE(form->BtnRestart[1]->isEnabled()) << name << ": close is always offered";
        } else {
            typeKey(Qt::Key_E, QStringLiteral("e"));
        }
        // Both actions only prepare a sentence; this speaks it, so level and number are read after
        // it.
        speakPreparedSentence();
        EXPECT_EQ(level(), c.nextLevel) << name;
        EXPECT_EQ(sentence(), c.nextSentence) << name;
        EXPECT_EQ(heard().contains(QStringLiteral("$LEVEL")), c.announced) << name;
        EXPECT_EQ(heard().contains(QStringLiteral("$FIRSTSENT")), c.announced) << name;
        // The list must hold exactly one English sentence, so one spoken twice or one too many
        // fails as well. The last row expects "KLDE|Sent_C3_1" alone.
        EXPECT_EQ(heard().filter(QStringLiteral("KLDE|")),
                  QStringList{QStringLiteral("KLDE|Sent_C%1_%2").arg(c.nextLevel).arg(c.nextSentence)})
            << name;
        EXPECT_EQ(buttonRole(), QStringLiteral("BtnPause")) << name;
        EXPECT_EQ(form->Timer3->tag(), QStringLiteral("NextRecord")) << name;
    }
}

TEST_F(ListeningFormTest, OnTheFirstSentenceOfTheCourseAStepBackOnlyAnswersTheClick)
{
    // Level 1, sentence 1 is the one place with nothing before it, neither a sentence nor a level.
    startListening(1, 1);
    listenUntilSentence(1);
    typeKey(Qt::Key_P, QStringLiteral("p"));
    EXPECT_FALSE(form->BtnRestart[0]->isVisible()) << "nothing before the first sentence";
    clearHeard();
    // The button is hidden, but the key still reaches the form, so the form itself has to refuse
    // the step.
    typeKey(Qt::Key_E, QStringLiteral("e"));
    // The short pause is the answer to the click. Nothing is spoken, and the form stays paused
    // with no step waiting.
    EXPECT_EQ(heardWithPauses(), QStringList{QStringLiteral("$5MS")});
    EXPECT_EQ(buttonRole(), QStringLiteral("BtnNext"));
    EXPECT_EQ(form->Timer2->interval(), 0);
}

TEST_F(ListeningFormTest, AStepBackInThePauseWindowSkipsNoSentenceAfterIt)
{
    startListening(1, 5);
    listenUntilSentence(3);
    // The case needs the step to sentence 4 to be pending. Without it the test would pass without
    // trying anything.
    ASSERT_EQ(form->Timer3->tag(), QStringLiteral("NextRecord"));
    typeKey(Qt::Key_E, QStringLiteral("e"));
    EXPECT_EQ(form->Timer3->interval(), 0) << "the pending step to sentence 4 is cancelled";
    speakPreparedSentence();
    EXPECT_EQ(sentence(), 2);
    // The order must be 3, back to 2, then 3 and 4. If the old step had survived, it would run as
    // well and a sentence would be lost.
    speakNextSentence();
    EXPECT_EQ(sentence(), 3);
    speakNextSentence();
    EXPECT_EQ(sentence(), 4);
}

TEST_F(ListeningFormTest, AfterTheFifthSentenceAPauseOrTheEmptyPlaceStillLeadsToTheNextLevel)
{
    // Both ways start on sentence 5 of level 6 and must reach sentence 1 of level 7: "s" where
    // there is no next sentence to skip to, and a pause followed by resuming.
    for (const char *act : {"s", "pause"}) {
        // The first round has no form yet, so the clean-up runs only before the second.
        if (form) {
            test::closeAllForms();
            state() = ConversationState();
            setLearnerColumn(QStringLiteral("UserID"), 200); // the next round adds the learner again
        }
        startListening(1, 6);
        listenUntilSentence(5);
        if (QLatin1String(act) == QLatin1String("s")) {
            clearHeard();
            typeKey(Qt::Key_S, QStringLiteral("s"));
            EXPECT_EQ(heardWithPauses(), QStringList{QStringLiteral("$5MS")}) << "only the click's answer";
            // The key changed nothing, so the step that was already pending is the one that moves
            // to level 7.
            tick(form->Timer3, &Conversation::Timer3_Timer);
        } else {
            // Button 2 changes its role with each click: the first pauses, the second resumes.
            form->BtnRestart_Click(2);
            form->BtnRestart_Click(2); // resume
        }
        // The two ways meet here, with a sentence prepared but not yet spoken.
        speakPreparedSentence();
        EXPECT_EQ(level(), 7) << act;
        EXPECT_EQ(sentence(), 1) << act;
        EXPECT_EQ(buttonRole(), QStringLiteral("BtnPause")) << act << ": input is taken again";
    }
}

TEST_F(ListeningFormTest, UpperCaseLettersOnlyStopTheIdleMonitor)
{
    // The learner is set up by hand here, because the idle columns have to be in place before the
    // form is made.
    addLearner(1);
    setLearnerColumn(QStringLiteral("AutoShutDown"), 1);
    setLearnerColumn(QStringLiteral("IdleMinutes"), 3);
    setLearnerColumn(QStringLiteral("ConvStartLevel"), 2);
    form = new Conversation;
    listenUntilSentence(2);
    for (const QString &letter : {QStringLiteral("E"), QStringLiteral("P"), QStringLiteral("S")}) {
        // The first round pauses the form. An upper-case letter leaves it paused, and another
        // click would resume it, so later rounds skip the click.
        if (buttonRole() != QLatin1String("BtnNext"))
            form->BtnRestart_Click(2);
        ASSERT_TRUE(forms::isFormLoaded(QStringLiteral("zzTimer"))) << "the pause starts the monitor";
        clearHeard();
        // The key code is counted from A: 'P' - 'A' is 15, and Qt::Key_A + 15 is Qt::Key_P. Qt
        // gives both cases the same code, so only the text passed along tells "P" from "p".
        typeKey(Qt::Key_A + (letter.at(0).unicode() - 'A'), letter);
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("zzTimer"))) << letter.toStdString();
        // Not even the short pause that answers a click is heard, so the letter did not act as a
        // command.
        EXPECT_TRUE(heardWithPauses().isEmpty()) << letter.toStdString();
        EXPECT_EQ(buttonRole(), QStringLiteral("BtnNext")) << letter.toStdString();
        EXPECT_EQ(sentence(), 2);
        // The letter has just stopped the monitor and the form stays paused, so the next round
        // would not find it running without this.
        StartIdleTimer(); // as the next pause would
    }
}

// Clicks and keys that wait in the queue: they run at the next event point that takes input.
void postClick(QWidget *control)
{
    const QPointF inside(control->width() / 2.0, control->height() / 2.0);
    // postEvent takes ownership of the event, so it must come from the heap and must not be
    // deleted here.
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonPress, inside, control->mapToGlobal(inside),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // A release names the left button as its cause but holds no button any more, hence NoButton.
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, inside,
                                                         control->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                                                         Qt::NoModifier));
}

TEST_F(ListeningFormTest, InputWhileASentenceIsPreparedOrSpokenOnlyMovesThePointer)
{
    startListening(2, 7);
    // These two steps prepare the sentence. The later run of Timer2 speaks it, which leaves room
    // to try input in between.
    tick(form->Timer2, &Conversation::Timer2_Timer);
    tick(form->Timer1, &Conversation::Timer1_Timer);
    // Prepared, not yet spoken: a click puts the pointer on button 2 and does nothing else.
    state().LastPoint = QPointF(-1, -1);
    // LastPoint was just set to (-1, -1), so finding button 2 there afterwards proves that this
    // click moved the pointer and that it was not left from before.
    form->BtnRestart_Click(2);
    form->Infinitive_Click(5);
    EXPECT_EQ(state().LastPoint, buttonTwo());
    EXPECT_TRUE(heardWithPauses().filter(QStringLiteral("KLDS|")).isEmpty());

    // While it is spoken (Busy is clear while the player speaks), the learner clicks the pause button
    // and a row, and presses "p".
    setStub(QStringLiteral("KLDS"), "HOLD", "400");
    // The flag shows that the input below really came during the recording. The stub player now
    // holds for 400 ms to leave time for it.
    bool acted = false;
    QPointF pointerAfterClick;
    // The function looks every 10 ms whether the Spanish sentence has begun. It is a std::function
    // because it has to name itself to be scheduled again, and the variables it captures by
    // reference live until the step has returned.
    std::function<void()> actWhileSpoken = [&] {
        if (!heardWithPauses().contains(QStringLiteral("KLDS|Sent_C7_1_S"))) {
            QTimer::singleShot(10, form, actWhileSpoken);
            return;
        }
        acted = true;
        // Busy cannot be what refuses the input here, so the form must know by other means that it
        // is speaking.
        EXPECT_FALSE(state().Busy);
        state().LastPoint = QPointF(-1, -1);
        form->BtnRestart_Click(2);
        // The place is kept at once, because the steps that follow may move the pointer again.
        pointerAfterClick = state().LastPoint;
        form->Infinitive_Click(1);
        typeKey(Qt::Key_P, QStringLiteral("p"));
    };
    QTimer::singleShot(10, form, actWhileSpoken);
    // This call returns only after the sentence is spoken, so the function scheduled above has to
    // run inside it.
    tick(form->Timer2, &Conversation::Timer2_Timer);
    ASSERT_TRUE(acted);
    EXPECT_EQ(pointerAfterClick, buttonTwo());
    EXPECT_EQ(buttonRole(), QStringLiteral("BtnPause")) << "not paused" << heardWithPauses().join(u',').toStdString();
    // The usual step to the next sentence is pending, so the refused "p" has neither stopped nor
    // replaced it.
    EXPECT_EQ(form->Timer3->tag(), QStringLiteral("NextRecord"));
    EXPECT_GT(form->Timer3->interval(), 0);
    EXPECT_FALSE(heard().contains(QStringLiteral("$CLICKNEXT")));
    // A click let through during the recording could start a sentence within the first, and a
    // second entry would appear.
    EXPECT_EQ(heard().filter(QStringLiteral("KLDE|")).size(), 1) << "no sentence inside another";

    // Between two sentences the same click pauses.
    postClick(form->BtnRestart[2]);
    // The posted press and release are delivered here, now that input is taken again.
    QCoreApplication::processEvents();
    EXPECT_EQ(buttonRole(), QStringLiteral("BtnNext"));
}

// Esc or Close while a sentence is spoken: the hint says so, the recording playing ends, nothing more
// is spoken, and the menu follows.
TEST_F(ListeningFormTest, EscOrCloseWhileASentenceIsSpokenLeaveWhenTheRecordingEnds)
{
    // One learner row serves both rounds, as each round makes its form directly and does not add
    // the learner again.
    addLearner(2);
    setLearnerColumn(QStringLiteral("ConvStartLevel"), 7);
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Esc" : "Close");
        form = new Conversation;
        tick(form->Timer2, &Conversation::Timer2_Timer);
        tick(form->Timer1, &Conversation::Timer1_Timer);
        // Holding the Spanish recording for 300 ms gives the key or click a moment to arrive while
        // it plays.
        setStub(QStringLiteral("KLDS"), "HOLD", "300");
        clearHeard();
        // A QPointer turns null when the form is deleted, so it can still be asked after the form
        // has left.
        QPointer<Conversation> listening(form);
        QString hint;
        std::function<void()> leaveWhileSpoken = [&] {
            if (!heardWithPauses().contains(QStringLiteral("KLDS|Sent_C7_1_S"))) {
                QTimer::singleShot(10, form, leaveWhileSpoken);
                return;
            }
            if (byKey)
                typeKey(Qt::Key_Escape);
            else
                postClick(form->BtnRestart[1]);
            // The posted click only waits in the queue until this delivers it, still inside the
            // recording.
            QCoreApplication::processEvents();
            // The hint is read while the form surely exists. A hidden label counts as no hint,
            // whatever text it holds.
            hint = form->LabMain->isVisible() ? form->LabMain->text() : QString();
        };
        QTimer::singleShot(10, form, leaveWhileSpoken);
        tick(form->Timer2, &Conversation::Timer2_Timer);
        EXPECT_EQ(hint, QStringLiteral("Back to the menu when this recording ends."));
        QElapsedTimer clock;
        clock.start();
        // The menu may come after the step has returned, so events are run until it is loaded, for
        // five seconds at most.
        while (!forms::isFormLoaded(QStringLiteral("Menu")) && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
        QCoreApplication::processEvents();
        // Either end will do: the form is deleted, or it still exists but no longer counts as
        // loaded.
        EXPECT_TRUE(listening.isNull() || !forms::isFormLoaded(QStringLiteral("Conversation")));
        EXPECT_EQ(state().MessageText, QStringLiteral("ReturnToMenu Conversation"));
        // With code 2 the English follows the Spanish, so any "KLDE|" entry would mean the form
        // went on speaking after the request to leave.
        EXPECT_TRUE(heard().filter(QStringLiteral("KLDE|")).isEmpty()) << "the translation is not begun";
        test::closeAllForms();
    }
}

TEST_F(ListeningFormTest, AfterTheLastSentenceOfTheCourseTheMenuFollowsAndNothingIsWritten)
{
    // The last sentence is reached once by the usual step and once by resuming from a pause, as
    // both must notice the end of the course.
    for (const bool resumeOnTheLast : {false, true}) {
        if (form) {
            test::closeAllForms();
            state() = ConversationState();
            // The mark that the program has ended is kept apart from the conversation state, so a
            // new state does not clear it.
            forms::resetProgramEnded();
            setLearnerColumn(QStringLiteral("UserID"), 300);
        }
        addLearner(3);
        setLearnerColumn(QStringLiteral("ConvStartLevel"), 20);
        // The row is read after its columns are set and before the form exists, so any difference
        // at the end comes from the listening.
        const QVariantList before = learnerRow();
        form = new Conversation;
        // Level 20 is the last. Stopping at its fourth sentence leaves exactly one step to the
        // end, for a pause as well.
        listenUntilSentence(4);
        clearHeard();
        if (resumeOnTheLast) {
            form->BtnRestart_Click(2);
            form->BtnRestart_Click(2);
            speakPreparedSentence();
        } else {
            speakNextSentence();
        }
        EXPECT_EQ(sentence(), 5);
        EXPECT_TRUE(heard().endsWith(QStringLiteral("$LASTITEM_S"))) << resumeOnTheLast;
        EXPECT_FALSE(form->BtnRestart[2]->isEnabled());
        // Another tag takes the place of "NextRecord", so after one second the form leaves instead
        // of looking for a sentence 6.
        EXPECT_EQ(form->Timer3->tag(), QStringLiteral("IsLastItem"));
        EXPECT_EQ(form->Timer3->interval(), 1000);
        // Esc is refused during that second; the timer step below is what leaves.
        typeKey(Qt::Key_Escape);
        EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Conversation"))) << "the last prompt is heard first";
        tick(form->Timer3, &Conversation::Timer3_Timer);
        EXPECT_EQ(state().MessageText, QStringLiteral("ReturnToMenu Conversation"));
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Conversation")));
        EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
        // The whole row is compared, so progress written to any column would show.
        EXPECT_EQ(learnerRow(), before);
    }
}

} // namespace
