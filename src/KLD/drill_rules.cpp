/*
 * Turns plain values into the drill's decisions and texts: what a typed box leads to, what a
 * special character does to it, which words are spoken, which caption or hint is shown, and where
 * a finished set leads. No widget is touched; the form reads its labels, passes the values in and
 * applies what comes back. An answer is checked box by box, and the pending capital and
 * punctuation errors travel in through the check's input and out through its result, so the caller
 * has to carry them from one check to the next. The last box settles them against the whole
 * sentence.
 */
#include "drill_rules.h"

#include "kld_resources.h"
#include "name_checks.h"

#include <QLocale>

#include <algorithm>

namespace kld::drill {

namespace {

// Compares the whole text, so a mark matches only when it stands alone. The marks go through
// fromUtf8 because the opening ones take more than one byte.
bool isOneOf(const QString &text, std::initializer_list<const char *> marks)
{
    return std::any_of(marks.begin(), marks.end(),
                       [&text](const char *mark) { return text == QString::fromUtf8(mark); });
}

// Codes 1 and 2 read English, and so does anything lower, such as 0; from 3 up the hints are
// Spanish.
bool isEnglishInterface(long learnerCode)
{
    return learnerCode < 3;
}

} // namespace

// --- Answer entry ---------------------------------------------------------------------------------

QString specialCharacter(int number)
{
    // Slot 0 is empty so that the number is the index. The order matters: insertSpecialCharacter
    // treats 1 to 6 as letters and 7 and 8 as opening marks.
    static const char *const table[] = {"", "á", "é", "í", "ó", "ú", "ñ", "¿", "¡"};
    if (number < 0 || number > 8)
        return {};
    return QString::fromUtf8(table[number]);
}

// Returns the new text with its length, or nullopt when nothing is to change: a number outside 0
// to 8, or an opening mark in a box that is neither the first nor the last. Letters are appended
// in whichever box has the focus.
std::optional<BoxEdit> insertSpecialCharacter(const QString &text, int number, int box, int lastBox)
{
    if (number < 0 || number > 8)
        return std::nullopt;
    const QString c = specialCharacter(number);
    if (number <= 6) {
        const QString result = text + c;
        return BoxEdit{result, int(result.size())};
    }
    // Tested before the last box, so in a one-word sentence, where box 1 is both, the mark goes in
    // front: "Hablas" with 7 becomes "¿Hablas".
    if (box == 1) {
        if (text.isEmpty())
            return BoxEdit{c, int(c.size())};
        const QString result = c + text;
        return BoxEdit{result, int(result.size())};
    }
    if (box == lastBox) {
        const QString result = text + c;
        return BoxEdit{result, int(result.size())};
    }
    return std::nullopt;
}

// --- The answer labels ----------------------------------------------------------------------------

QStringList answerWords(const QString &sentence)
{
    // The list starts with one empty label, so even an empty sentence yields one entry. Each space
    // opens another label: two spaces in a row leave an empty one between the words, and a
    // trailing space leaves one at the end.
    QStringList labels{QString()};
    QString word;
    for (const QChar c : sentence) {
        if (c == u' ') {
            labels.back() = word.trimmed();
            word.clear();
            labels.append(QString());
        } else {
            word += c;
            labels.back() = word.trimmed();
        }
    }
    return labels;
}

// A sentence is refused when it is blank, is the word "None", or splits into more labels than
// there are boxes; empty labels count towards that limit.
bool boxesCanTake(const QString &sentence)
{
    if (sentence.trimmed().isEmpty() || sentence == QLatin1String("None"))
        return false;
    const QStringList words = answerWords(sentence);
    if (words.size() > kWordBoxes)
        return false;
    // A word made of marks alone is refused because checkBox answers Nothing to a lone mark, and
    // the learner could not get past that box. Empty labels are let through.
    return std::none_of(words.begin(), words.end(), [](const QString &word) {
        return !word.isEmpty()
            && std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); });
    });
}

// --- The answer check ----------------------------------------------------------------------------

