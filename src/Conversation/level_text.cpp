/*
 * Turns a level's text into the sentence, translation and recording name that a lesson form
 * displays. The calls build on each other: LoadLevelText fills the line tables in the shared
 * state, ParseTranslations splits them into sentence parts and notes, and PrepareSentenceParts
 * writes the chosen pair into the form's labels. The form is reached by control name, so its
 * Level(1) and SortOrder labels are the input and FilePrefix, T5 and T1 the output. A level that
 * cannot be used ends the program with a message instead of leaving partial tables.
 */
#include "level_text.h"

#include "conversation_mbox.h"
#include "requests.h"
#include "texts.h"
#include "word_check.h"

#include "platform/runtime_error.h"
#include "platform/text_1252.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"

#include <QFile>
#include <QWidget>

namespace kld::conversation {

using platform::RuntimeError;

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Strips NULs from the end only; one inside the text stays.
QString withoutTrailingNuls(QString text)
{
    while (text.endsWith(QChar(u'\0')))
        text.chop(1);
    return text;
}

void set(QWidget *form, const QString &name, const QString &value)
{
    forms::setControlValue(form, name, value);
}

// The program cannot go on without its level: the message, then the end.
void endWithMessage(const QString &text)
{
    // Emptied before the message opens, so nothing that runs meanwhile can use lines of an earlier
    // level.
    state().LevelLines = {};
    state().MessageText = text;
    ShowMBox();
    forms::endProgram();
}

// The first sentence of the level, either side, with more words than the lesson forms have boxes
// ("C3_2"); empty when every sentence fits.
QString sentenceBeyondTheBoxes(const LevelLineTables &tables)
{
    for (int n = 1; n <= kSentencesPerLevel; ++n) {
        for (const Side side : {Side::English, Side::Spanish}) {
            const QString &line = tables[side == Side::English ? 0 : 1][n];
            // The note is cut off first, so its words do not count towards the boxes. The Spanish
            // key has already lost its "_S", so both sides report the same name.
            const KeyAndText sentence = sentenceKeyAndText(splitSentenceNote(line.trimmed(), side).sentencePart, side);
            if (sentenceWords(sentence.text).count > SentenceWords::kBoxes)
                return sentence.key;
        }
    }
    return {};
}

} // namespace

