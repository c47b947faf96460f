/*
 * Holds the rules of the word boxes as functions on plain text, without touching a form.
 * sentenceWords splits the sentence into expected words, checkWordBox judges one box against its
 * word, and isRightSentence compares the joined boxes with the whole sentence. The rest sorts
 * typed characters and produces accented letters and opening marks. Apart from the last function
 * key kept by SpecialCharacterKeys, nothing is remembered between calls; the caller stores the
 * mark mismatch and passes it in again.
 */
#include "word_check.h"

#include "shared/forms/accent_keys.h"

namespace kld::conversation {

namespace {

bool isOneOf(const QString &text, std::initializer_list<const char16_t *> options)
{
    for (const char16_t *option : options) {
        if (text == QStringView(option))
            return true;
    }
    return false;
}

bool isMark(QChar c)
{
    return c == u'¿' || c == u'¡' || c == u'?' || c == u'!';
}

bool isOpeningMark(QChar c)
{
    return c == u'¿' || c == u'¡';
}

// Capitals are the plain letters A to Z: the sentences' first letters are never accented.
bool isCapital(const QString &letter)
{
    return letter.size() == 1 && letter.at(0) >= u'A' && letter.at(0) <= u'Z';
}

// A verdict that keeps the learner in the box; start and length say what to select, and length 0
// selects nothing.
WordCheck held(WordVerdict verdict, int start, int length)
{
    WordCheck check;
    check.verdict = verdict;
    check.keepsFocus = true;
    check.selectStart = start;
    check.selectLength = length;
    return check;
}

// The tests run in order: a mark in second place, the opening mark, then the capital. The typed
// text must not be empty, which checkWordBox sees to before calling.
WordCheck checkFirstWord(const QString &boxText, const QString &typed, const QString &expected, bool markMismatch)
{
    if (boxText.size() >= 2 && isMark(boxText.at(1)))
        return held(WordVerdict::MarkMisplaced, 1, 1);
    // Only a word that opens with ¿ or ¡ sets the flag anew; for other words the value passed in
    // stands.
    const bool opens = !expected.isEmpty() && isOpeningMark(expected.at(0));
    if (opens)
        markMismatch = typed.at(0) != expected.at(0);
    const QString letter = typed.mid(opens ? 1 : 0, 1);
    WordCheck check;
    // For "¿Cómo", typing "!Cómo" selects the "!", while "Cómo" has no mark to select. Typing
    // "¿cómo" gets past this test and has its "c" selected at position 1.
    if (markMismatch)
        check = held(WordVerdict::MarkMismatch, 0, !boxText.isEmpty() && isMark(boxText.at(0)) ? 1 : 0);
    else if (!isCapital(letter))
        check = held(WordVerdict::Capitalize, opens ? 1 : 0, 1);
    else
        check.verdict = WordVerdict::NextBox;
    check.markMismatch = markMismatch;
    return check;
}

// Looks at the last character only; wrong letters before it are left to the comparison of the
// whole sentence. With "here." expected, "here?" selects position 4, "here" puts the cursor at the
// end, and "hare." passes.
WordCheck checkLastWord(const QString &boxText, const QString &typed, const QString &expected)
{
    WordCheck check;
    if (typed.size() == 1) {
        check.verdict = WordVerdict::FunctionKeyHint;
        return check;
    }
    if (expected.isEmpty() || typed.back() != expected.back()) {
        // The same length: only the mark is wrong, so it is selected to be typed over.
        return typed.size() == expected.size() ? held(WordVerdict::EndMarkWrong, int(typed.size()) - 1, 1)
                                               : held(WordVerdict::EndMarkWrong, int(boxText.size()), 0);
    }
    check.verdict = WordVerdict::CheckSentence;
    return check;
}

} // namespace

SentenceWords sentenceWords(const QString &sentence)
{
    SentenceWords result;
    int counter = 1;
    QString collected;
    auto store = [&] {
        // Words beyond the boxes are dropped but still counted, so the count can exceed the size
        // of the list.
        if (counter > SentenceWords::kBoxes)
            return;
        while (result.words.size() < counter)
            result.words.append(QString());
        result.words[counter - 1] = collected.trimmed();
    };
    for (const QChar c : sentence) {
        if (c == u' ') {
            store();
            collected.clear();
            ++counter;
        } else {
            collected += c;
        }
        // Storing after each character also saves the last word, which no space follows.
        if (!collected.isEmpty())
            store();
    }
    result.count = counter;
    return result;
}

WordCheck checkWordBox(int index, const QString &boxText, const QString &expected, int wordCount, bool markMismatch)
{
    WordCheck check;
    check.markMismatch = markMismatch;
    const QString typed = boxText.trimmed();
    // A blank box or a lone mark is not judged; the check goes back with no verdict set here.
    if (typed.isEmpty() || isOneOf(typed, {u"?", u"¿", u",", u"!", u"¡", u".", u"'"}))
        return check;
    if (typed.contains(u' ')) {
        check.verdict = WordVerdict::OneWordOnly;
        return check;
    }
    if (index == 1)
        return checkFirstWord(boxText, typed, expected, markMismatch);
    if (index == wordCount) {
        check = checkLastWord(boxText, typed, expected);
        // checkLastWord starts from a new WordCheck, so the flag has to be put back.
        check.markMismatch = markMismatch;
        return check;
    }
    check.verdict = WordVerdict::NextBox;
    return check;
}

QString typedSentence(const QStringList &boxTexts, int wordCount)
{
    QString sentence;
    for (int i = 0; i < wordCount && i < boxTexts.size(); ++i)
        sentence += boxTexts.at(i).trimmed() + u' ';
    return sentence.trimmed();
}

bool isRightSentence(const QStringList &boxTexts, int wordCount, const QString &expected)
{
    return typedSentence(boxTexts, wordCount) == expected.trimmed();
}

// Digits and other signs not named here are discarded. Code 8 is the backspace and has to pass, or
// the learner could not delete.
TypedCharacter classifyTypedCharacter(QChar character)
{
    const char16_t c = character.unicode();
    switch (c) {
    case 27: return TypedCharacter::Escape;
    case 13: return TypedCharacter::Enter;
    case 32: return TypedCharacter::Space;
    case 39: return TypedCharacter::Apostrophe;
    case u'~':
    case u'*':
        return TypedCharacter::AccentKey;
    case 8:
    case u'!':
    case u'?':
    case u',':
    case u'.':
        return TypedCharacter::PassOn;
    default:
        break;
    }
    if (isOpeningMark(character))
        return TypedCharacter::OpeningMark;
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return letter || forms::accents::isSpanishLetter(character) ? TypedCharacter::PassOn : TypedCharacter::Discard;
}

// Changes the last letter only: "cafe" becomes "café". The two tables must keep the same order,
// since a letter's place in one picks its accent from the other. After a letter without an
// accented form an apostrophe is added, and any other key changes nothing.
QString CreateDiacritical(const QString &word, const QString &key)
{
    static const QString plain = QStringLiteral("aeioun");
    static const QString accented = QStringLiteral("áéíóúñ");
    if (!word.isEmpty()) {
        const qsizetype at = plain.indexOf(word.back().toLower());
        if (at >= 0)
            return word.chopped(1) + accented.at(at);
    }
    return key == QLatin1String("'") ? word + key : word;
}

// Keys 1 to 8 pick from the table and are remembered; 12 repeats the last pick, or gives an empty
// text if there was none. After 6, both 6 and 12 give "ñ". Other keys leave the memory alone.
QString SpecialCharacterKeys::characterFor(int functionKey)
{
    static const QString table = QStringLiteral("áéíóúñ¿¡");
    if (functionKey >= 1 && functionKey <= int(table.size()))
        m_last = functionKey;
    else if (functionKey != 12)
        return {};
    return m_last == 0 ? QString() : QString(table.at(m_last - 1));
}

std::optional<Insertion> insertSpecialCharacter(const QString &boxText, const QString &character, int box,
                                                int wordCount, bool markMismatch)
{
    // Box 0 is treated as the first box.
    if (box == 0)
        box = 1;
    if (character.isEmpty() || (box == wordCount && markMismatch))
        return std::nullopt;
    // An opening mark goes in front of the text in the first box and behind it in the last; boxes
    // between them refuse it. "Cómo" in box 1 becomes "¿Cómo", with 5 as the second value.
    if (character.size() == 1 && isOpeningMark(character.at(0))) {
        if (box == 1)
            return Insertion{character + boxText, int(boxText.size()) + 1};
        if (box == wordCount)
            return Insertion{boxText + character, int(boxText.size()) + 1};
        return std::nullopt;
    }
    return Insertion{boxText + character, int(boxText.size()) + 1};
}

} // namespace kld::conversation