CheckResult checkBox(const CheckInput &in)
{
    // Starts from the errors still pending, so each early return below hands them back unchanged
    // unless it sets one itself.
    CheckResult result{CheckOutcome::Nothing, in.pendingCapital, in.pendingPunctuation};
    const QString t = in.typed.trimmed();
    const QString &e = in.expected;
    if (t.isEmpty())
        return result;
    if (t.contains(u' ')) {
        result.outcome = CheckOutcome::OneWordPerBox;
        return result;
    }
    // A lone mark counts as an answer still being typed: no error and no move to the next box.
    if (isOneOf(t, {"?", "¿", ",", "!", "¡", ".", "'"}))
        return result;
    if (in.box == 1 && name_checks::IsCapitalMissing(t, e)) {
        result.pendingCapital = true;
        result.outcome = CheckOutcome::CapitalDisplay;
        return result;
    }
    // Earlier boxes are not compared with their expected word here; a wrong word comes to light
    // only when the last box compares the whole sentence.
    if (in.box != in.lastBox) {
        result.outcome = CheckOutcome::NextBox;
        return result;
    }

    // The last box: the end mark, then the whole sentence.
    if (t.right(1) != e.right(1)) {
        // Practice stops at once to show the mark. The test phase only records the error and goes
        // on to the comparison of the whole sentence below.
        result.pendingPunctuation = true;
        if (in.practice) {
            result.outcome = CheckOutcome::PunctuationDisplay;
            return result;
        }
    }
    // The flags are copied and then cleared, so whatever the final verdict is, the next check
    // starts with none pending.
    const bool capital = result.pendingCapital;
    const bool punctuation = result.pendingPunctuation;
    result.pendingCapital = false;
    result.pendingPunctuation = false;
    // Exactly one pending error gets its own display. With both or neither, the answer is wrong,
    // and that is reported once: while a wrong answer is on display the result is Nothing.
    if (in.answer == in.sentence.trimmed())
        result.outcome = CheckOutcome::Right;
    else if (capital && !punctuation)
        result.outcome = CheckOutcome::CapitalDisplay;
    else if (!capital && punctuation)
        result.outcome = CheckOutcome::PunctuationDisplay;
    else
        result.outcome = in.wrongAnswerShown ? CheckOutcome::Nothing : CheckOutcome::WrongAnswer;
    return result;
}

// Unused boxes at the end vanish in the final trim: "Yo", "hablo.", "" gives "Yo hablo.". An empty
// box between two words leaves a double space, which mirrors how answerWords splits one.
QString joinAnswer(const QStringList &boxTexts)
{
    QString answer;
    for (const QString &text : boxTexts)
        answer += text.trimmed() + u' ';
    return answer.trimmed();
}

// Start and length of the letter to correct. An opening mark is skipped, so "¿como" gives {1, 1},
// the "c".
Selection capitalSelection(const QString &typed)
{
    const bool opening = typed.startsWith(u'¿') || typed.startsWith(u'¡');
    return {opening ? 1 : 0, 1};
}

// Start and length of what to select at the end of the box; a length of 0 only places the cursor
// after the text, as when the mark was left out: "hablo" against "hablo." gives {5, 0}.
Selection punctuationSelection(const QString &typed, const QString &expected)
{
    const QString ee = expected.right(1);
    const QString tt = typed.right(1);
    const int length = int(typed.size());
    if (isOneOf(ee, {".", ",", "?", "!", "¿", "¡", "'"})) {
        // The end mark already agrees, which can happen when the error was pending from an earlier
        // check, so the character before it is selected: "habla." gives {4, 1}. The max keeps a
        // lone mark from giving a negative start.
        if (tt == ee)
            return {std::max(0, length - 2), 1};
        if (isOneOf(tt, {",", "?", "!", "¿", "¡"}))
            return {length - 1, 1};
        return {length, 0};
    }
    // No mark is expected here, so a typed one is surplus and gets selected.
    if (isOneOf(tt, {"?", "¿", ",", "!", "¡", ".", "'"}))
        return {length - 1, 1};
    return {length, 0};
}

// --- Speech ---------------------------------------------------------------------------------------

QString spokenAnswerWord(const QString &word, int index)
{
    // Word 1 loses only an opening mark and the other words only a closing question mark, so a
    // single "¿Hablas?" is spoken as "Hablas?".
    if (index == 1)
        return word.startsWith(u'¿') || word.startsWith(u'¡') ? word.mid(1) : word;
    return word.endsWith(u'?') ? word.chopped(1) : word;
}

