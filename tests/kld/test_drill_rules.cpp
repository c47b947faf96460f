// The drill's rules apart from its form: accent keys, special characters, answer labels, the answer
// check's decisions, the hints, and where a finished set leads.
#include "drill_rules.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kld::drill;

namespace {

// One row for the accent key: the box's text, the mark typed after it, and the text the box should
// hold then. A null result stands for an empty optional, which is not the same as an empty string.
struct AccentCase {
    const char *word;
    const char *mark;
    const char *result;   // nullptr: the box is left as it is
};

TEST(DrillRules, AccentKeysAccentTheLastLetter)
{
    // A last letter that can carry the accent is replaced and the mark is used up: "habla" becomes
    // "hablá", "hablA" keeps its capital as "hablÁ", and n takes its tilde from the same key, so
    // "don" becomes "doñ". After a full stop there is no letter to change, so the mark itself is
    // appended.
    const AccentCase cases[] = {
        {"habla", "'", "hablá"},   {"Habla", "'", "Hablá"},   {"E", "'", "É"},
        {"hablA", "'", "hablÁ"},   {"U", "'", "Ú"},           {"n", "'", "ñ"},
        {"N", "'", "Ñ"},           {"a", "'", "á"},           {"don", "'", "doñ"},
        {"hablo.", "'", "hablo.'"}, {"x", "~", "x"},          {"", "'", nullptr},
    };
    for (const AccentCase &c : cases) {
        const auto result = CreateAccent(QString::fromUtf8(c.word), QString::fromUtf8(c.mark));
        if (c.result) {
            // An empty optional never equals a string, so a missing result fails here without
            // being dereferenced.
            EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.word;
        } else {
            EXPECT_FALSE(result.has_value()) << c.word;
        }
    }
    // Only a final u takes the dieresis. "pinguino" ends in o, so the mark is appended to it, and
    // an empty box receives the bare mark, where CreateAccent returns no value.
    EXPECT_EQ(CreateDieresis(QStringLiteral("pingu"), QStringLiteral("'")), QStringLiteral("pingü"));
    EXPECT_EQ(CreateDieresis(QStringLiteral("PINGU"), QStringLiteral("'")), QStringLiteral("PINGÜ"));
    EXPECT_EQ(CreateDieresis(QStringLiteral("pinguino"), QStringLiteral("'")), QStringLiteral("pinguino'"));
    EXPECT_EQ(CreateDieresis(QString(), QStringLiteral("'")), QStringLiteral("'"));
}

struct InsertCase {
    const char *text;
    int number;
    int box;
    int lastBox;
    const char *result;   // nullptr: nothing changes
    // Where the caret stands after the edit; not compared in rows whose result is null.
    int caret;
};

TEST(DrillRules, FunctionKeysAppendLettersAndPlaceOpeningMarksByBox)
{
    // Number 1 appends its letter: "habla" has five characters, so the caret lands at 6. Number 7
    // goes by the box: in box 1 it is put before "Hablas", in box 4 of 4 it is put after
    // "español". The caret ends behind the whole text both times, even when the mark went in
    // front. Number 0 still yields an edit, with the text unchanged, while 8 and 9 in a middle box
    // yield none.
    const InsertCase cases[] = {
        {"habla", 1, 2, 4, "hablaá", 6},   {"", 6, 3, 4, "ñ", 1},       {"x", 0, 2, 4, "x", 1},
        {"", 7, 1, 4, "¿", 1},             {"Hablas", 7, 1, 4, "¿Hablas", 7},
        {"español", 7, 4, 4, "español¿", 8}, {"habla", 8, 2, 4, nullptr, 0},
        {"habla", 9, 2, 4, nullptr, 0},
    };
    for (const InsertCase &c : cases) {
        const auto edit = insertSpecialCharacter(QString::fromUtf8(c.text), c.number, c.box, c.lastBox);
        if (!c.result) {
            EXPECT_FALSE(edit.has_value()) << c.text << " F" << c.number;
            continue;
        }
        // The lines below dereference the optional, so the test has to stop here if it is empty.
        ASSERT_TRUE(edit.has_value()) << c.text << " F" << c.number;
        EXPECT_EQ(edit->text, QString::fromUtf8(c.result));
        EXPECT_EQ(edit->caret, c.caret) << c.text << " F" << c.number;
    }
}

TEST(DrillRules, AnswerLabelsAndWhatTheBoxesCanTake)
{
    // The text is split at blanks only, so the full stop stays part of the last label.
    EXPECT_EQ(answerWords(QStringLiteral("Yo hablo español.")),
              (QStringList{QStringLiteral("Yo"), QStringLiteral("hablo"), QStringLiteral("español.")}));
    // Two blanks leave an empty label, whose box stays hidden; the count goes on.
    EXPECT_EQ(answerWords(QStringLiteral("a  b")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // Seven words just fit the seven boxes; the next sentence has eight and is refused.
    EXPECT_TRUE(boxesCanTake(QStringLiteral("Ellos hablan español todos los días siempre.")));
    EXPECT_FALSE(boxesCanTake(QStringLiteral("Ellos hablan español todos los días casi siempre.")));
    // Only three labels, so the count is not the reason for the refusal: the opening mark stands
    // apart from its word.
    EXPECT_FALSE(boxesCanTake(QStringLiteral("¿ Hablas español?")));
    EXPECT_FALSE(boxesCanTake(QStringLiteral("None")));
    EXPECT_FALSE(boxesCanTake(QStringLiteral("  ")));
}

// The check of one box: what it decides, and the remembered capital and end-mark errors after it.
struct CheckCase {
    const char *name;
    int box;
    const char *typed;
    const char *expected;
    // Matters for a missing end mark: "bien" for "bien?" gives the same display in both phases,
    // but only practice remembers the error for the next check.
    bool practice;
    bool capitalBefore;
    bool punctuationBefore;
    const char *answer;   // the boxes joined (last box)
    CheckOutcome outcome;
    bool capitalAfter;
    bool punctuationAfter;
};

// The sentence has three words, so box 3 is the last one, where the joined answer is compared with
// the whole sentence.
constexpr int kLast = 3;
const char *const kSentence = "¿Hablas español bien?";

TEST(DrillRules, AnswerCheckDecisionTable)
{
    using O = CheckOutcome;
    // A wrong word in a middle box passes as NextBox; it comes to light only at the last box.
    // There, a wrong answer after one remembered error repeats that error's display and clears the
    // flag, so the same answer checked again would be a plain WrongAnswer. With both errors
    // remembered the result is WrongAnswer at once, and both flags are cleared. A right answer
    // clears them too.
    const CheckCase cases[] = {
        {"empty box", 2, "  ", "español", true, false, false, "", O::Nothing, false, false},
        {"a mark alone", 1, "¿", "¿Hablas", true, false, false, "", O::Nothing, false, false},
        {"two words", 2, "es pañol", "español", true, false, false, "", O::OneWordPerBox, false, false},
        {"missing capital", 1, "¿hablas", "¿Hablas", true, false, false, "", O::CapitalDisplay, true, false},
        {"capital right", 1, "¿Hablas", "¿Hablas", true, false, false, "", O::NextBox, false, false},
        {"middle box wrong", 2, "ingles", "español", false, false, false, "", O::NextBox, false, false},
        {"right", kLast, "bien?", "bien?", false, false, false, "¿Hablas español bien?", O::Right, false, false},
        {"right clears marks", kLast, "bien?", "bien?", true, true, true, "¿Hablas español bien?", O::Right,
         false, false},
        {"end mark missing, practice", kLast, "bien", "bien?", true, false, false, "¿Hablas español bien",
         O::PunctuationDisplay, false, true},
        {"end mark missing, test", kLast, "bien", "bien?", false, false, false, "¿Hablas español bien",
         O::PunctuationDisplay, false, false},
        {"wrong word", kLast, "bien?", "bien?", false, false, false, "¿Hablas ingles bien?", O::WrongAnswer,
         false, false},
        {"wrong after a capital error", kLast, "bien?", "bien?", true, true, false, "¿Hablas ingles bien?",
         O::CapitalDisplay, false, false},
        {"wrong after an end-mark error", kLast, "bien?", "bien?", true, false, true, "¿Hablas ingles bien?",
         O::PunctuationDisplay, false, false},
        {"wrong after both", kLast, "bien?", "bien?", true, true, true, "¿Hablas ingles bien?", O::WrongAnswer,
         false, false},
    };
    for (const CheckCase &c : cases) {
        // A new input for each row, so no remembered error leaks from one case into the next;
        // wrongAnswerShown keeps its default.
        CheckInput input;
        input.box = c.box;
        input.lastBox = kLast;
        input.typed = QString::fromUtf8(c.typed);
        input.expected = QString::fromUtf8(c.expected);
        input.answer = QString::fromUtf8(c.answer);
        input.sentence = QString::fromUtf8(kSentence);
        input.practice = c.practice;
        input.pendingCapital = c.capitalBefore;
        input.pendingPunctuation = c.punctuationBefore;
        const CheckResult result = checkBox(input);
        // Compared as int so that a failure prints plain numbers.
        EXPECT_EQ(int(result.outcome), int(c.outcome)) << c.name;
        EXPECT_EQ(result.pendingCapital, c.capitalAfter) << c.name;
        EXPECT_EQ(result.pendingPunctuation, c.punctuationAfter) << c.name;
    }

    // A wrong answer already on display shows nothing more; a one-word sentence is its own last box.
    CheckInput shown;
    shown.box = shown.lastBox = 1;
    // The typed word matches its label, so only the joined answer, set next, can make this check
    // fail.
    shown.typed = shown.expected = QStringLiteral("¡Ven!");
    shown.answer = QStringLiteral("¡Vete!");
    shown.sentence = QStringLiteral("¡Ven!");
    shown.wrongAnswerShown = true;
    EXPECT_EQ(checkBox(shown).outcome, CheckOutcome::Nothing);
    shown.wrongAnswerShown = false;
    EXPECT_EQ(checkBox(shown).outcome, CheckOutcome::WrongAnswer);
    shown.answer = QStringLiteral("¡Ven!");
    EXPECT_EQ(checkBox(shown).outcome, CheckOutcome::Right);
}

TEST(DrillRules, WhatTheCapitalAndPunctuationDisplaysSelect)
{
    const auto is = [](Selection s, int start, int length) { return s.start == start && s.length == length; };
    EXPECT_TRUE(is(capitalSelection(QStringLiteral("yo")), 0, 1));
    // The opening mark is skipped: the letter that needs the capital is at position 1.
    EXPECT_TRUE(is(capitalSelection(QStringLiteral("¿dónde")), 1, 1));
    EXPECT_TRUE(is(punctuationSelection(QStringLiteral("bien"), QStringLiteral("bien?")), 4, 0));    // caret at the end
    EXPECT_TRUE(is(punctuationSelection(QStringLiteral("bien!"), QStringLiteral("bien?")), 4, 1));   // the wrong mark
    EXPECT_TRUE(is(punctuationSelection(QStringLiteral("bien."), QStringLiteral("bien?")), 5, 0));
    // With the end mark already right, the selection falls on the character before it, the n at
    // position 3.
    EXPECT_TRUE(is(punctuationSelection(QStringLiteral("bien?"), QStringLiteral("bien?")), 3, 1));
    // No end mark is expected here, so the surplus full stop at position 4 is selected.
    EXPECT_TRUE(is(punctuationSelection(QStringLiteral("casa."), QStringLiteral("casa")), 4, 1));
    EXPECT_TRUE(is(punctuationSelection(QStringLiteral("cas"), QStringLiteral("casa")), 3, 0));
}

TEST(DrillRules, MoodsHeadersHelpAndHints)
{
    const struct {
        int tense;
        const char *english;
        const char *spanish;
    } moods[] = {{1, "Indicative", "Indicativo"},  {7, "Indicative", "Indicativo"},
                 {9, "Conditional", "Condicional"}, {10, "Imperative", "Imperativo"},
                 {11, "Subjunctive", "Subjuntivo"}, {16, "Subjunctive", "Subjuntivo"}};
    for (const auto &m : moods) {
        EXPECT_EQ(moodOf(m.tense).english, QString::fromUtf8(m.english)) << m.tense;
        EXPECT_EQ(moodOf(m.tense).spanish, QString::fromUtf8(m.spanish)) << m.tense;
    }
    EXPECT_EQ(headerCaption(4).spanish, QStringLiteral("Puntos"));
    EXPECT_EQ(loadingHeaderCaption(4), QStringLiteral("Puntos - Todos Niveles"));
    // Header 8 has no fixed caption: the form writes the name of the tense there.
    EXPECT_TRUE(headerCaption(8).english.isEmpty());

    EXPECT_EQ(typingHelp(1), QStringLiteral("Capitals and punctuation must be perfect to continue to next sentence."));
    EXPECT_EQ(typingHelp(2), typingHelp(3));
    EXPECT_TRUE(typingHelp(0).isEmpty());

    // The arguments are the button's index, the learner's code, and a flag that turns the hint of
    // button 2 into the one for the diploma.
    EXPECT_EQ(buttonHint(1, 1, false), QStringLiteral("Click to return to Main Menu."));
    EXPECT_EQ(buttonHint(1, 4, false), QStringLiteral("Hacer un Clic para regresar al menú principal."));
    EXPECT_EQ(buttonHint(2, 3, false), QStringLiteral("Hacer un Clic para ayuda con el uso de los acentos."));
    EXPECT_EQ(buttonHint(2, 2, true), QStringLiteral("Click to View and Print Diploma."));
    EXPECT_EQ(buttonHint(2, 1, false), QStringLiteral("Click to get help with \"Ser\", \"Estar\" and Diacriticals."));
    EXPECT_EQ(answerLabelHint(3, QStringLiteral("Español")), QStringLiteral("Da un clic aquí para oír la palabra en Español"));
    EXPECT_EQ(phasePicture(3, 1), QStringLiteral("Conversation_1"));
    EXPECT_EQ(phasePicture(4, 2), QStringLiteral("Conversation_2_Ph2"));
}

TEST(DrillRules, SpokenWordsOfAnswerLabelsAndTenseNames)
{
    // The opening mark is dropped for label 1 but kept for label 2, as the third case shows.
    EXPECT_EQ(spokenAnswerWord(QStringLiteral("¡Ven"), 1), QStringLiteral("Ven"));
    EXPECT_EQ(spokenAnswerWord(QStringLiteral("bien?"), 3), QStringLiteral("bien"));
    EXPECT_EQ(spokenAnswerWord(QStringLiteral("¿Hablas"), 2), QStringLiteral("¿Hablas"));
    EXPECT_EQ(tenseWords(QStringLiteral("Present")), QStringList{QStringLiteral("Present")});
    EXPECT_EQ(tenseWords(QStringLiteral("Present Perfect Subjunctive")),
              (QStringList{QStringLiteral("Present"), QStringLiteral("Perfect"), QStringLiteral("Subjunctive")}));
    // There are at most three parts here: the first word, the last word, and whatever lies between
    // them joined as one.
    EXPECT_EQ(tenseWords(QStringLiteral("A B C D")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B C"), QStringLiteral("D")}));
}

// Where a set leads, by its level and the learner's highest tense.
TEST(DrillRules, FinishedSetsLeadOnByTheirLevel)
{
    const struct {
        int level;
        long limit;
        int nextLevel;
        // Position within the tense, which has five levels: level 6 is set 1 of tense 2, level 15
        // is set 5 of tense 3.
        long nextSetNumber;
        long nextTense;
        // Stays true on entering the highest tense (level 10 with limit 3), so the prompt depends
        // on atLimit as well.
        bool newTense;
        bool atLimit;
        bool finished;
    } cases[] = {
        {1, 3, 2, 2, 1, false, false, false},    // the next level of the same tense
        {4, 3, 5, 5, 1, false, false, false},
        {5, 3, 6, 1, 2, true, false, false},     // the next tense, and "$NextTense"
        {10, 3, 11, 1, 3, true, true, false},    // into the highest tense: no "$NextTense"
        {14, 3, 15, 5, 3, false, true, false},
        {15, 3, 15, 1, 3, false, true, true},    // the course is done
        {5, 1, 5, 1, 1, false, true, true},
        {7, 1, 7, 3, 2, false, true, true},      // the highest tense lowered below the level
    };
    for (const auto &c : cases) {
        const SetOutcome out = finishSet(c.level, c.limit, tenseByLevel);
        EXPECT_EQ(out.nextLevel, c.nextLevel) << c.level;
        EXPECT_EQ(out.nextTense, c.nextTense) << c.level;
        EXPECT_EQ(out.newTense, c.newTense) << c.level;
        EXPECT_EQ(out.atTenseLimit, c.atLimit) << c.level;
        EXPECT_EQ(out.drillFinished, c.finished) << c.level;
        // The score counts the level just finished, not the next one: level 4 gives 20.
        EXPECT_EQ(out.setScore, c.level * 5) << c.level;
        // Once the course is done the level stays where it is, and the set number in those rows is
        // not compared.
        if (!c.finished) {
            EXPECT_EQ(out.nextSetNumber, c.nextSetNumber) << c.level;
        }
    }
    // Level 5 closes tense 1 and reports its number; level 4 closes none and reports 0.
    EXPECT_EQ(finishSet(5, 3, tenseByLevel).tenseFinished, 1);
    EXPECT_EQ(finishSet(4, 3, tenseByLevel).tenseFinished, 0);
}

TEST(DrillRules, TheFinishedDateIsWrittenInEnglishWhateverTheSystemSays)
{
    // A default-constructed QLocale takes the current default, so it must be saved before the next
    // line replaces it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(finishedDate(QDate(2026, 3, 7)), QStringLiteral("March, 7, 2026"));
    // The default locale holds for the whole process; left Spanish, it would reach the tests that
    // run afterwards. A failed EXPECT does not end the test, so this line is still reached.
    QLocale::setDefault(previous);
}

} // namespace
