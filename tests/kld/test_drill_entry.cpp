// Answer entry and the answer check of the drill, driven by keys as a learner types them.
#include "drill_fixture.h"

#include "drill_rules.h"
#include "shared_state.h"

#include <QApplication>
#include <QCursor>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <gtest/gtest.h>

using namespace kld;
using test::DrillTest;

namespace {

QColor boxColour(const QLineEdit *box)
{
    return box->palette().color(QPalette::Base);
}

void commit(QWidget *box, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

} // namespace

// The marks and function keys of a learner of Spanish, in the first box of a sentence.
TEST_F(DrillTest, MarksAndFunctionKeysMakeTheSpanishLetters)
{
    S1 *drill = open(3);
    start(drill);
    QLineEdit *box = drill->Word[1];
    box->setFocus();
    const struct {
        const char *typed;
        int key;   // 0: the mark of the last character typed
        const char *result;
    } cases[] = {{"habla'", 0, "hablá"}, {"E'", 0, "É"},        {"n~", 0, "ñ"},
                 {"pingu*", 0, "pingü"}, {"", Qt::Key_F7, "¿"}, {"Hablas", Qt::Key_F7, "¿Hablas"},
                 {"x'", 0, "x'"},        {"", Qt::Key_F12, "¿"}};
    for (const auto &c : cases) {
        box->clear();
        const QString typed = QString::fromUtf8(c.typed);
        if (c.key) {
            typeText(box, typed);
            key(box, c.key);
        } else {
            typeText(box, typed.chopped(1));
            key(box, typed.back().unicode(), typed.right(1));
        }
        EXPECT_EQ(box->text(), QString::fromUtf8(c.result)) << c.typed;
        EXPECT_EQ(box->cursorPosition(), box->text().size()) << c.typed;
    }
    // F1 adds its letter at the end of the word, wherever the caret stands.
    box->setText(QStringLiteral("habla"));
    box->setCursorPosition(2);
    key(box, Qt::Key_F1);
    EXPECT_EQ(box->text(), QStringLiteral("hablaá"));
    // A mark composed by an input method is routed like the key.
    box->setText(QStringLiteral("esta"));
    commit(box, QStringLiteral("'"));
    EXPECT_EQ(box->text(), QStringLiteral("está"));
    // Alt alone with a letter is dropped; Shift and Alt together are not.
    box->clear();
    key(box, Qt::Key_A, QStringLiteral("a"), Qt::AltModifier);
    EXPECT_TRUE(box->text().isEmpty());
    key(box, Qt::Key_A, QStringLiteral("A"), Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral("A"));
}

TEST_F(DrillTest, ALearnerOfEnglishTypesTheApostropheAsItIs)
{
    S1 *drill = open(1);
    start(drill);
    QLineEdit *box = drill->Word[1];
    box->setFocus();
    typeText(box, QStringLiteral("don't"));
    EXPECT_EQ(box->text(), QStringLiteral("don't"));
    typeText(box, QStringLiteral("u*"));
    EXPECT_EQ(box->text(), QStringLiteral("don'tü"));
}

TEST_F(DrillTest, KeysAreDroppedWhileTheDrillSpeaks)
{
    S1 *drill = open(3);
    start(drill);
    QLineEdit *box = drill->Word[1];
    box->setFocus();
    state().DrillBusy = true;
    typeText(box, QStringLiteral("Yo"));
    commit(box, QStringLiteral("é"));
    EXPECT_TRUE(box->text().isEmpty());
    state().DrillBusy = false;
    commit(box, QStringLiteral("é"));
    EXPECT_EQ(box->text(), QStringLiteral("é"));
}

TEST_F(DrillTest, ArrowsAndBackspaceMoveBetweenBoxesAtTheirEdges)
{
    S1 *drill = open(1);
    start(drill);
    type(drill, {QStringLiteral("I"), QStringLiteral("speak")});
    ASSERT_EQ(QApplication::focusWidget(), drill->Word[3]);
    key(drill->Word[3], Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), drill->Word[2]);
    EXPECT_EQ(drill->Word[2]->text(), QStringLiteral("speak"));   // nothing deleted
    drill->Word[2]->end(false);
    key(drill->Word[2], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), drill->Word[3]);
    // Clicking into box 5 while 3 and 4 are empty puts the focus on box 3.
    drill->Word[5]->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), drill->Word[3]);
    EXPECT_EQ(state().ActiveWordIndex, 3);
}

// Person 3 of the Spanish sentences is "Él", typed with the accent key after the capital.
TEST_F(DrillTest, ThePronounElIsTypedAndAcceptedWithItsAccent)
{
    S1 *drill = open(3);
    start(drill);
    answerRight(drill);
    answerRight(drill);
    ASSERT_EQ(drill->T5->text(), QStringLiteral("Él habla español todos los días."));
    QLineEdit *first = drill->Word[1];
    first->setFocus();
    typeText(first, QStringLiteral("E'l"));
    EXPECT_EQ(first->text(), QStringLiteral("Él"));
    key(first, Qt::Key_Return, QStringLiteral("\r"));
    type(drill, drill::answerWords(drill->T5->text()).mid(1), 2);
    present(drill);
    EXPECT_EQ(drill->SortOrder->text(), QStringLiteral("4"));
}

