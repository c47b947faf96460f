// The dictation test's answer check on the form: what leaving a box or pressing Enter in it does,
// a wrong sentence and the Next button; and the speech of the sentence by learner code.
#include "dictation_fixture.h"

#include "platform/captions.h"
#include "shared/forms/pointer.h"

#include <QLabel>

using namespace kld;
using namespace kld::conversation;
using test::inOrder;
using test::TestForm;

namespace {

const QString kWhereDoYouLive = QStringLiteral("¿Dónde vives?");

// ready() puts its own sentence into T5 in place of the level's, so the caret and selection
// positions expected below follow from a known text of two words.
class DictationAnswerTest : public test::DictationTest {
protected:
    // The form at sentence `sentence` of a phase, with this sentence to type and its boxes enabled.
    TestForm *ready(long learnerCode, int phase, const QString &sentence, int sentenceNumber = 1)
    {
        TestForm *form = load(learnerCode);
        startUp(form);
        form->Phase->setText(QString::number(phase));
        form->SortOrder->setText(QString::number(sentenceNumber));
        form->T5->setText(sentence);
        // The words come from T5, so the sentence has to be there before this call; the boxes are
        // opened last.
        form->ParseWords();
        form->EnableWordBoxes(true);
        return form;
    }

    // Base is the background a line edit draws its text on; a wrong word is told from a right one
    // by this colour.
    static QColor boxColour(const QLineEdit *box) { return box->palette().color(QPalette::Base); }
};

TEST_F(DictationAnswerTest, TheBoxesOfAQuestionAreCheckedForItsMarksAndItsCapital)
{
    // Positions count characters, not bytes, because the text is turned into a QString: in
    // "¿dónde" the mark is at 0 and the "d" at 1, so a selection from 1 with the caret at 2 covers
    // the "d" alone. In "vives!" the mark is at 5 and the caret ends at 6. A caret of -1 means the
    // position is not compared.
    const struct {
        int box;
        const char *typed;
        const char *prompt;      // traced, "" for none
        bool keepsFocus;
        int selectionStart;      // -1: the caret only
        int caret;
    } cases[] = {
        {1, "Dónde", "$PUNCTERROR", true, -1, 0},     // the opening mark is missing
        {1, "¿dónde", "$CAPITALIZE", true, 1, 2},    // the "d" selected
        {1, "D¿ónde", "$PUNCTERROR", true, 1, 2},    // a mark as the second character, selected
        {1, "¿Dónde", "", false, -1, -1},            // passes: on to box 2
        {2, "vives", "$PUNCTERROR", true, -1, 5},     // the end mark is missing: the caret at the end
        {2, "vives!", "$PUNCTERROR", true, 5, 6},     // same length, wrong mark: the mark selected
    };
    for (const auto &c : cases) {
        TestForm *form = ready(2, 1, kWhereDoYouLive);
        QLineEdit *box = form->word(c.box);
        box->setFocus();
        box->setText(QString::fromUtf8(c.typed));
        // Taken after the focus and the text are set, so that only what Enter causes is counted.
        const qsizetype before = traced().size();
        press(box, Qt::Key_Return, QStringLiteral("\r"));
        const QString prompt = QString::fromUtf8(c.prompt);
        // In the passing row both sides are false, as no empty name is traced. That the box was
        // accepted shows in the next check: the focus has left it.
        EXPECT_EQ(tracedFrom(before).contains(prompt), !prompt.isEmpty()) << c.typed;
        EXPECT_EQ(form->focusWidget() == box, c.keepsFocus) << c.typed;
        // QLineEdit gives -1 when nothing is selected, so one column covers both the bare caret
        // and a selection.
        EXPECT_EQ(box->selectionStart(), c.selectionStart) << c.typed;
        if (c.caret >= 0) {
            EXPECT_EQ(box->cursorPosition(), c.caret) << c.typed;
        }
        test::closeAllForms();
    }
}

// Enter on a last box without its end mark sets EndMarkWrong. While it is set, a move to another
// box is undone and the prompt comes again; Backspace or Left clears it, and the loop tries each
// on a new form.
TEST_F(DictationAnswerTest, AWrongEndMarkHoldsTheLearnerInTheLastBoxUntilItIsMended)
{
    for (int key : {Qt::Key_Backspace, Qt::Key_Left}) {
        TestForm *form = ready(2, 1, kWhereDoYouLive);
        form->word(1)->setFocus();
        form->word(1)->setText(QStringLiteral("¿Dónde"));
        form->word(2)->setFocus();
        form->word(2)->setText(QStringLiteral("vives"));
        press(form->word(2), Qt::Key_Return, QStringLiteral("\r"));
        ASSERT_TRUE(form->EndMarkWrong);

        // Enter has already traced the prompt once; counting from here proves that the click
        // causes it a second time.
        const qsizetype before = traced().size();
        form->word(1)->setFocus(Qt::MouseFocusReason); // a click on the first box
        // The focus is read after pending events have run, so a return that is queued rather than
        // made at once is seen as well.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), form->word(2)) << "the focus comes back";
        EXPECT_TRUE(tracedFrom(before).contains(QStringLiteral("$PUNCTERROR")));

        // The flag is checked before the text is replaced: the key clears it, not the corrected
        // word. What Backspace does to "vives" does not matter, since setText() then sets the
        // whole word.
        press(form->word(2), key);
        EXPECT_FALSE(form->EndMarkWrong) << key;
        form->word(2)->setText(QStringLiteral("vives?"));
        press(form->word(2), Qt::Key_Return, QStringLiteral("\r"));
        // The sentence number going from 1 to 2 is the sign that the answer was accepted.
        EXPECT_EQ(form->SortOrder->text(), QStringLiteral("2")) << "the mended sentence is right";
        test::closeAllForms();
    }
}

// Box 2 is the last box of this two-word sentence. With a single character in it, Enter shows a
// hint in place of the check, so even the empty first box brings no prompt.
TEST_F(DictationAnswerTest, OneCharacterInTheLastBoxAsksForAFunctionKeyInTheLearnersLanguage)
{
    const struct {
        long code;
        const char *hint;
    } cases[] = {{2, "Select Function Key (F1 to F8) and press it."},
                 {3, "Selecciona una tecla de función (F1 a F8) y oprímela."}};
    for (const auto &c : cases) {
        TestForm *form = ready(c.code, 1, kWhereDoYouLive);
        form->word(2)->setFocus();
        form->word(2)->setText(QStringLiteral("v"));
        const qsizetype before = traced().size();
        press(form->word(2), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form->LabMain->text(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(form->LabMain->isVisible());
        EXPECT_TRUE(tracedFrom(before).isEmpty()) << "nothing is checked";
        test::closeAllForms();
    }
}

// Here the box is left by a focus change, not by Enter. Unlike a wrong end mark, the extra word is
// only announced: the focus stays where the learner put it.
TEST_F(DictationAnswerTest, TwoWordsInABoxAreToldButTheFocusMayLeave)
{
    TestForm *form = ready(2, 1, kWhereDoYouLive);
    form->word(1)->setFocus();
    form->word(1)->setText(QStringLiteral("¿Dónde vives?"));
    const qsizetype before = traced().size();
    form->word(2)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(tracedFrom(before).contains(QStringLiteral("$1WORDONLY")));
    EXPECT_EQ(QApplication::focusWidget(), form->word(2));
}

// Sentence 1 and sentence 2 differ only in what Next says: there is a "begin again" prompt only
// when the learner had got past the first sentence. Both return to phase 1, sentence 1.
TEST_F(DictationAnswerTest, AWrongSentenceInPhaseTwoShowsTheWordsAndNextStartsTheLevelAgain)
{
    for (int sentence : {1, 2}) {
        TestForm *form = ready(2, 2, kWhereDoYouLive, sentence);
        // The words must be hidden at first, or finding them visible later would not prove that
        // the mistake reveals them.
        EXPECT_FALSE(form->Z[0]->isVisible());
        form->word(1)->setFocus();
        form->word(1)->setText(QStringLiteral("¿Dónde"));
        press(form->word(1), Qt::Key_Return, QStringLiteral("\r"));
        // "vive?" has the right end mark, so the answer gets past the punctuation check and fails
        // on the word itself.
        form->word(2)->setText(QStringLiteral("vive?"));
        const qsizetype before = traced().size();
        press(form->word(2), Qt::Key_Return, QStringLiteral("\r"));

        EXPECT_TRUE(inOrder(tracedFrom(before), {QStringLiteral("SHHH"), QStringLiteral("$INCORRECTAN"),
                                                 QStringLiteral("$CLICKNEXT")}))
            << tracedFrom(before).join(u' ').toStdString();
        EXPECT_TRUE(form->Z[0]->isVisible() && form->Z[1]->isVisible()) << "the words are revealed";
        EXPECT_EQ(form->Z[1]->text(), QStringLiteral("vives?"));
        EXPECT_EQ(boxColour(form->word(1)), QColor(Qt::white));
        // Only the box with the wrong word turns green; the right one stays white. Both are
        // locked, so the answer cannot be changed before Next.
        EXPECT_EQ(boxColour(form->word(2)), QColor(0x00, 0xFF, 0x00));
        EXPECT_TRUE(form->word(1)->isReadOnly() && form->word(2)->isReadOnly());
        // The mistake is kept in two places, the form's Tag and the tag of the Next button. Next
        // has to empty the form's Tag again, which is checked further down.
        EXPECT_EQ(form->Tag, QStringLiteral("Error Has Occurred"));
        EXPECT_EQ(tag(form->BtnRestart[0]), QStringLiteral("Error"));
        EXPECT_TRUE(form->BtnRestart[0]->isEnabled());
        // The factors 0.5 and 0.5 give the middle of the button.
        EXPECT_EQ(state().LastPoint, forms::screenPoint(form, QStringLiteral("BtnRestart(0)"), 0.5, 0.5))
            << "the pointer on Next";

        // Enter again checks again and changes nothing further.
        const qsizetype afterWrong = traced().size();
        press(form->word(2), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(tracedFrom(afterWrong).contains(QStringLiteral("SHHH")));

        const qsizetype beforeNext = traced().size();
        const qsizetype startsBefore = starts().size();
        form->BtnRestart_Click(0);
        EXPECT_EQ(tracedFrom(beforeNext).contains(QStringLiteral("$BEGINAGAIN")), sentence > 1) << sentence;
        EXPECT_FALSE(tracedFrom(beforeNext).contains(QStringLiteral("$LEVEL"))) << "no level number";
        EXPECT_TRUE(startsFrom(startsBefore).isEmpty());
        EXPECT_EQ(form->Phase->text(), QStringLiteral("1"));
        EXPECT_EQ(form->SortOrder->text(), QStringLiteral("1"));
        EXPECT_TRUE(form->Tag.isEmpty());
        // Presenting the level's own first sentence replaces the one ready() put in, and must also
        // undo the colour and the lock left by the mistake.
        presentSentence(form);
        EXPECT_EQ(form->T5->text(), test::kLevelOneSpanish.at(0));
        EXPECT_EQ(boxColour(form->word(2)), QColor(Qt::white));
        EXPECT_FALSE(form->word(2)->isReadOnly());
        test::closeAllForms();
    }
}

TEST_F(DictationAnswerTest, SpeechInTwoLanguagesOneAfterTheOtherThenTheNote)
{
    // Each speaker shows its caption and stays for 300 ms. Two in a row give the 600 ms expected
    // below, which also means that SpeakPhrase() returns only after the second has ended.
    setStub(QStringLiteral("KLDE"), "CAPTION", "KLDSpeaker");
    setStub(QStringLiteral("KLDE"), "HOLD", "300");
    setStub(QStringLiteral("KLDS"), "CAPTION", "KLDSpeaker");
    setStub(QStringLiteral("KLDS"), "HOLD", "300");
    TestForm *form = load(4);
    form->Phase->setText(QStringLiteral("1"));
    form->SortOrder->setText(QStringLiteral("1"));
    form->PopulateCurrentRecord_Test();
    installStub(QStringLiteral("KLDRES")); // from here on its requests are logged with the players'
    traceIntoStarts(); // and the pauses with them
    const qsizetype before = starts().size();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(form->SpeakPhrase(QStringLiteral("None")));
    EXPECT_GE(clock.elapsed(), 600) << "the second sentence waits for the first";
    const QStringList expected{QStringLiteral("KLDE|Sent_C1_1"), QStringLiteral("$150MS"),
                               QStringLiteral("KLDRES|$Translation_S"), QStringLiteral("$10MS"),
                               QStringLiteral("$150MS"), QStringLiteral("KLDS|Sent_C1_1_S")};
    // Only the first six entries are compared; what is logged after them is left open.
    EXPECT_EQ(startsFrom(before).mid(0, expected.size()), expected);
    // Then the note of the Spanish side, with its arrow.
    EXPECT_FALSE(form->LabIdiom->isHidden());
    EXPECT_EQ(form->LabIdiom->text(), QStringLiteral("Buena mañana."));
    EXPECT_FALSE(form->Arrow->isHidden());
    EXPECT_EQ(form->LabMain->text(), QStringLiteral("Escribe la oración en inglés."));
}

// With "None" in phase 1, learner 2 hears KLDS and then KLDE; in phase 2 only KLDE remains. A
// named language also starts a single player. The lists are compared whole, so an extra player or
// a changed order fails.
TEST_F(DictationAnswerTest, WhatEachLearnerHearsOfTheSentence)
{
    const struct {
        long code;
        int phase;
        const char *language;
        QStringList players;
    } cases[] = {
        {2, 2, "None", {QStringLiteral("KLDE|Sent_C1_1")}},
        {2, 1, "None", {QStringLiteral("KLDS|Sent_C1_1_S"), QStringLiteral("KLDE|Sent_C1_1")}},
        {4, 2, "None", {QStringLiteral("KLDS|Sent_C1_1_S")}},
        {1, 1, "None", {QStringLiteral("KLDE|Sent_C1_1")}},
        {3, 1, "Inglés", {QStringLiteral("KLDS|Sent_C1_1_S")}},
        {4, 1, "Español", {QStringLiteral("KLDS|Sent_C1_1_S")}},
        {2, 1, "English", {QStringLiteral("KLDE|Sent_C1_1")}},
    };
    for (const auto &c : cases) {
        TestForm *form = load(c.code);
        form->Phase->setText(QString::number(c.phase));
        form->SortOrder->setText(QStringLiteral("1"));
        form->PopulateCurrentRecord_Test();
        const qsizetype before = starts().size();
        form->SpeakPhrase(QString::fromUtf8(c.language));
        QStringList players;
        // Resource requests can be logged among the players; dropping them leaves just who speaks
        // and in what order.
        for (const QString &start : startsFrom(before)) {
            if (!start.startsWith(QLatin1String("KLDRES")))
                players << start;
        }
        EXPECT_EQ(players, c.players) << c.code << " " << c.phase << " " << c.language;
        test::closeAllForms();
    }
}

TEST_F(DictationAnswerTest, AClickOnTheTranslationSpeaksLikeItsLanguageName)
{
    TestForm *form = load(4);
    form->Phase->setText(QStringLiteral("1"));
    form->PopulateCurrentRecord_Test();
    qsizetype before = starts().size();
    form->Infinitive_Click(1);
    const QStringList byName = startsFrom(before);
    before = starts().size();
    form->T1_Click();
    EXPECT_EQ(startsFrom(before), byName);
    // Two empty lists would be equal too, so the player is named as well. value(0) gives an empty
    // string if nothing was started, which fails the check without reading past the list.
    EXPECT_EQ(byName.value(0), QStringLiteral("KLDS|Sent_C1_1_S"));
}

TEST_F(DictationAnswerTest, TheInstructionNamesTheStudiedLanguage)
{
    TestForm *form = load(1);
    const char *instructions[] = {"Write the sentence in English.", "Write the sentence in Spanish.",
                                  "Escribe la oración en español.", "Escribe la oración en inglés."};
    // The form stays loaded while the code in the shared state changes, so the instruction has to
    // be chosen afresh at each call. Codes 1 and 4 write English, 2 and 3 Spanish; code 4 reads
    // entry 3 of the array.
    for (long code = 1; code <= 4; ++code) {
        state().LearningLanguage = code;
        form->ShowTestInstruction();
        EXPECT_EQ(form->LabMain->text(), QString::fromUtf8(instructions[code - 1])) << code;
    }
}

} // namespace