// Gives one to three parts, since the spoken tense takes three words at most. With more than two
// spaces the middle part holds everything in between: "A B C D" gives "A", "B C", "D".
QStringList tenseWords(const QString &tenseName)
{
    const qsizetype first = tenseName.indexOf(u' ');
    if (first < 0)
        return {tenseName};
    const qsizetype last = tenseName.lastIndexOf(u' ');
    if (first == last)
        return {tenseName.left(first).trimmed(), tenseName.mid(first + 1).trimmed()};
    return {tenseName.left(first).trimmed(), tenseName.mid(first, last - first).trimmed(),
            tenseName.mid(last + 1).trimmed()};
}

// --- Labels, pictures and hints -------------------------------------------------------------------

Bilingual moodOf(int tense)
{
    // There is no lower bound, so 0 also gives the indicative; whatever lies above 10 is
    // subjunctive.
    if (tense <= 7)
        return {QStringLiteral("Indicative"), QStringLiteral("Indicativo")};
    if (tense == 8 || tense == 9)
        return {QStringLiteral("Conditional"), QStringLiteral("Condicional")};
    if (tense == 10)
        return {QStringLiteral("Imperative"), QStringLiteral("Imperativo")};
    return {QStringLiteral("Subjunctive"), QStringLiteral("Subjuntivo")};
}

// Indexes 6, 8 and 10 have no caption: those headers show values (tense limit, tense, mood), and
// ShowTenseHeaders skips the empty result before filling them itself.
Bilingual headerCaption(int index)
{
    switch (index) {
    case 0: return {QStringLiteral("Max Tense"), QStringLiteral("Tiempo Máximo")};
    case 1: return {QStringLiteral("Tense"), QStringLiteral("Tiempo")};
    case 2: return {QStringLiteral("Active Level"), QStringLiteral("Nivel Activo")};
    case 3: return {QStringLiteral("of"), QStringLiteral("de")};
    case 4: return {QStringLiteral("Total Score"), QStringLiteral("Puntos")};
    case 5: return {QStringLiteral("User"), QStringLiteral("Usuario")};
    case 7: return {QStringLiteral("Score This Level"), QStringLiteral("Puntos Este Nivel")};
    case 9: return {QStringLiteral("Mood"), QStringLiteral("Modo")};
    default: return {};
    }
}

// Numbered differently from headerCaption: index 1 is "Puntos Máximos" here but "Tense" there, so
// the two tables cannot be swapped.
QString loadingHeaderCaption(int index)
{
    static const char *const captions[] = {"Tiempo Máximo", "Puntos Máximos", "Nivel Activo", "de",
                                           "Puntos - Todos Niveles", "Oración Número", "de",
                                           "Puntos Este Nivel", "Tiempo"};
    return index >= 0 && index <= 8 ? QString::fromUtf8(captions[index]) : QString();
}

QString typingHelp(long learnerCode)
{
    switch (learnerCode) {
    case 1:
        return QStringLiteral("Capitals and punctuation must be perfect to continue to next sentence.");
    case 2:
    case 3:
        return QStringLiteral("Para crear acento, añadir '.") + QStringLiteral("   <>   ")
            + QStringLiteral("Para crear la ñ, añadir ~ a la n.") + QStringLiteral("   <>   ")
            + QStringLiteral("Para crear la ü, añadir * a la u.");
    case 4:
        return QStringLiteral("Las mayúsculas y la puntuación deben estar correctas para seguir.");
    default:
        return {};
    }
}

QString phasePicture(long learnerCode, int phase)
{
    // A phase other than 2 gets the practice picture.
    const bool translated = learnerCode == 2 || learnerCode == 4;
    const bool test = phase == 2;
    if (translated)
        return QString::fromUtf8(test ? res::TestBackgroundTranslated : res::PracticeBackgroundTranslated);
    return QString::fromUtf8(test ? res::TestBackground : res::PracticeBackground);
}