LevelLineTables readLevelLines(const QByteArray &bytes)
{
    LevelLineTables tables{};
    // NULs go before the split: with "...\r\n" followed by NULs, the last piece would otherwise
    // not be empty and would pass for a line.
    const QString text = withoutTrailingNuls(platform::fromWindows1252(bytes));
    QStringList lines = text.split(kLineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line break
    constexpr int kLinesRead = 11;
    // Line i goes to table i % 2, entry i / 2 + 1: i = 0 gives English 1, i = 1 Spanish 1, i = 10
    // English 6. Entry 0 stays unused, and entries without a line stay empty.
    for (int i = 0; i < std::min<qsizetype>(lines.size(), kLinesRead); ++i)
        tables[i % 2][i / 2 + 1] = withoutTrailingNuls(lines.at(i));
    return tables;
}

SplitLine splitSentenceNote(const QString &line, Side side)
{
    struct Marker {
        const char *text;
        const char *note;
    };
    static constexpr Marker english[] = {{"-  LITER: ", "LITER "}, {"-  IDIOM: ", "IDIOM "}};
    static constexpr Marker spanish[] = {{"-  IDIOMA: ", "IDIOM "}, {"-  LITER: ", "LITER "}};
    // Table order is priority: the first marker found decides, even if the other one stands
    // earlier in the line. "IDIOMA" is reported as "IDIOM", so notes of both sides begin with the
    // same words.
    for (const Marker &marker : side == Side::English ? english : spanish) {
        const QString text = QString::fromLatin1(marker.text);
        const qsizetype at = line.indexOf(text);
        if (at >= 0)
            return {line.left(at).trimmed(), QString::fromLatin1(marker.note) + line.mid(at + text.size())};
    }
    return {line.trimmed(), {}};
}

KeyAndText sentenceKeyAndText(const QString &sentencePart, Side side)
{
    const qsizetype star = sentencePart.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {};
    // The English name stands before a blank, the Spanish one before "_S" and a blank.
    const qsizetype dropped = side == Side::English ? 1 : 3;
    // For "C1_4_S * Yo vivo" the star is at 7: left(4) gives "C1_4" and mid(9) the sentence. The
    // lower bound of 0 matters because left() with a negative count returns the whole string.
    return {sentencePart.left(std::max<qsizetype>(star - dropped, 0)).trimmed(), sentencePart.mid(star + 2)};
}

void LoadLevelText(QWidget *form)
{
    auto &s = state();
    const QString levelLabel = QStringLiteral("Level(1)");
    // An empty or non-numeric label also reads as 0. The 1 is written back, so the form shows the
    // level that is loaded.
    if (forms::controlValue(form, levelLabel).trimmed().toInt() == 0)
        set(form, levelLabel, QStringLiteral("1"));
    const QString name = QStringLiteral("C") + forms::controlValue(form, levelLabel).trimmed();

    QString path;
    try {
        if (ExtractResourceFile(name, path, QStringLiteral("Txt")) == ResourceAnswer::NotHeld) {
            endWithMessage(texts::resourceNotFound(name));
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw RuntimeError(file.exists() ? platform::err::PermissionDenied : platform::err::FileNotFound);
        const LevelLineTables tables = readLevelLines(file.readAll());
        file.close();
        // Removed before the length check, so a level refused for a long sentence leaves no file
        // behind.
        QFile::remove(path);
        if (const QString sentence = sentenceBeyondTheBoxes(tables); !sentence.isEmpty()) {
            endWithMessage(texts::sentenceBeyondTheBoxes(name, sentence));
            return;
        }
        // Stored last, once reading and checking have succeeded.
        s.LevelLines = tables;
    } catch (const RuntimeError &e) {
        endWithMessage(QStringLiteral("Error # %1 %2: %3").arg(e.number()).arg(e.description(), path));
    }
}

// Needs the tables of LoadLevelText. Entry 6, which a text of eleven lines would fill, is not used
// here.
void ParseTranslations()
{
    auto &s = state();
    for (int i = 1; i <= kSentencesPerLevel; ++i) {
        const SplitLine english = splitSentenceNote(s.LevelLines[0][i].trimmed(), Side::English);
        const SplitLine spanish = splitSentenceNote(s.LevelLines[1][i], Side::Spanish);
        s.SentenceParts[i] = {english.sentencePart, english.note, spanish.sentencePart, spanish.note};
    }
}

void PrepareSentenceParts(QWidget *form)
{
    const auto &s = state();
    const QString sortOrder = QStringLiteral("SortOrder");
    if (forms::controlValue(form, sortOrder).trimmed().toInt() == 0)
        set(form, sortOrder, QStringLiteral("1"));
    const int n = forms::controlValue(form, sortOrder).trimmed().toInt();
    // Outside 1 to 5 the labels keep their present texts.
    if (n >= 1 && n <= kSentencesPerLevel) {
        const KeyAndText english = sentenceKeyAndText(s.SentenceParts[n].english, Side::English);
        const KeyAndText spanish = sentenceKeyAndText(s.SentenceParts[n].spanish, Side::Spanish);
        // Languages 1 and 4 study English, 2 and 3 Spanish. FilePrefix gets a name such as "C1_4"
        // without "_S" either way; the listening form's SpeakPhrase adds the ending for Spanish
        // recordings.
        if (s.LearningLanguage == 1 || s.LearningLanguage == 4) {
            set(form, QStringLiteral("FilePrefix"), english.key);
            set(form, QStringLiteral("T5"), english.text);
            set(form, QStringLiteral("T1"), spanish.text);
        } else if (s.LearningLanguage == 2 || s.LearningLanguage == 3) {
            set(form, QStringLiteral("FilePrefix"), spanish.key);
            set(form, QStringLiteral("T5"), spanish.text);
            set(form, QStringLiteral("T1"), english.text);
        }
    }
    // True when nothing above has replaced the label's initial text; a first-sentence name is used
    // then.
    if (forms::controlValue(form, QStringLiteral("FilePrefix")) == QLatin1String("FilePrefix"))
        set(form, QStringLiteral("FilePrefix"), s.LearningLanguage < 3 ? QStringLiteral("C1_1") : QStringLiteral("C1_1_S"));
    yieldToEvents();
}

} // namespace kld::conversation