TEST_F(DrillTest, AMissingCapitalIsSpokenAndSelected)
{
    S1 *drill = open(3);
    start(drill);
    clearSoundTrace();
    QLineEdit *first = drill->Word[1];
    first->setFocus();
    typeText(first, QStringLiteral("yo"));
    key(first, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$CAPITALIZE_S")});
    EXPECT_EQ(first->selectedText(), QStringLiteral("y"));
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(drill->PendingCapErr);
}

// The last word without its end mark: the prompt, the caret at the end, and the learner kept in
// the last box until the next Enter.
TEST_F(DrillTest, AMissingEndMarkHoldsTheLearnerInTheLastBox)
{
    S1 *drill = open(3);
    start(drill);
    // A question on the form, as a set of another tense may ask.
    drill->T5->setText(QStringLiteral("¿Hablas tú español?"));
    drill->FillAnswerLabels();
    drill->EnableWordFields(true);
    clearSoundTrace();
    type(drill, {QStringLiteral("¿Hablas"), QStringLiteral("tú"), QStringLiteral("español")});
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$PUNCTERROR_S")});
    QLineEdit *last = drill->Word[3];
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(last->cursorPosition(), 7);
    EXPECT_FALSE(last->hasSelectedText());
    drill->Word[1]->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), last);
    typeText(last, QStringLiteral("?"));
    key(last, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(drill->KeepFocusOnLastBox);
    EXPECT_EQ(drill->SortOrder->text(), QStringLiteral("2"));
}

// A wrong verb in the test phase: the expected words over green boxes, OK under the pointer; OK
// begins the set again in the practice phase.
TEST_F(DrillTest, AWrongAnswerIsShownCorrectedAndTheSetBeginsAgain)
{
    S1 *drill = open(1);
    start(drill);
    for (int i = 0; i < 5; ++i)
        answerRight(drill);
    ASSERT_EQ(drill->Phase->text(), QStringLiteral("2"));
    clearSoundTrace();
    QStringList words = drill::answerWords(drill->T5->text());
    words[1] = QStringLiteral("spoke");
    type(drill, words);
    EXPECT_EQ(soundTrace(), (QStringList{QStringLiteral("SHHH"), QStringLiteral("$INCORRECTAN"),
                                         QStringLiteral("$CLICKOKTOCONTINUE")}));
    EXPECT_EQ(drill->Phase->text(), QStringLiteral("1"));
    EXPECT_EQ(drill->Tag, QString::fromLatin1(S1::kErrorShown));
    EXPECT_EQ(drill->BtnRestart[0]->property("Tag").toString(), QStringLiteral("OK"));
    EXPECT_TRUE(drill->BtnRestart[0]->isEnabled());
    const QRect okButton(drill->BtnRestart[0]->mapToGlobal(QPoint(0, 0)), drill->BtnRestart[0]->size());
    EXPECT_TRUE(okButton.contains(QCursor::pos())) << QCursor::pos().x() << "," << QCursor::pos().y();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(drill->Z[i]->isVisible()) << i;
        EXPECT_EQ(boxColour(drill->Word[i]), i == 2 ? QColor(0, 255, 0) : QColor(255, 255, 255)) << i;
    }
    // Enter while the wrong answer is shown does nothing more.
    clearSoundTrace();
    key(drill->Word[5], Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(soundTrace().isEmpty());

    drill->BtnRestart_Click(0);
    EXPECT_EQ(soundTrace().value(0), QStringLiteral("$BEGINAGAIN"));
    EXPECT_TRUE(drill->Tag.isEmpty() || drill->Tag == QLatin1String("ESC"));
    EXPECT_TRUE(drill->BtnRestart[0]->property("Tag").toString().isEmpty());
    EXPECT_EQ(drill->Phase->text(), QStringLiteral("1"));
    EXPECT_EQ(drill->SortOrder->text(), QStringLiteral("1"));
    present(drill);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(drill->Word[i]->text().isEmpty()) << i;
        EXPECT_EQ(boxColour(drill->Word[i]), QColor(255, 255, 255)) << i;
    }
    EXPECT_EQ(drill->T5->text(), QStringLiteral("I speak Spanish every day."));
    EXPECT_TRUE(drill->Z[1]->isVisible());
}

TEST_F(DrillTest, TheFifthRightSentenceEarnsACompliment)
{
    S1 *drill = open(Learner{3, 1, 16, true});
    start(drill);
    for (int i = 0; i < 4; ++i)
        answerRight(drill);
    starts.clear();
    answerRight(drill);
    ASSERT_FALSE(starts.isEmpty());
    EXPECT_EQ(starts.first().program, QStringLiteral("KLDCompRES.lge"));
    EXPECT_EQ(starts.first().arguments, QStringList{QStringLiteral("3,5")});
    EXPECT_EQ(starts.first().style, platform::WindowStyle::NormalFocus);
}

TEST_F(DrillTest, TwoWordsInABoxAreRefusedForTheSpanishInterface)
{
    S1 *drill = open(3);
    start(drill);
    answerBoxes({2});
    QLineEdit *first = drill->Word[1];
    first->setFocus();
    typeText(first, QStringLiteral("Yo hablo"));
    key(first, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("Solo se permite una palabra en cada casilla.")});
    EXPECT_EQ(drill->SortOrder->text(), QStringLiteral("1"));
}
