// The dictation test's keys, sent to the word boxes as the learner's keyboard sends them.
#include "dictation_fixture.h"

#include <QInputMethodEvent>

using namespace kld;
using namespace kld::conversation;
using test::TestForm;

namespace {

const QString kThreeWords = QStringLiteral("Yo vivo cerca.");

class DictationKeysTest : public test::DictationTest {
protected:
    TestForm *ready(long learnerCode)
    {
        TestForm *form = load(learnerCode);
        startUp(form);
        form->T5->setText(kThreeWords);
        form->ParseWords();
        form->EnableWordBoxes(true);
        return form;
    }

    // Puts the text into the box and the focus there, the caret at the end.
    static QLineEdit *inBox(TestForm *form, int index, const QString &text)
    {
        QLineEdit *box = form->word(index);
        box->setFocus();
        box->setText(text);
        box->end(false);
        form->CurrentBox = index;
        return box;
    }

    static void type(QWidget *target, const QString &text)
    {
        for (const QChar c : text)
            press(target, c.isLetter() ? Qt::Key_A : Qt::Key_unknown, QString(c));
    }

    static void commit(QWidget *target, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(DictationKeysTest, FunctionKeysPutTheSpanishLettersAndMarksIntoTheBox)
{
    const struct {
        int box;
        const char *before;
        QList<int> keys;
        const char *after;
    } cases[] = {
        {2, "viv", {Qt::Key_F1}, "vivá"},
        {2, "viv", {Qt::Key_F2}, "vivé"},
        {3, "viv", {Qt::Key_F3}, "viví"},
        {1, "viv", {Qt::Key_F4}, "vivó"},
        {2, "viv", {Qt::Key_F5}, "vivú"},
        {2, "ma", {Qt::Key_F6}, "mañ"},
        {1, "Donde", {Qt::Key_F7}, "¿Donde"},
        {1, "", {Qt::Key_F8}, "¡"},
        {2, "vivo", {Qt::Key_F7}, "vivo"},                    // no opening mark in a middle box
        {3, "cerca", {Qt::Key_F8}, "cerca¡"},                 // the last box takes it at the end
        {2, "viv", {Qt::Key_F9}, "viv"},                      // F9 inserts nothing
        {2, "viv", {Qt::Key_F12}, "viv"},                     // nothing to repeat yet
        {2, "v", {Qt::Key_F3, Qt::Key_F9, Qt::Key_F12}, "víí"}, // F12 repeats the last F1 to F8
        {2, "viv", {Qt::Key_F10, Qt::Key_F11}, "viv"},
    };
    for (const auto &c : cases) {
        TestForm *form = ready(2);
        QLineEdit *box = inBox(form, c.box, QString::fromUtf8(c.before));
        for (int key : c.keys)
            press(box, key);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after)) << c.before << " box " << c.box;
        test::closeAllForms();
    }
}

TEST_F(DictationKeysTest, TheApostropheAccentsForLearnersOfSpanishAndIsTypedForLearnersOfEnglish)
{
    const struct {
        long code;
        const char *before;
        const char *after;
    } cases[] = {
        {2, "man", "mañ"}, {3, "cafe", "café"}, {2, "vivO", "vivó"}, {2, "t", "t'"}, {1, "don", "don'"},
    };
    for (const auto &c : cases) {
        TestForm *form = ready(c.code);
        QLineEdit *box = inBox(form, 2, QString::fromUtf8(c.before));
        press(box, Qt::Key_Apostrophe, QStringLiteral("'"));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after)) << c.code << " " << c.before;
        EXPECT_EQ(box->cursorPosition(), box->text().size());
        test::closeAllForms();
    }
}

TEST_F(DictationKeysTest, OnlyLettersAndTheSentenceMarksAreTyped)
{
    TestForm *form = ready(1);
    QLineEdit *box = inBox(form, 2, {});
    type(box, QStringLiteral("vi7v-o;,"));
    commit(box, QStringLiteral("s"));
    press(box, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    press(box, Qt::Key_B, QStringLiteral("b"), Qt::AltModifier); // Alt alone: dropped
    press(box, Qt::Key_Question, QStringLiteral("?"));
    EXPECT_EQ(box->text(), QStringLiteral("vivo,sA?"));
}

// The keys of a Spanish keyboard, dead keys and the drill's accent keys all give the Spanish letters.
TEST_F(DictationKeysTest, SpanishIsTakenAsAKeyboardTypesIt)
{
    const struct {
        long code;
        int box;
        const char *keys;   // typed one key a character; "|x" commits x as a dead key composes it
        const char *after;
    } cases[] = {
        {2, 1, "días.", "días."},           // a Spanish keyboard's own keys
        {3, 2, "mañana", "mañana"},
        {1, 2, "pingüino", "pingüino"},
        {2, 2, "ÁÉÍÓÚÑÜ", "ÁÉÍÓÚÑÜ"},
        {2, 1, "d|ías.", "días."},          // a dead key's accent
        {1, 2, "man~ana", "mañana"},        // the drill's tilde, for every learner
        {2, 2, "N~", "Ñ"},
        {1, 2, "pingu*ino", "pingüino"},    // the drill's dieresis
        {1, 2, "t~", "t'"},                 // after a consonant the mark stays, as in the drill
        {2, 2, "cafe'", "café"},            // the apostrophe for learners of Spanish
        {1, 2, "don't", "don't"},           // and as itself for learners of English
        {2, 1, "¿Co'mo", "¿Cómo"},          // an opening mark typed directly goes in front
        {2, 2, "¿vivo", "vivo"},            // and never into a middle box
    };
    for (const auto &c : cases) {
        TestForm *form = ready(c.code);
        QLineEdit *box = inBox(form, c.box, {});
        const QString keys = QString::fromUtf8(c.keys);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar typed = keys.at(i);
            if (typed == u'|') {
                commit(box, QString(keys.at(++i)));
                continue;
            }
            // Qt's key codes of the Latin-1 letters are their capitals' code points.
            press(box, typed.isLetter() ? typed.toUpper().unicode() : typed.unicode(), QString(typed));
        }
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after)) << c.keys;
        EXPECT_EQ(box->cursorPosition(), box->text().size()) << c.keys;
        test::closeAllForms();
    }
}

