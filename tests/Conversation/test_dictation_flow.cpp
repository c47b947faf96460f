// The dictation test's sequence: a whole level through both phases, the shuffled second phase, the
// next level, the end of the course, and leaving while a sentence is spoken.
#include "dictation_fixture.h"

#include "menu_form.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "support/window_manager.h"

#include <QFile>

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <thread>

using namespace kld;
using namespace kld::conversation;
using test::inOrder;
using test::TestForm;

namespace {

class DictationFlowTest : public test::DictationTest {
protected:
    // The form of a learner of that code up to its first sentence's speaking step, the English
    // speaker taking its time.
    TestForm *beforeTheFirstSentenceIsSpoken(long learnerCode)
    {
        // The caption and the 400 ms after it leave time for a key to arrive while the speaking
        // step is still waiting for the player.
        setStub(QStringLiteral("KLDE"), "CAPTION", "KLDSpeaker");
        setStub(QStringLiteral("KLDE"), "HOLD", "400");
        TestForm *form = load(learnerCode);
        startUp(form);
        // This step leaves Timer2 tagged "FieldsShow" with an interval of 100. The speaking
        // happens in that next step, which the callers run themselves.
        tick(form, form->Timer2, QStringLiteral("PlayWave"), 1000, &TestForm::Timer2_Timer);
        return form;
    }
};

// Level 1 is answered without a mistake: five sentences in order, the same five shuffled, then the
// step into level 2. The checks build on one another, so the order of the blocks matters.
TEST_F(DictationFlowTest, AWholeLevelInTwoPhasesThenTheNextLevel)
{
    TestForm *form = load(1, 1, true);
    EXPECT_TRUE(inOrder(traced(), {QStringLiteral("$LEVEL")})) << traced().join(u' ').toStdString();
    EXPECT_TRUE(starts().contains(QStringLiteral("KLDNBRE|1")));
    EXPECT_FALSE(form->isVisible()) << "the start-up tick shows the form";
    startUp(form);
    EXPECT_TRUE(form->isVisible());

    // Phase 1: the sentences in the level's order, each shown with its words.
    for (int n = 1; n <= 5; ++n) {
        const qsizetype tracedBefore = traced().size();
        const qsizetype startsBefore = starts().size();
        presentSentence(form);
        // The test stops here if the form is at another sentence, since the checks that follow
        // take their expected values from n.
        ASSERT_EQ(form->SortOrder->text(), QString::number(n));
        EXPECT_EQ(form->T5->text(), test::kLevelOneEnglish.at(n - 1));
        EXPECT_EQ(form->FilePrefix->text(), QStringLiteral("C1_%1").arg(n));
        // The speaker's argument is "Sent_" followed by the file prefix, so sentence 3 is heard as
        // Sent_C1_3. It has to be the first program started for the sentence.
        EXPECT_EQ(startsFrom(startsBefore).value(0), QStringLiteral("KLDE|Sent_C1_%1").arg(n));
        if (n == 1) {
            EXPECT_TRUE(inOrder(tracedFrom(tracedBefore),
                                {QStringLiteral("$FIRSTSENT"), QStringLiteral("$10MS"), QStringLiteral("$150MS")}))
                << tracedFrom(tracedBefore).join(u' ').toStdString();
        }
        // Being ready for the learner means all of this together: an open box, Busy cleared and
        // the focus in the first box.
        EXPECT_TRUE(form->Word[0]->isEnabled());
        EXPECT_FALSE(state().Busy);
        EXPECT_EQ(form->focusWidget(), form->Word[0]);
        EXPECT_TRUE(form->Z[0]->isVisible());

        const qsizetype beforeAnswer = traced().size();
        // The answer is the form's own sentence, so it is right in every round, whatever order the
        // sentences come in.
        answer(form, form->T5->text());
        EXPECT_TRUE(inOrder(tracedFrom(beforeAnswer), {QStringLiteral("$50MS")}));
        EXPECT_TRUE(starts().contains(QStringLiteral("KLDCOMPRES|1,%1").arg(n)));
    }
    EXPECT_TRUE(traced().contains(QStringLiteral("$TESTPHASE")));
    EXPECT_EQ(form->Phase->text(), QStringLiteral("2"));
    EXPECT_TRUE(form->BtnRestart[2]->isHidden()) << "Help goes at the first phase switch";

    // Phase 2 at second 45: the pairs 2, 4, 5, 1, 3, heard only, each with its own key and translation.
    const int pairs[] = {2, 4, 5, 1, 3};
    for (int g = 1; g <= 5; ++g) {
        // g is the place in the phase, pair the sentence's number in the level. At g = 1 pair is
        // 2, so the text and the translation are entry 1 of their lists and the recording is C1_2.
        // A shuffle that moved the text without its recording or translation would fail here.
        const int pair = pairs[g - 1];
        const qsizetype startsBefore = starts().size();
        presentSentence(form);
        EXPECT_EQ(form->T5->text(), test::kLevelOneEnglish.at(pair - 1)) << g;
        EXPECT_EQ(form->T1->text(), test::kLevelOneSpanish.at(pair - 1)) << g;
        EXPECT_EQ(startsFrom(startsBefore).value(0), QStringLiteral("KLDE|Sent_C1_%1").arg(pair));
        EXPECT_FALSE(form->T5->isVisible());
        EXPECT_FALSE(form->Z[0]->isVisible()) << "the words stay hidden in phase 2";
        answer(form, form->T5->text());
    }
    // The finished level and the next starting level are stored as soon as the last answer is in,
    // before the timer step below announces level 2.
    EXPECT_EQ(learnerColumn(QStringLiteral("ConvLastLevelFinished")).toInt(), 1);
    EXPECT_EQ(learnerColumn(QStringLiteral("ConvStartLevel")).toInt(), 2);
    EXPECT_FALSE(form->SortOrder->isVisible()) << "the header hides after the level's fifth sentence";

    const qsizetype tracedBefore = traced().size();
    const qsizetype startsBefore = starts().size();
    tick(form, form->Timer3, QStringLiteral("New_Level"), 1500, &TestForm::Timer3_Timer);
    EXPECT_TRUE(inOrder(tracedFrom(tracedBefore), {QStringLiteral("$NEXTLEVEL"), QStringLiteral("$LEVEL")}));
    // The whole list is compared: the number 2 is spoken once and nothing else is started in this
    // step.
    EXPECT_EQ(startsFrom(startsBefore), QStringList{QStringLiteral("KLDNBRE|2")});
    EXPECT_EQ(form->Phase->text(), QStringLiteral("1"));
    presentSentence(form);
    EXPECT_EQ(form->FilePrefix->text(), QStringLiteral("C2_1"));
    EXPECT_TRUE(form->BtnRestart[2]->isHidden()) << "Help stays hidden until the form is loaded again";
    // Looked at last, so it covers the whole run: no message box came up in either phase or at the
    // change of level.
    EXPECT_TRUE(shownBoxes().isEmpty()) << shownBoxes().join(u'\n').toStdString();
}

// A learner who never started is stored at level 1 and hears level 1 announced, not 0.
TEST_F(DictationFlowTest, ANewLearnerStartsAtLevelOne)
{
    TestForm *form = load(3, 0);
    EXPECT_EQ(form->Level1->text(), QStringLiteral("1"));
    // Comparing the whole list also rules out a 0 spoken before the 1. The number goes to KLDNBRS
    // for this learner, whereas learner 1 above hears it from KLDNBRE.
    EXPECT_EQ(starts(), QStringList{QStringLiteral("KLDNBRS|1")});
    EXPECT_EQ(learnerColumn(QStringLiteral("ConvStartLevel")).toInt(), 1);
    EXPECT_EQ(form->FilePrefix->text(), QStringLiteral("C1_1"));
}

// A learner with translations at a seven-word sentence with a note: the words above their boxes, both
// rows, the note, the header and the buttons, each readable and none over another.
TEST_F(DictationFlowTest, TheFormShowsEveryTextReadablyAndNothingOverlaps)
{
    TestForm *form = load(4);
    startUp(form);
    presentSentence(form);
    // Seven words replace the presented sentence, so the boxes have to be parsed and opened again.
    // The note is set before SpeakPhrase(), which is what shows it.
    form->T5->setText(QStringLiteral("We are going to the beach today."));
    form->ParseWords();
    form->EnableWordBoxes(true);
    form->SpanishNotes[1] = QStringLiteral("LITER Una buena mañana para todos.");
    form->SpeakPhrase(QStringLiteral("None"));
    // Without the note and the seventh box on the form, the layout would be judged without the
    // very parts that make it crowded.
    ASSERT_FALSE(form->LabIdiom->isHidden());
    ASSERT_FALSE(form->Word[6]->isHidden());
    test::expectReadableAndApart(*form, 30);
    // A picture is saved only when KLDC_SCREENSHOT names a file; then a failed save fails the
    // test.
    const QString screenshot = qEnvironmentVariable("KLDC_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        EXPECT_TRUE(form->grab().save(screenshot));
    }
}

// A first shuffle whose second chooses no order keeps the starting order: five real sentences.
TEST_F(DictationFlowTest, TheFirstShuffleAtSecondZeroStillAsksFiveSentences)
{
    // The second is set before SplitSentenceNotes() runs, because the order of phase 2 depends on
    // it.
    second = 0;
    TestForm *form = load(4);
    form->Phase->setText(QStringLiteral("2"));
    form->SplitSentenceNotes();
    QStringList asked;
    for (int g = 1; g <= 5; ++g) {
        // SortOrder holds the place, and filling the record looks up the sentence for it. With the
        // starting order kept, place 3 gives C1_3 and the third translation.
        form->SortOrder->setText(QString::number(g));
        form->PopulateCurrentRecord_Test();
        asked << form->T5->text();
        EXPECT_EQ(form->FilePrefix->text(), QStringLiteral("C1_%1").arg(g));
        EXPECT_EQ(form->T1->text(), test::kLevelOneSpanish.at(g - 1));
    }
    EXPECT_EQ(asked, test::kLevelOneEnglish);
}

TEST_F(DictationFlowTest, TheLastSentenceOfLevelTwentyEndsTheCourse)
{
    // The form is put straight at phase 2, sentence 5 of level 20, which saves answering the nine
    // sentences before it. The record is filled first, then its words are parsed and the boxes
    // opened.
    TestForm *form = load(1, 20);
    startUp(form);
    form->Phase->setText(QStringLiteral("2"));
    form->SortOrder->setText(QStringLiteral("5"));
    form->PopulateCurrentRecord_Test();
    form->ParseWords();
    form->EnableWordBoxes(true);
    // If this were not the last item, the answer would lead on to another sentence and the checks
    // below would mean nothing.
    ASSERT_TRUE(form->IsLastItem());
    const qsizetype tracedBefore = traced().size();
    answer(form, form->T5->text());
    EXPECT_TRUE(form->IconImage->isVisible());
    EXPECT_EQ(learnerColumn(QStringLiteral("ConvLastLevelFinished")).toInt(), 20);
    // After level 1 the starting level moved on to 2; after level 20 it stays at 20.
    EXPECT_EQ(learnerColumn(QStringLiteral("ConvStartLevel")).toInt(), 20);
    EXPECT_TRUE(inOrder(tracedFrom(tracedBefore), {QStringLiteral("$50MS"), QStringLiteral("$ALLDONE")}));
    // Next is closed and Close stays open, so the learner can still leave before Timer4 does it.
    EXPECT_FALSE(form->BtnRestart[0]->isEnabled());
    EXPECT_TRUE(form->BtnRestart[1]->isEnabled());
    EXPECT_EQ(form->Timer3->interval(), 0) << "no next level";

    ASSERT_EQ(form->Timer4->interval(), 4000);
    // The handler is called directly, so the test does not wait out the four seconds checked
    // above.
    form->Timer4_Timer();
    auto *menu = qobject_cast<Menu *>(forms::loadedForm(QStringLiteral("Menu")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->handOverNote(), QStringLiteral("ReturnToMenu Test"));
    EXPECT_TRUE(menu->finalScreen()) << "the menu shows the course as finished";
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Test")));
}

TEST_F(DictationFlowTest, EscWhileTheSentenceIsSpokenLeavesOnceTheStepIsDone)
{
    TestForm *form = beforeTheFirstSentenceIsSpoken(1);

    // Esc arrives while KLDE speaks, after the boxes were enabled.
    QPointer<TestForm> watched(form);
    // The step below does not return while KLDE speaks, so a second thread acts as the learner. It
    // reads the log and hands the key over with postEvent(), which may be called from another
    // thread; the form handles the key in its own. The 500 tries of 10 ms end the wait after about
    // five seconds, so join() cannot hang if KLDE never starts.
    std::thread learner([this, form] {
        for (int i = 0; i < 500 && !starts().contains(QStringLiteral("KLDE|Sent_C1_1")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QApplication::postEvent(form->Word[0], new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    tick(form, form->Timer2, QStringLiteral("FieldsShow"), 100, &TestForm::Timer2_Timer);
    learner.join();
    // A QPointer turns null when its object is deleted, so this shows that Esc did not destroy the
    // form beneath its running step.
    ASSERT_FALSE(watched.isNull());
    EXPECT_FALSE(forms::programEnded()) << "the step finishes first";
    // An empty tag means that no further step is waiting; only the request to leave remains.
    EXPECT_TRUE(form->Timer2->tag().isEmpty());

    form->Timer4->setEnabled(true);
    EXPECT_TRUE(runUntil([] { return forms::isFormLoaded(QStringLiteral("Menu")); }, 5000)) << "the menu takes over";
    // A deleteLater() is carried out only when its DeferredDelete event is delivered, so these
    // events are sent explicitly before the form is expected to be gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "the test form is gone";
}

// Players that cannot be started leave their part unsaid: each is reported once, the level goes on
// and Esc still leaves for the menu.
TEST_F(DictationFlowTest, PlayersThatCannotStartAreReportedOnceAndTheLevelGoesOn)
{
    // The files go before load(), because the level number is already spoken while the form is
    // loading.
    for (const char *program : {"KLDNBRE.lge", "KLDCompRES.lge"})
        ASSERT_TRUE(QFile::remove(platform::programPath(QString::fromLatin1(program))));
    TestForm *form = load(1, 1, true);
    startUp(form);
    for (int n = 1; n <= 3; ++n) {
        presentSentence(form);
        ASSERT_EQ(form->SortOrder->text(), QString::number(n));
        EXPECT_TRUE(form->Word[0]->isEnabled());
        EXPECT_FALSE(state().Busy);
        // Two answers are given, so the second missing program is needed more than once though it
        // may be reported only once. The third sentence stays open for the Esc below.
        if (n < 3)
            answer(form, form->T5->text());
    }
    // The whole list is compared, so a repeated message fails as well as a missing one.
    EXPECT_EQ(systemMessages, (QStringList{QStringLiteral("Error # 53 File not found: KLDNBRE.lge"),
                                           QStringLiteral("Error # 53 File not found: KLDCompRES.lge")}));
    press(form->Word[0], Qt::Key_Escape);
    ASSERT_EQ(form->Timer4->interval(), 100);
    form->Timer4_Timer();
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
}

// The window manager's close leaves as Close and Esc do: for the menu, once the step is done.
TEST_F(DictationFlowTest, TheWindowManagersCloseLeavesForTheMenu)
{
    TestForm *form = load(1);
    startUp(form);
    presentSentence(form);
    test::closeFromWindowManager(form);
    // The close request does not take the form away at once. It sets the same 100 ms on Timer4 as
    // Esc does, and the handler then makes the change to the menu.
    ASSERT_EQ(form->Timer4->interval(), 100);
    form->Timer4_Timer();
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Test")));
}

} // namespace

namespace {

// Esc and Close during the spoken help: the help is heard to its end, the hint line says what follows,
// and the menu takes over; nothing else is spoken meanwhile.
TEST_F(DictationFlowTest, EscOrCloseDuringTheSpokenHelpLeaveOnceItHasEnded)
{
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Esc" : "Close");
        TestForm *form = load(1);
        startUp(form);
        presentSentence(form);
        ASSERT_FALSE(state().Busy);
        QPointer<TestForm> watched(form);
        const qsizetype before = traced().size();
        // The call for Help below returns only when the recordings are over, so the request to
        // leave has to come from a second thread. It waits until the trace shows $TESTINTRO_2,
        // which proves that the help is under way, and gives up after about five seconds.
        std::thread learner([this, form, byKey, before] {
            for (int i = 0; i < 500 && !tracedFrom(before).contains(QStringLiteral("$TESTINTRO_2")); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (byKey) {
                QApplication::postEvent(form->Word[0], new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                return;
            }
            QLabel *close = form->BtnRestart[1];
            const QPointF inside(close->width() / 2.0, close->height() / 2.0);
            // A click needs both the press and the release. The last button argument is the state
            // after the event: left held down on the press, none on the release.
            for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QApplication::postEvent(close, new QMouseEvent(type, inside, close->mapToGlobal(inside), Qt::LeftButton,
                                                               type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                : Qt::NoButton,
                                                               Qt::NoModifier));
        });
        form->BtnRestart_Click(2); // Help
        learner.join();
        // A key or click posted too late for the help's own waiting is handled here, before the
        // results are read.
        QApplication::processEvents();
        ASSERT_FALSE(watched.isNull());
        EXPECT_TRUE(tracedFrom(before).contains(QStringLiteral("$TESTINTRO_2")));
        // The end of the help must not overwrite the interval that the request to leave has set.
        EXPECT_EQ(form->Timer4->interval(), 100) << "the request to leave is kept";
        EXPECT_EQ(form->LabMain->text(), QStringLiteral("Back to the menu when this recording ends."));

        // Counted from the end of the help until the menu is loaded: a sentence started in between
        // would appear as an entry with "Sent_".
        const qsizetype afterHelp = starts().size();
        form->Timer4->setEnabled(true);
        EXPECT_TRUE(runUntil([] { return forms::isFormLoaded(QStringLiteral("Menu")); }, 5000)) << "the menu takes over";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watched.isNull());
        EXPECT_TRUE(startsFrom(afterHelp).filter(QStringLiteral("Sent_")).isEmpty()) << "no sentence begun";
        test::closeAllForms();
    }
}

} // namespace

namespace {

// While the translation is still spoken the boxes do not look ready (grey, taking no focus); once they
// do, a key typed into them is kept.
TEST_F(DictationFlowTest, ABoxLooksReadyOnlyWhenItTakesKeys)
{
    // For learner 2 the translation is spoken by KLDE, and it comes second, so its start in the
    // log marks the moment at which the boxes must still be closed.
    TestForm *form = beforeTheFirstSentenceIsSpoken(2);

    QLineEdit *first = form->word(1);
    bool looked = false;
    bool lookedReady = false;
    // Sets itself again every 10 ms until KLDE has started. It runs in the form's own thread, from
    // the events handled while the step waits, so it may look at the box directly. The function
    // refers to itself through this variable, which therefore has to outlive the step.
    std::function<void()> typeDuringTranslation = [&] {
        if (!starts().contains(QStringLiteral("KLDE|Sent_C1_1"))) {
            QTimer::singleShot(10, form, typeDuringTranslation);
            return;
        }
        looked = true;
        lookedReady = first->isEnabled() && !first->isReadOnly();
        QApplication::postEvent(first, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("B")));
    };
    QTimer::singleShot(10, form, typeDuringTranslation);
    tick(form, form->Timer2, QStringLiteral("FieldsShow"), 100, &TestForm::Timer2_Timer);
    QApplication::processEvents();
    // If the function never got as far as looking, lookedReady would still be false and the check
    // below would pass without having tested anything.
    ASSERT_TRUE(looked);
    EXPECT_TRUE(!lookedReady || first->text() == QStringLiteral("B")) << "a box that looked ready lost the key";
    EXPECT_FALSE(lookedReady) << "the boxes open once the translation has been heard";

    // Now the first box has the focus and takes what is typed.
    ASSERT_EQ(QApplication::focusWidget(), first);
    // Whatever the early key left behind is removed, so the text at the end comes from these
    // presses alone.
    first->clear();
    // Qt's key codes for letters are those of the capitals, so "u" is sent as the code of "U"
    // while the text of the event keeps the small letter.
    for (const QChar c : QStringLiteral("Buenos"))
        press(first, c.toUpper().unicode(), QString(c));
    EXPECT_EQ(first->text(), QStringLiteral("Buenos"));
}

} // namespace
