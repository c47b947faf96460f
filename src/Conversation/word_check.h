#pragma once
// The dictation test's rules for what the learner types, apart from the form: the words of the
// expected sentence, the check of a word box when it is left (the first word's opening mark and
// capital, the last word's end mark, then the whole sentence), which typed characters a word box
// takes, and the Spanish letters and marks that the function keys and the apostrophe insert.
#include <QString>
#include <QStringList>

#include <optional>

namespace kld::conversation {

// The words of the sentence to type, as the word labels Z(1..7) take them: the sentence split at
// each blank, each word trimmed. count is the number of words counted, which the last box is found
// by; words beyond the seventh are counted but have no label.
struct SentenceWords {
    static constexpr int kBoxes = 7;
    QStringList words;   // at most kBoxes
    int count = 0;
};
SentenceWords sentenceWords(const QString &sentence);

// What leaving word box `index` (1-based) with boxText in it does, the expected word being `expected`
// and the sentence having wordCount words.
enum class WordVerdict {
    Nothing,          // empty, or a lone mark: no check
    OneWordOnly,      // two words in one box: "$1wordonly"; the focus may leave all the same
    MarkMisplaced,    // first box: a mark as its second character: "$PunctError", the mark selected
    MarkMismatch,     // first box: the opening mark differs: "$PunctError", caret to the start
    Capitalize,       // first box: no capital: "$Capitalize", the letter selected
    FunctionKeyHint,  // last box of one character: the hint to use a function key
    EndMarkWrong,     // last box: the end mark differs: "$PunctError"
    CheckSentence,    // last box passed: the whole sentence is checked next
    NextBox,          // the focus moves on to the next box
};
struct WordCheck {
    WordVerdict verdict = WordVerdict::Nothing;
    bool keepsFocus = false;     // the box keeps the focus (the leaving is cancelled)
    bool markMismatch = false;   // first box of a sentence opening with a mark: whether the mark differs
    int selectStart = -1;        // where the box's selection or caret goes; -1: left as it is
    int selectLength = 0;        // 0: only the caret is placed
};
WordCheck checkWordBox(int index, const QString &boxText, const QString &expected, int wordCount,
                       bool markMismatch);

// The sentence typed in the boxes (the first wordCount of them), each word trimmed, one blank
// between; right only when it equals the expected sentence exactly (capitals, accents and marks).
QString typedSentence(const QStringList &boxTexts, int wordCount);
bool isRightSentence(const QStringList &boxTexts, int wordCount, const QString &expected);

// A character typed into the form (its key press), by what the form does with it.
enum class TypedCharacter {
    PassOn,      // a letter A to Z or a to z, a Spanish letter (á, ñ, ü...), Backspace, "!", "?", ",", "."
    Discard,     // digits and other marks
    Escape,      // leaves the test
    Enter,       // checks the box that has the focus
    Space,       // nothing in a box, Listen (or Next) elsewhere
    Apostrophe,  // accents the last letter for learners of Spanish, else typed
    AccentKey,   // "~" and "*": the last letter takes the tilde or the dieresis, as in the drill
    OpeningMark, // "¿" and "¡": go where the function keys put them
};
TypedCharacter classifyTypedCharacter(QChar character);

// The word with its last letter accented when that letter is a vowel or "n" (a capital becomes the
// small accented letter); otherwise the word followed by the key when the key is "'", else unchanged.
QString CreateDiacritical(const QString &word, const QString &key);

// The special characters of the function keys F1 to F8: á é í ó ú ñ ¿ ¡. F12 repeats the last of them;
// F9 to F11, and F12 before any of them, insert nothing.
class SpecialCharacterKeys {
public:
    // The character that function key n (1 to 12) inserts; empty for none.
    QString characterFor(int functionKey);

private:
    int m_last = 0;
};

// The text of word box `box` (1-based; 0 counts as 1) after a special character is put in, and where
// the caret goes; nothing when that box takes no such character (an opening mark in a middle box,
// anything in the last box while the first box's mark is wrong).
struct Insertion {
    QString text;
    int caret = 0;
};
std::optional<Insertion> insertSpecialCharacter(const QString &boxText, const QString &character, int box,
                                                int wordCount, bool markMismatch);

} // namespace kld::conversation
