// The practice form: what the learner hears for a sentence and in which order, Previous and Next
// through the levels, the last item, row and word clicks, and the data file left as it was.
// KLDRES, the speech and number players are stand-ins that log their starts (KLDRES answers text
// and picture requests from its real bundle), so one log tells the whole order.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "form_ops.h"
#include "practice_form.h"
#include "requests.h"

#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/controls.h"
#include "shared/forms/pointer.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace kld::conversation {
namespace {

// The starts without the pauses between what the learner hears.
QStringList withoutPauses(const QStringList &starts)
{
    QStringList heard;
    for (const QString &start : starts) {
        if (!platform::pauseLength(start))
            heard << start;
    }
    return heard;
}

// Waits (bounded) until a started program has logged its start.
bool logged(const std::function<QStringList()> &starts, const QString &line)
{
    QElapsedTimer clock;
    clock.start();
    while (!starts().contains(line)) {
        if (clock.elapsed() > 5000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

class PracticeTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        for (const char *program : {"KLDRES", "KLDE", "KLDS", "KLDNBRE", "KLDNBRS", "KLD"})
            installStub(QString::fromLatin1(program));
        setStub(QStringLiteral("KLDRES"), "BUNDLE", KLDRES_BUNDLE);
        traceIntoStarts(); // the pauses among the starts
    }

    void addPracticeLearner(long code, int level = 1, int repetitions = 2)
    {
        addLearner(code);
        setLearnerColumn(QStringLiteral("ConvStartLevel"), level);
        setLearnerColumn(QStringLiteral("ConvLastLevelFinished"), level - 1);
        setLearnerColumn(QStringLiteral("AutoRepetitions"), repetitions);
    }

    // Loads the form (its loading speaks "$LetsPractice" and the level) and runs its steps until
    // the first sentence is done.
    Practice *open()
    {
        form = forms::loadForm<Practice>(QStringLiteral("Practice"));
        EXPECT_TRUE(driveUntil([this] { return nextOffered(); }));
        return form;
    }

    // Runs the form's armed timer steps, the one due first each time (the ticks driven), until
    // done() holds; false when no step is armed any more, or the form has gone, before that.
    template <typename Done>
    bool driveUntil(Done done)
    {
        for (int i = 0; i < 200; ++i) {
            QApplication::processEvents();
            if (done())
                return true;
            if (!form)
                return false;
            platform::FormTimer *next = nullptr;
            for (platform::FormTimer *timer : {form->Timer1, form->Timer2, form->Timer3}) {
                if (timer->isRunning() && (!next || timer->remainingTime() < next->remainingTime()))
                    next = timer;
            }
            if (!next)
                return done();
            if (next == form->Timer1)
                form->Timer1_Timer();
            else if (next == form->Timer2)
                form->Timer2_Timer();
            else
                form->Timer3_Timer();
        }
        return done();
    }

    bool nextOffered() const { return form && tag(form->BtnRestart[2]) == QLatin1String("BtnNext"); }

    // Clicks a button and runs the steps until Next is offered again; the starts meanwhile.
    QStringList clickThrough(int index)
    {
        const qsizetype before = starts().size();
        form->BtnRestart_Click(index);
        EXPECT_TRUE(driveUntil([this] { return nextOffered(); })) << "button " << index;
        return starts().mid(before);
    }

    QString shown() const
    {
        return form->Level1->text() + QLatin1Char('.') + form->SortOrder->text() + QLatin1Char(' ') + form->T5->text();
    }

    QPointF pointerOn(int button) const
    {
        return *forms::screenPoint(form, forms::arrayName(QStringLiteral("BtnRestart"), button), 0.5, 0.5);
    }

    QPointer<Practice> form;
};

// Everything from "$LetsPractice" on: the level, the first sentence with its translation, the
// two word runs and the cue to go on, with the pauses between.
TEST_F(PracticeTest, ACodeTwoLearnerHearsLevelOneSentenceOneInOrder)
{
    addPracticeLearner(2);
    open();
    const QStringList all = starts();
    const QStringList heard = all.mid(all.indexOf(QStringLiteral("KLDRES|$LetsPractice")));
    const QString words = QStringLiteral("KLDS|Word_Buenos días");
    EXPECT_EQ(heard, (QStringList{
                         "KLDRES|$LetsPractice", "$10MS", "$150MS",
                         "$5MS", // the Listen picture
                         "KLDRES|Txt_C1",
                         "KLDRES|$Level", "$10MS", "$2MS", "$10MS", "KLDNBRE|1",
                         "KLDRES|$FirstSent", "$10MS", "$150MS",
                         "KLDS|Sent_C1_1_S", "$150MS",
                         "KLDRES|$Translation", "$10MS", "$150MS",
                         "KLDE|Sent_C1_1",
                         "KLDRES|$Repeat", "$10MS", "$150MS", words, "$150MS",
                         "KLDRES|$Repeat", "$10MS", "$150MS", words,
                         "$150MS", "$150MS",
                         "$5MS", // the Next picture
                         "KLDRES|$ClickNext", "$10MS"}));
    EXPECT_EQ(form->T5->text(), QStringLiteral("Buenos días."));
    EXPECT_EQ(form->T1->text(), QStringLiteral("Good morning."));
    EXPECT_TRUE(form->T1->isVisibleTo(form));
    EXPECT_EQ(form->repeatText(), QStringLiteral("Buenos días"));
    EXPECT_EQ(state().LastPoint, pointerOn(2));
    EXPECT_TRUE(form->BtnRestart[0]->isHidden()); // nothing before sentence 1 of level 1
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Menu")));
}

// Code 3 hears a pause after "$FirstSent_S" too; code 4 hears the English sentence, then the
// Spanish one, and sees its note (13 characters) with the arrow after a pause.
TEST_F(PracticeTest, TheSpanishInterfaceHearsThePauseAfterFirstSentAndCodeFourSeesTheNote)
{
    addPracticeLearner(3, 1, 0);
    open();
    QStringList all = starts();
    qsizetype first = all.indexOf(QStringLiteral("KLDRES|$FirstSent_S"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(all.mid(first, 4), (QStringList{"KLDRES|$FirstSent_S", "$10MS", "$150MS", "KLDS|Sent_C1_1_S"}));
    EXPECT_FALSE(all.contains(QStringLiteral("KLDRES|$Repeat_S"))); // AutoRepetitions 0
    EXPECT_TRUE(form->T1->isHidden());
    test::closeAllForms();

    state() = ConversationState();
    setLearnerColumn(QStringLiteral("LearningLanguage"), 4);
    const qsizetype before = starts().size();
    open();
    all = starts().mid(before);
    first = all.indexOf(QStringLiteral("KLDE|Sent_C1_1"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(all.mid(first, 8), (QStringList{"KLDE|Sent_C1_1", "$150MS", "KLDRES|$Translation_S",
                                              "$10MS", "$150MS", "KLDS|Sent_C1_1_S",
                                              "$5MS", "$150MS"})); // the arrow, the pause
    EXPECT_EQ(form->LabIdiom->text(), QStringLiteral("Buena mañana."));
    EXPECT_TRUE(form->Arrow->isVisibleTo(form));
}

TEST_F(PracticeTest, PreviousAndNextStepThroughSentencesAndLevels)
{
    addPracticeLearner(1, 4);
    const QVariantList rowBefore = learnerRow();
    open();
    EXPECT_EQ(shown(), QStringLiteral("4.1 I have two brothers."));
    EXPECT_TRUE(form->BtnRestart[0]->isVisibleTo(form)); // level 4: there is a level before

    QStringList heard = clickThrough(2);
    EXPECT_EQ(shown(), QStringLiteral("4.2 My sister lives in the city."));
    EXPECT_FALSE(heard.contains(QStringLiteral("KLDRES|$Level")));
    EXPECT_FALSE(heard.contains(QStringLiteral("KLDRES|$ClickNext"))); // only after sentence 1

    // Back to sentence 1: neither the level nor "$FirstSent", but "$ClickNext" again.
    heard = clickThrough(0);
    EXPECT_EQ(shown(), QStringLiteral("4.1 I have two brothers."));
    EXPECT_FALSE(heard.contains(QStringLiteral("KLDRES|$Level")));
    EXPECT_FALSE(heard.contains(QStringLiteral("KLDRES|$FirstSent")));
    EXPECT_TRUE(heard.contains(QStringLiteral("KLDRES|$ClickNext")));

    // Back from sentence 1 of level 4: level 3 from its sentence 1, announced.
    heard = clickThrough(0);
    EXPECT_EQ(form->Level1->text(), QStringLiteral("3"));
    EXPECT_EQ(form->SortOrder->text(), QStringLiteral("1"));
    EXPECT_TRUE(heard.contains(QStringLiteral("KLDNBRE|3")));
    EXPECT_TRUE(heard.contains(QStringLiteral("KLDRES|$FirstSent")));

    // Sentence 5 of level 19: Next announces level 20 and shows its sentence 1.
    form->Level1->setText(QStringLiteral("19"));
    form->SortOrder->setText(QStringLiteral("5"));
    heard = clickThrough(2);
    EXPECT_TRUE(heard.contains(QStringLiteral("KLDNBRE|20")));
    EXPECT_EQ(form->Level1->text(), QStringLiteral("20"));
    EXPECT_EQ(form->SortOrder->text(), QStringLiteral("1"));

    EXPECT_EQ(learnerRow(), rowBefore); // practice writes nothing
}

TEST_F(PracticeTest, PreviousDoesNothingOnTheFirstSentenceOfTheCourse)
{
    addPracticeLearner(1);
    open();
    EXPECT_TRUE(form->BtnRestart[0]->isHidden());
    const qsizetype before = starts().size();
    form->BtnRestart[0]->show(); // even when reached, it has nowhere to go
    form->BtnRestart_Click(0);
    EXPECT_FALSE(form->Timer2->isRunning());
    EXPECT_EQ(shown(), QStringLiteral("1.1 Good morning."));
    EXPECT_EQ(starts().size(), before);
}

TEST_F(PracticeTest, TheLastItemOfTheCourseEndsInTheMenu)
{
    addPracticeLearner(1, 20);
    setStub(QStringLiteral("KLD"), "HOLD", "0");
    open();
    form->SortOrder->setText(QStringLiteral("5"));
    const qsizetype before = starts().size();
    form->BtnRestart_Click(2);
    const QStringList heard = starts().mid(before);
    EXPECT_EQ(withoutPauses(heard), (QStringList{"KLDRES|Pic_ThumbUp_Small", "KLDRES|$LastItem", "KLDRES|$ClickNext"}));
    EXPECT_EQ(tag(form->BtnRestart[2]), QStringLiteral("AllDone"));
    EXPECT_TRUE(form->IconImage->isVisibleTo(form));
    EXPECT_FALSE(form->IconImage->pixmap().isNull());
    EXPECT_TRUE(form->BtnRestart[0]->isHidden());
    EXPECT_TRUE(form->BtnRestart[3]->isHidden());

    // The next Next hands back to the menu.
    form->BtnRestart_Click(2);
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Practice")));
}

// Heard again after a row click, the last sentence of the course leaves Next doing nothing until
// Help has played.
TEST_F(PracticeTest, AfterARowClickOnTheLastSentenceOnlyHelpOffersNextAgain)
{
    addPracticeLearner(1, 20, 1);
    open();
    form->SortOrder->setText(QStringLiteral("5"));
    form->T5_Click();
    ASSERT_TRUE(driveUntil([this] { return tag(form->BtnRestart[2]) == QLatin1String("LastItem"); }));
    EXPECT_FALSE(form->T5->isEnabled());
    form->BtnRestart_Click(2);
    EXPECT_EQ(tag(form->BtnRestart[2]), QStringLiteral("LastItem"));
    EXPECT_FALSE(form->Timer2->isRunning() || form->Timer3->isRunning());

    const qsizetype before = starts().size();
    form->BtnRestart_Click(3);
    ASSERT_TRUE(driveUntil([this] { return !form->Timer3->isRunning() && nextOffered(); }));
    EXPECT_TRUE(starts().mid(before).contains(QStringLiteral("KLDRES|$PracticeIntro")));
    // Next now ends the course's practice with the last item.
    form->BtnRestart_Click(2);
    EXPECT_EQ(tag(form->BtnRestart[2]), QStringLiteral("AllDone"));
}

// A row click says that row's sentence alone, then the words four times (two runs from the row
// click's step, two from the step that offers Next again).
TEST_F(PracticeTest, ARowClickSaysThatRowAloneThenFourWordRuns)
{
    addPracticeLearner(4);
    open();
    const qsizetype before = starts().size();
    form->T1_Click(); // the lower row: Spanish for code 4
    ASSERT_TRUE(driveUntil([this] { return !form->Timer3->isRunning() && nextOffered(); }));
    const QStringList heard = starts().mid(before);
    const QStringList spoken = heard.filter(QRegularExpression(QStringLiteral("^KLD[ES]\\|")));
    const QString words = QStringLiteral("KLDE|Word_Good morning");
    EXPECT_EQ(spoken, (QStringList{"KLDS|Sent_C1_1_S", words, words, words, words}));
    EXPECT_FALSE(heard.contains(QStringLiteral("KLDRES|$Translation_S")));
}

TEST_F(PracticeTest, AWordClickIsSaidWithoutWaitingAndAClickWhileBusyOnlyMovesThePointer)
{
    setStub(QStringLiteral("KLDS"), "HOLD", "0");
    addPracticeLearner(3, 5, 0);
    open();
    ASSERT_EQ(form->Z[0]->text(), QStringLiteral("¿Dónde"));
    setStub(QStringLiteral("KLDS"), "HOLD", "-1"); // a word player that never ends is not waited for
    QElapsedTimer clock;
    clock.start();
    form->Z_Click(1);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(logged([this] { return starts(); }, QStringLiteral("KLDS|Sing_Dónde")));
    setStub(QStringLiteral("KLDS"), "HOLD", "0");

    state().Busy = true;
    state().LastPoint = {};
    const qsizetype before = starts().size();
    form->BtnRestart_Click(2);
    EXPECT_EQ(state().LastPoint, pointerOn(1));
    EXPECT_EQ(shown(), QStringLiteral("5.1 ¿Dónde está el baño?"));
    EXPECT_EQ(starts().size(), before);
}

// A sentence whose text is missing: the box says so, no word run, and Next is offered all the same.
TEST_F(PracticeTest, AnEmptySentenceSkipsTheWordsAndStillOffersNext)
{
    addPracticeLearner(1);
    open();
    form->T5->clear();
    const qsizetype before = starts().size();
    form->T5_Click();
    ASSERT_TRUE(driveUntil([this] { return !form->Timer3->isRunning() && nextOffered(); }));
    ASSERT_EQ(shownBoxes().size(), 1);
    EXPECT_TRUE(shownBoxes().constFirst().startsWith(QStringLiteral("Parse Word Error 5 ")));
    EXPECT_TRUE(starts().mid(before).filter(QStringLiteral("Word_")).isEmpty());
    EXPECT_EQ(form->repeatText(), QString());
}

// Nobody logged on: the frame's end without a learner, in place of a wait that never ends.
TEST_F(PracticeTest, WithoutALearnerItHandsBackToTheMainProgram)
{
    addPracticeLearner(1);
    setHandOver(QVariant(), QVariant(0));
    forms::loadForm<Practice>(QStringLiteral("Practice"));
    EXPECT_EQ(shownBoxes().size(), 1);
    EXPECT_TRUE(starts().contains(QStringLiteral("KLD|Show Switchboard")));
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(starts().contains(QStringLiteral("KLDRES|$LetsPractice")));
}

TEST_F(PracticeTest, EscAndEnterFromTheKeyboard)
{
    addPracticeLearner(1);
    open();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->T5, &enter);
    ASSERT_TRUE(driveUntil([this] { return nextOffered(); }));
    EXPECT_EQ(form->SortOrder->text(), QStringLiteral("2"));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form->T5, &escape);
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Practice")));
}

// Players that cannot be started are reported once each; the sentences are still offered, and Esc
// still leaves for the menu.
TEST_F(PracticeTest, PlayersThatCannotStartAreReportedOnceAndThePracticeGoesOn)
{
    addPracticeLearner(2);
    for (const char *program : {"KLDNBRE.lge", "KLDS.lge"})
        ASSERT_TRUE(QFile::remove(platform::programPath(QString::fromLatin1(program))));
    open();
    ASSERT_TRUE(nextOffered());
    EXPECT_EQ(shown(), QStringLiteral("1.1 Buenos días."));
    clickThrough(2);
    EXPECT_EQ(shown(), QStringLiteral("1.2 ¿Cómo estás?"));
    EXPECT_EQ(systemMessages, (QStringList{QStringLiteral("Error # 53 File not found: KLDNBRE.lge"),
                                           QStringLiteral("Error # 53 File not found: KLDS.lge")}));
    EXPECT_FALSE(state().Busy);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form->T5, &escape);
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Practice")));
}

// The window manager's close leaves for the menu, as Esc does.
TEST_F(PracticeTest, TheWindowManagersCloseLeavesForTheMenu)
{
    addPracticeLearner(1);
    open();
    test::closeFromWindowManager(form);
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Menu")));
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Practice")));
}

} // namespace
} // namespace kld::conversation
