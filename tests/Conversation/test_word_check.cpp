// The dictation test's rules for typed words: the expected words, the check of a box when it is
// left, the characters a box takes, the accents of the apostrophe and the function keys.
#include "word_check.h"

#include <gtest/gtest.h>

using namespace kld::conversation;

namespace {

// The word list stops at kBoxes while the count runs on: "a b c d e f g h." gives words up to "g"
// but a count of 8. Code that must know which box is the last has to use the count, because the
// list size can't tell seven words from eight.
TEST(WordCheck, SentenceWordsAreSplitAtBlanksAndCountedForTheLastBox)
{
    const SentenceWords where = sentenceWords(QStringLiteral("¿Dónde vives?"));
    EXPECT_EQ(where.words, (QStringList{QStringLiteral("¿Dónde"), QStringLiteral("vives?")}));
    EXPECT_EQ(where.count, 2);

    const SentenceWords long_ = sentenceWords(QStringLiteral("a b c d e f g h."));
    EXPECT_EQ(long_.words.size(), SentenceWords::kBoxes) << "words beyond the seventh have no label";
    EXPECT_EQ(long_.words.last(), QStringLiteral("g"));
    EXPECT_EQ(long_.count, 8);

    EXPECT_EQ(sentenceWords(QStringLiteral("Hi.")).count, 1);
}

// Boxes are numbered from 1, and the last one is the box whose index equals wordCount. The opening
// mark and the capital are checked in box 1 and the closing mark in the last box, so "xyz" typed
// for "a" passes in box 2 of 3. The rows also fix which rule wins: a lone "?" in the last box
// gives Nothing, although a lone "v" there gives FunctionKeyHint.
TEST(WordCheck, LeavingABoxTable)
{
    const QString first = QStringLiteral("¿Dónde");
    const QString last = QStringLiteral("vives?");
    const struct {
        const char *what;
        int index;
        const char *typed; // UTF-8
        QString expected;
        int wordCount;
        WordVerdict verdict;
        bool keepsFocus;
        // Offset into the typed text, or -1 in the rows that let the focus go. A real start with
        // length 0 only places the caret: for "vives" that is 5, behind the last letter, while
        // "vives!" has start 5 and length 1 to select the wrong "!".
        int selectStart;
        int selectLength;
        bool markMismatch;
    } cases[] = {
        {"empty box", 1, "  ", first, 2, WordVerdict::Nothing, false, -1, 0, false},
        {"a lone mark", 2, "?", last, 2, WordVerdict::Nothing, false, -1, 0, false},
        {"two words", 1, "¿Dónde vives", first, 2, WordVerdict::OneWordOnly, false, -1, 0, false},
        {"opening mark left out", 1, "Dónde", first, 2, WordVerdict::MarkMismatch, true, 0, 0, true},
        {"the other opening mark", 1, "¡Dónde", first, 2, WordVerdict::MarkMismatch, true, 0, 1, true},
        {"mark as second character", 1, "D¿ónde", first, 2, WordVerdict::MarkMisplaced, true, 1, 1, false},
        {"small letter after the mark", 1, "¿dónde", first, 2, WordVerdict::Capitalize, true, 1, 1, false},
        {"first word right", 1, "¿Dónde", first, 2, WordVerdict::NextBox, false, -1, 0, false},
        {"small first letter, no mark", 1, "hola", QStringLiteral("Hola"), 3, WordVerdict::Capitalize, true, 0, 1, false},
        {"accented capital is no capital", 1, "Él", QStringLiteral("Él"), 3, WordVerdict::Capitalize, true, 0, 1, false},
        {"last word without its mark", 2, "vives", last, 2, WordVerdict::EndMarkWrong, true, 5, 0, false},
        {"last word with another mark", 2, "vives!", last, 2, WordVerdict::EndMarkWrong, true, 5, 1, false},
        {"one character in the last box", 2, "v", last, 2, WordVerdict::FunctionKeyHint, false, -1, 0, false},
        {"last word right", 2, "vives?", last, 2, WordVerdict::CheckSentence, false, -1, 0, false},
        {"a middle box is not checked", 2, "xyz", QStringLiteral("a"), 3, WordVerdict::NextBox, false, -1, 0, false},
    };
    for (const auto &c : cases) {
        // The typed bytes are decoded first because the selection counts characters: in "¿dónde"
        // the small d is at 1, though the mark before it takes two bytes in UTF-8. The closing
        // false means no mark mismatch is pending from an earlier box.
        const WordCheck check = checkWordBox(c.index, QString::fromUtf8(c.typed), c.expected, c.wordCount, false);
        EXPECT_EQ(check.verdict, c.verdict) << c.what;
        EXPECT_EQ(check.keepsFocus, c.keepsFocus) << c.what;
        EXPECT_EQ(check.selectStart, c.selectStart) << c.what;
        EXPECT_EQ(check.selectLength, c.selectLength) << c.what;
        EXPECT_EQ(check.markMismatch, c.markMismatch) << c.what;
    }
}

// The last argument is the mismatch state before this box, and the result carries the state after
// it. Box 2 hands a pending mismatch on even when its own word is right.
TEST(WordCheck, AMarkMismatchIsClearedOnlyByTheFirstBoxOfASentenceThatOpensWithAMark)
{
    const QString first = QStringLiteral("¿Dónde");
    EXPECT_FALSE(checkWordBox(1, first, first, 2, true).markMismatch) << "typed right: cleared";
    EXPECT_TRUE(checkWordBox(2, QStringLiteral("vives?"), QStringLiteral("vives?"), 2, true).markMismatch);
    // "Hola" is expected without an opening mark, so nothing typed here can clear the pending
    // mismatch, and it takes precedence over the verdict a right word would get.
    EXPECT_EQ(checkWordBox(1, QStringLiteral("Hola"), QStringLiteral("Hola"), 2, true).verdict,
              WordVerdict::MarkMismatch) << "kept from earlier in the sentence";
}

TEST(WordCheck, TheSentenceMustMatchExactly)
{
    const QString expected = QStringLiteral("¿Dónde vives?");
    // The count of 2 limits the comparison to the first two boxes, so text remaining in a third
    // does no harm, and blanks around a word are ignored.
    EXPECT_TRUE(isRightSentence({QStringLiteral(" ¿Dónde "), QStringLiteral("vives?"), QStringLiteral("left over")}, 2, expected));
    EXPECT_FALSE(isRightSentence({QStringLiteral("¿Donde"), QStringLiteral("vives?")}, 2, expected)) << "accent";
    EXPECT_FALSE(isRightSentence({QStringLiteral("¿dónde"), QStringLiteral("vives?")}, 2, expected)) << "capital";
    EXPECT_FALSE(isRightSentence({QStringLiteral("¿Dónde"), QStringLiteral("")}, 2, expected));
    // An empty box keeps its place and leaves two blanks in a row, so a skipped word can't match a
    // sentence with single blanks.
    EXPECT_EQ(typedSentence({QStringLiteral("a"), QString(), QStringLiteral("b")}, 3), QStringLiteral("a  b"));
}

TEST(WordCheck, TypedCharacters)
{
    // The bare numbers are the control codes a key press delivers: 8 is Backspace, which must pass
    // or nothing could be deleted, 13 is Enter and 27 is Escape. Letters are not all alike: é, ñ
    // and Ü pass, ç is discarded.
    const struct {
        char16_t character;
        TypedCharacter kind;
    } cases[] = {
        {u'a', TypedCharacter::PassOn},   {u'Z', TypedCharacter::PassOn},   {8, TypedCharacter::PassOn},
        {u'!', TypedCharacter::PassOn},   {u'?', TypedCharacter::PassOn},   {u',', TypedCharacter::PassOn},
        {u'.', TypedCharacter::PassOn},   {u'7', TypedCharacter::Discard},  {u'é', TypedCharacter::PassOn},
        {u'ñ', TypedCharacter::PassOn},   {u'Ü', TypedCharacter::PassOn},   {u'ç', TypedCharacter::Discard},
        {u'-', TypedCharacter::Discard},  {u'¿', TypedCharacter::OpeningMark}, {u'¡', TypedCharacter::OpeningMark},
        {u'~', TypedCharacter::AccentKey}, {u'*', TypedCharacter::AccentKey}, {27, TypedCharacter::Escape},
        {13, TypedCharacter::Enter},      {u' ', TypedCharacter::Space},    {u'\'', TypedCharacter::Apostrophe},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyTypedCharacter(QChar(c.character)), c.kind) << int(c.character);
}

// Only the last letter counts, and the accented letter comes out small even after capitals: "AQUI"
// becomes "AQUí". A last letter that takes no accent, or an empty word, gets the apostrophe itself
// appended.
TEST(WordCheck, TheApostropheAccentsTheLastLetter)
{
    const struct {
        const char *word;
        const char *result;
    } cases[] = {
        {"n", "ñ"},    {"espa", "espá"}, {"cafe", "café"}, {"ESPAN", "ESPAñ"}, {"ni", "ní"},
        {"t", "t'"},   {"", "'"},        {"aqu", "aqú"}, {"ADIOS", "ADIOS'"},  {"AQUI", "AQUí"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CreateDiacritical(QString::fromUtf8(c.word), QStringLiteral("'")), QString::fromUtf8(c.result)) << c.word;
    // With another sign than the apostrophe, a letter that can't take it stays as it is, and the
    // sign is not appended.
    EXPECT_EQ(CreateDiacritical(QStringLiteral("t"), QStringLiteral("~")), QStringLiteral("t"));
}

// One object serves the whole test because it remembers the last choice, so the order of the calls
// matters. The loop ends with F8, which is why F12 then gives "¡".
TEST(WordCheck, FunctionKeysChooseTheSpecialCharacters)
{
    SpecialCharacterKeys keys;
    EXPECT_EQ(keys.characterFor(12), QString()) << "F12 before any choice inserts nothing";
    const char *expected[] = {"á", "é", "í", "ó", "ú", "ñ", "¿", "¡"};
    for (int key = 1; key <= 8; ++key)
        EXPECT_EQ(keys.characterFor(key), QString::fromUtf8(expected[key - 1])) << key;
    EXPECT_EQ(keys.characterFor(9), QString());
    EXPECT_EQ(keys.characterFor(12), QStringLiteral("¡")) << "F12 repeats the last of F1 to F8, not F9";
    // Called only for what it leaves behind: F3 becomes the choice that F12 repeats.
    keys.characterFor(3);
    EXPECT_EQ(keys.characterFor(12), QStringLiteral("í"));
    EXPECT_EQ(keys.characterFor(10), QString());
}

// The sentence has four words here, so box 4 is the last. An opening mark goes in front of the
// text in the first box but behind it in the last, and the caret ends up after the whole text in
// both cases.
TEST(WordCheck, SpecialCharactersGoWhereTheirBoxTakesThem)
{
    const struct {
        const char *what;
        const char *text;
        const char *character;
        int box;
        bool markMismatch;
        const char *result; // nullptr: nothing happens
        int caret;
    } cases[] = {
        {"a letter is added", "ma", "ñ", 3, false, "mañ", 3},
        {"box 0 is the first box", "", "á", 0, false, "á", 1},
        {"opening mark in front", "Dónde", "¿", 1, false, "¿Dónde", 6},
        {"opening mark alone", "", "¡", 1, false, "¡", 1},
        {"opening mark at the end of the last box", "vives", "¿", 4, false, "vives¿", 6},
        {"no opening mark in a middle box", "vives", "¿", 2, false, nullptr, 0},
        {"nothing in the last box while the first mark is wrong", "vive", "s", 4, true, nullptr, 0},
        {"the first box while the first mark is wrong", "Dónde", "¿", 1, true, "¿Dónde", 6},
        {"no character", "x", "", 2, false, nullptr, 0},
    };
    for (const auto &c : cases) {
        const auto insertion =
            insertSpecialCharacter(QString::fromUtf8(c.text), QString::fromUtf8(c.character), c.box, 4, c.markMismatch);
        // Fatal on purpose: past this line a missing insertion means a null result was expected,
        // so neither the optional nor the null pointer is read below.
        ASSERT_EQ(insertion.has_value(), c.result != nullptr) << c.what;
        if (!insertion)
            continue;
        EXPECT_EQ(insertion->text, QString::fromUtf8(c.result)) << c.what;
        EXPECT_EQ(insertion->caret, c.caret) << c.what;
    }
}

} // namespace