TEST_F(DictationKeysTest, SpaceReplaysOutsideTheBoxesAndDoesNothingInOne)
{
    TestForm *form = ready(1);
    QLineEdit *box = inBox(form, 1, QStringLiteral("Yo"));
    qsizetype before = starts().size();
    press(box, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(box->text(), QStringLiteral("Yo"));
    EXPECT_TRUE(startsFrom(before).isEmpty());

    form->setFocus();
    before = starts().size();
    press(form, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(startsFrom(before), QStringList{QStringLiteral("KLDE|Sent_C1_1")}) << "Listen";
}

TEST_F(DictationKeysTest, WhileARecordingPlaysEveryKeyButEscIsDropped)
{
    TestForm *form = ready(2);
    QLineEdit *box = inBox(form, 2, QStringLiteral("viv"));
    state().Busy = true;
    const qsizetype before = traced().size();
    for (int key : {int(Qt::Key_A), int(Qt::Key_F1), int(Qt::Key_Return), int(Qt::Key_Backspace),
                    int(Qt::Key_Apostrophe), int(Qt::Key_Left), int(Qt::Key_Tab)}) {
        const QString text = key == Qt::Key_A ? QStringLiteral("a") : key == Qt::Key_Apostrophe ? QStringLiteral("'") : QString();
        press(box, key, text);
    }
    commit(box, QStringLiteral("a"));
    EXPECT_EQ(box->text(), QStringLiteral("viv"));
    EXPECT_EQ(form->Timer4->interval(), 0);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_TRUE(tracedFrom(before).isEmpty());

    // Esc is kept: the test is left once the recording has ended, and the hint line says so.
    press(box, Qt::Key_Escape);
    EXPECT_EQ(form->Timer4->interval(), 100);
    EXPECT_EQ(form->LabMain->text(), QStringLiteral("Back to the menu when this recording ends."));
}

TEST_F(DictationKeysTest, TheArrowsAndBackspaceMoveBetweenTheBoxesAtTheirEdges)
{
    TestForm *form = ready(2);
    QLineEdit *second = inBox(form, 2, QStringLiteral("vivo"));
    second->setCursorPosition(0);
    press(second, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), form->word(1));

    QLineEdit *first = inBox(form, 1, QStringLiteral("Yo"));
    press(first, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), form->word(2)) << "Right at the end of the text";

    // Two Backspaces in an empty box go back one box, even with a letter typed and erased between.
    QLineEdit *third = inBox(form, 3, {});
    press(third, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), third);
    type(third, QStringLiteral("x"));
    press(third, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), third);
    EXPECT_TRUE(third->text().isEmpty());
    press(third, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), form->word(2));
    EXPECT_EQ(form->word(2)->cursorPosition(), form->word(2)->text().size());
}

// A sentence of more words than boxes (a level text the reading would refuse): Right at the end of
// the last box stays there.
TEST_F(DictationKeysTest, RightAtTheEndOfTheLastBoxStaysThere)
{
    TestForm *form = ready(1);
    form->T5->setText(QStringLiteral("We walk to the old park every single day."));
    form->ParseWords();
    form->EnableWordBoxes(true);
    ASSERT_EQ(form->WordCount, 9);
    QLineEdit *last = inBox(form, 7, QStringLiteral("single"));
    press(last, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(form->CurrentBox, 7);
}

TEST_F(DictationKeysTest, TheKeypadEnterChecksLikeReturn)
{
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        TestForm *form = ready(2);
        QLineEdit *box = inBox(form, 1, QStringLiteral("yo"));
        const qsizetype before = traced().size();
        press(box, key, QStringLiteral("\r"), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(tracedFrom(before).contains(QStringLiteral("$CAPITALIZE"))) << key;
        test::closeAllForms();
    }
}

} // namespace
