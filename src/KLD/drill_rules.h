#pragma once
// The rules of the verb drill that need no form: the accent keys, the special characters, the
// answer check's decisions, the words of a sentence in the answer labels, the texts of the tense,
// mood, help and hint lines, the pictures of each phase, and where a finished set leads.
#include "shared/forms/accent_keys.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kld::drill {

// --- Answer entry ---------------------------------------------------------------------------------

// The accent keys' work on a word, as every form with word boxes does it.
using forms::accents::CreateAccent;
using forms::accents::CreateDieresis;

// The characters of F1 to F8 (1 to 8); empty for 0 and for any other number (F9 inserts nothing).
QString specialCharacter(int number);

// What a function key's character does to a box: its new text and where the caret goes. Nothing
// when the box is left as it is (an opening mark in a middle box, no character).
struct BoxEdit {
    QString text;
    int caret = 0;
};
std::optional<BoxEdit> insertSpecialCharacter(const QString &text, int number, int box, int lastBox);

// --- The answer labels ----------------------------------------------------------------------------

// The words of the sentence as the answer labels take them, one a label, in order: a blank starts
// the next label (two blanks leave an empty one). The list's length is the last box in use.
QStringList answerWords(const QString &sentence);
constexpr int kWordBoxes = 7;
// Whether the seven boxes can take the sentence: at least one word, at most seven, and no word
// that is only a mark (which a box does not accept).
bool boxesCanTake(const QString &sentence);
inline constexpr const char *kInternalError =
    "Error 778 Program execution has been halted due to internal error.";

// --- The answer check ----------------------------------------------------------------------------

enum class CheckOutcome {
    Nothing,             // an empty box, a mark alone, or a wrong answer already on display
    OneWordPerBox,       // two words in one box: the Spanish interface says so, the English one nothing
    NextBox,             // the focus moves to the next box
    CapitalDisplay,      // the first letter is selected (in box 1 also the "$Capitalize" prompt)
    PunctuationDisplay,  // the end mark is pointed out in the last box ("$PunctError")
    WrongAnswer,         // the expected words are shown and the set begins again
    Right,               // the sentence is right: on to the next one
};

struct CheckInput {
    int box = 0;                 // the box checked, 1 to 7
    int lastBox = 0;             // the last box of the sentence
    QString typed;               // the box's text
    QString expected;            // its answer label's word
    QString answer;              // the boxes' words joined (read at the last box)
    QString sentence;            // the sentence to type
    bool practice = true;        // the practice phase (else the test phase)
    bool wrongAnswerShown = false;
    bool pendingCapital = false;       // remembered from an earlier check ("CapErr")
    bool pendingPunctuation = false;   // remembered from an earlier check ("PunctErr")
};

struct CheckResult {
    CheckOutcome outcome = CheckOutcome::Nothing;
    bool pendingCapital = false;       // the remembered marks after the check
    bool pendingPunctuation = false;
};

CheckResult checkBox(const CheckInput &input);

// The answer of the boxes: each box's trimmed text and a blank, the whole trimmed.
QString joinAnswer(const QStringList &boxTexts);

// A selection in a box's trimmed text; length 0 puts the caret at start.
struct Selection {
    int start = 0;
    int length = 0;
};
// The first letter, after an opening "¿" or "¡".
Selection capitalSelection(const QString &typed);
// What the punctuation display points at in the last box: the wrong or misplaced end mark, or the
// end of the word where the mark is missing.
Selection punctuationSelection(const QString &typed, const QString &expected);

// --- Speech ---------------------------------------------------------------------------------------

// An answer label's word as the Spanish speaker is asked for it: the first word loses an opening
// "¿" or "¡", any other word a closing "?".
QString spokenAnswerWord(const QString &word, int index);

// The words of a tense name as they are spoken: one, two or three (the middle ones kept together).
QStringList tenseWords(const QString &tenseName);

// --- Labels, pictures and hints -------------------------------------------------------------------

struct Bilingual {
    QString english;
    QString spanish;
};

// The mood of a tense: indicative up to 7, conditional 8 and 9, imperative 10, subjunctive after.
Bilingual moodOf(int tense);

// The header captions LabHeader(0) to LabHeader(10) where they are fixed texts (empty for 6, 8, 10).
Bilingual headerCaption(int index);
// The captions the form's load gives LabHeader(0) to LabHeader(8) for the Spanish interface.
QString loadingHeaderCaption(int index);

// The typing help of a learner code (empty outside 1 to 4).
QString typingHelp(long learnerCode);

// The drill's background: practice or test, without (codes 1, 3) or with translations (2, 4).
QString phasePicture(long learnerCode, int phase);

// The hint of a drill button (0 to 3) in the learner's interface language.
QString buttonHint(int index, long learnerCode, bool grammarDone);
// The hint of an answer label.
QString answerLabelHint(long learnerCode, const QString &languageName);
// The hint of an infinitive (0, 4) or a sentence row (1, 5); empty for the other labels.
QString infinitiveHint(int index, long learnerCode, const QString &caption);

// --- Finishing a set ------------------------------------------------------------------------------

// Where a set leads. The counter and the tense come from the level itself: level L is set
// ((L - 1) mod 5) + 1 of the tense of its verb set.
struct SetOutcome {
    bool newLevel = false;       // the next set is the next level
    bool newTense = false;       // and it begins the next tense
    bool lastTense = false;      // the last set of the learner's highest tense is done
    bool drillFinished = false;  // the course is finished
    bool atTenseLimit = false;   // the next set is in the learner's highest tense
    long tenseFinished = 0;      // the tense this set finished, 0 for none
    int setScore = 0;            // five points a level
    int nextLevel = 0;           // the level of the next set once stored
    long nextSetNumber = 0;      // its counter, 1 to 5
    long nextTense = 0;          // its tense
};
using TenseOfLevel = std::function<long(int level)>;
SetOutcome finishSet(int drillLevel, long tenseLimit, const TenseOfLevel &tenseOfLevel);
// The tense of a level when its verb set is missing: five levels a tense.
long tenseByLevel(int level);

// The date a course was finished, "MMMM, D, YYYY" in English whatever the system's language.
QString finishedDate(const QDate &date);

} // namespace kld::drill