QString buttonHint(int index, long learnerCode, bool grammarDone)
{
    const bool english = isEnglishInterface(learnerCode);
    QString text;
    switch (index) {
    case 0:
        text = english ? QStringLiteral("here to repeat the sentence") : QStringLiteral("aquí para repetir la oración");
        break;
    case 1:
        text = english ? QStringLiteral("to return to Main Menu") : QStringLiteral("para regresar al menú principal");
        break;
    case 2:
        if (grammarDone)
            text = english ? QStringLiteral("to View and Print Diploma") : QStringLiteral("para ver o imprimir el diploma");
        else
            text = english ? QStringLiteral("to get help with \"Ser\", \"Estar\" and Diacriticals")
                           : QStringLiteral("para ayuda con el uso de los acentos");
        break;
    case 3:
        text = english ? QStringLiteral("to get help") : QStringLiteral("para ayuda con esta sección");
        break;
    default:
        return {};
    }
    // The cases supply only the middle of the sentence; the opening words and the period are added
    // here, as in "Click to return to Main Menu." An unknown index has already returned empty.
    return (english ? QStringLiteral("Click ") : QStringLiteral("Hacer un Clic ")) + text + u'.';
}

QString answerLabelHint(long learnerCode, const QString &languageName)
{
    return (isEnglishInterface(learnerCode) ? QStringLiteral("Click here to hear word in ")
                                            : QStringLiteral("Da un clic aquí para oír la palabra en "))
        + languageName;
}

QString infinitiveHint(int index, long learnerCode, const QString &caption)
{
    const bool english = isEnglishInterface(learnerCode);
    const QString quoted = u'"' + caption + QStringLiteral("\".");
    if (index == 0 || index == 4)
        return english ? QStringLiteral("Click to hear the pronunciation of the infinitive ") + quoted
                       : QStringLiteral("Hacer un clic para oír la pronunciación del infinitivo ") + quoted;
    if (index == 1 || index == 5)
        return english ? QStringLiteral("Click to hear ") + caption + QStringLiteral(" pronunciation")
                       : QStringLiteral("Hacer un clic para oír la pronunciación en ") + caption + u'.';
    return {};
}

// --- Finishing a set ------------------------------------------------------------------------------

long tenseByLevel(int level)
{
    // Five levels make a tense, rounded up: levels 1 to 5 give 1, and level 6 gives (6 + 4) / 5 =
    // 2. Below level 1 there is no tense, hence 0.
    return level >= 1 ? (level + 4) / 5 : 0;
}

// With five levels a tense and a limit of 3, level 5 finishes tense 1, scores 25 and leads to
// level 6, set 1 of tense 2. Level 15 finishes the drill, and the next level stays 15.
SetOutcome finishSet(int drillLevel, long tenseLimit, const TenseOfLevel &tenseOfLevel)
{
    SetOutcome out;
    const long tense = tenseOfLevel(drillLevel);
    // Position of the set within its tense, 1 to 5; only the fifth finishes the tense.
    const int counter = drillLevel >= 1 ? (drillLevel - 1) % 5 + 1 : 1;
    if (counter == 5) {
        out.tenseFinished = tense;
        if (tense < tenseLimit)
            out.newTense = out.newLevel = true;
        else
            out.lastTense = true;
    } else {
        out.newLevel = true;
    }
    out.setScore = drillLevel * 5;
    // Either test is enough. The level test also ends the drill for a level beyond the limit that
    // is not the fifth of its tense, such as 17 with a limit of 3.
    out.drillFinished = drillLevel >= tenseLimit * 5 || out.lastTense;
    out.nextLevel = out.newLevel && !out.drillFinished ? drillLevel + 1 : drillLevel;
    out.nextSetNumber = out.nextLevel >= 1 ? (out.nextLevel - 1) % 5 + 1 : 1;
    out.nextTense = out.nextLevel == drillLevel ? tense : tenseOfLevel(out.nextLevel);
    // Judged on the tense that comes next, so it is already true on entering the last tense: level
    // 10 with a limit of 3 leads to level 11 and tense 3, with the drill not yet finished.
    out.atTenseLimit = out.nextTense >= tenseLimit;
    return out;
}

// The locale is fixed so that the month name stays English whatever the system's language. The
// pattern puts a comma after the month as well as after the day.
QString finishedDate(const QDate &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMMM, d, yyyy"));
}

} // namespace kld::drill
