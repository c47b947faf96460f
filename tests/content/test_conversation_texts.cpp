// The conversation course's twenty level texts as shipped in UTF-8 (the build writes them in
// Windows-1252 with CR LF): the line format the conversation program reads, sentences that the test
// form's keys can type, notes long enough to be shown, and words that the dictionaries know.
#include "support/spelling.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

using kld::test::expectKnownWords;

namespace {

constexpr int kLevels = 20;
constexpr int kPairs = 5;

enum class Language { English, Spanish };

struct SentenceLine {
    QString key; // the recording name, "C<level>_<n>" (the Spanish line's "_S" left off)
    QString sentence;
    QString marker; // "LITER", "IDIOM" or "IDIOMA" as written; empty without a note
    QString note;
};

struct LevelText {
    int level = 0;
    QStringList problems; // of the file and its line format
    std::vector<SentenceLine> english;
    std::vector<SentenceLine> spanish;
};

bool inWindows1252(QChar c)
{
    static const QString upperHalfExtras = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff) || upperHalfExtras.contains(c);
}

// One line of a level text: key, blanks, "* ", the sentence and at most one note behind two blanks.
// The English line may have several blanks before the "*", the Spanish line has exactly one.
SentenceLine parseLine(const QString &line, Language language, QStringList &problems)
{
    static const QRegularExpression englishLine(QStringLiteral("^(C\\d+_\\d+) +\\* (.*)$"));
    static const QRegularExpression spanishLine(QStringLiteral("^(C\\d+_\\d+)_S \\* (.*)$"));
    const QRegularExpressionMatch match = (language == Language::English ? englishLine : spanishLine).match(line);
    if (!match.hasMatch()) {
        problems << QStringLiteral("not a %1 sentence line: %2")
                        .arg(language == Language::English ? QStringLiteral("English") : QStringLiteral("Spanish"),
                             line);
        return {};
    }
    SentenceLine parsed{match.captured(1), match.captured(2), {}, {}};
    // The markers in the order the program tries them on this side.
    const QStringList markers = language == Language::English
                                    ? QStringList{QStringLiteral("LITER"), QStringLiteral("IDIOM")}
                                    : QStringList{QStringLiteral("IDIOMA"), QStringLiteral("LITER")};
    for (const QString &marker : markers) {
        const QString written = QStringLiteral("  -  %1: ").arg(marker);
        const qsizetype at = parsed.sentence.indexOf(written);
        if (at < 0)
            continue;
        parsed.marker = marker;
        parsed.note = parsed.sentence.mid(at + written.size());
        parsed.sentence.truncate(at);
        if (parsed.note.contains(QStringLiteral("-  LITER: ")) || parsed.note.contains(QStringLiteral("-  IDIOM")))
            problems << QStringLiteral("more than one note: ") + line;
        break;
    }
    return parsed;
}

LevelText parseLevelText(int level, const QByteArray &bytes)
{
    LevelText text;
    text.level = level;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString content = decoder(bytes);
    if (decoder.hasError())
        text.problems << QStringLiteral("not UTF-8");
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text.problems << QStringLiteral("begins with a byte order mark");
    if (!content.endsWith(u'\n'))
        text.problems << QStringLiteral("the last line has no line break");
    const QStringList lines = content.chopped(content.endsWith(u'\n') ? 1 : 0).split(u'\n');
    if (lines.size() != 2 * kPairs)
        text.problems << QStringLiteral("%1 lines, not %2").arg(lines.size()).arg(2 * kPairs);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line != line.trimmed())
            text.problems << QStringLiteral("blanks or a carriage return at an end of line %1").arg(i + 1);
        for (QChar c : line)
            if (!inWindows1252(c))
                text.problems << QStringLiteral("line %1: U+%2 is not in Windows-1252")
                                     .arg(i + 1)
                                     .arg(c.unicode(), 4, 16, QLatin1Char('0'));
        const int pair = int(i / 2) + 1;
        const Language language = i % 2 == 0 ? Language::English : Language::Spanish;
        const SentenceLine parsed = parseLine(line, language, text.problems);
        const QString key = QStringLiteral("C%1_%2").arg(level).arg(pair);
        if (parsed.key != key)
            text.problems << QStringLiteral("line %1 has the key '%2', not %3").arg(i + 1).arg(parsed.key, key);
        (language == Language::English ? text.english : text.spanish).push_back(parsed);
    }
    return text;
}

LevelText readLevelText(int level)
{
    QFile file(QStringLiteral(KLD_SOURCE_DATA_DIR "/conversation/C%1.txt").arg(level));
    if (!file.open(QIODevice::ReadOnly)) {
        LevelText missing;
        missing.level = level;
        missing.problems << file.fileName() + QStringLiteral(": ") + file.errorString();
        return missing;
    }
    return parseLevelText(level, file.readAll());
}

std::vector<LevelText> readLevelTexts()
{
    std::vector<LevelText> texts;
    for (int level = 1; level <= kLevels; ++level)
        texts.push_back(readLevelText(level));
    return texts;
}

// What keeps a sentence from being typed with the test form's keys, or checked word by word: letters
// A to Z, and for Spanish the small accented vowels, "ñ", "¿" and "¡" of the function keys; the
// marks "," "." "?" "!" and, in English, the apostrophe of a contraction. A sentence begins with A to
// Z after an optional opening mark (the capital test knows no other capitals), ends with its closing
// mark, and has 2 to 7 words (the form has seven boxes) with single blanks between them.
QStringList sentenceProblems(const QString &sentence, Language language)
{
    if (sentence.isEmpty())
        return {QStringLiteral("empty")};
    QStringList problems;
    if (sentence != sentence.trimmed() || sentence.contains(QLatin1String("  ")))
        problems << QStringLiteral("blanks");
    const qsizetype words = sentence.split(u' ', Qt::SkipEmptyParts).size();
    if (words < 2 || words > 7)
        problems << QStringLiteral("%1 words").arg(words);
    const QString marks = language == Language::English ? QStringLiteral(" ',.?!") : QStringLiteral(" ,.?!¿¡áéíóúñ");
    for (qsizetype i = 0; i < sentence.size(); ++i) {
        const QChar c = sentence[i];
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                            (language == Language::Spanish && QStringLiteral("áéíóúñ").contains(c));
        if (!letter && !marks.contains(c))
            problems << QStringLiteral("'%1' cannot be typed").arg(c);
        const bool last = i == sentence.size() - 1;
        if ((c == u'¿' || c == u'¡') && i > 0)
            problems << QStringLiteral("'%1' inside the sentence").arg(c);
        if (QStringLiteral(".?!").contains(c) && !last)
            problems << QStringLiteral("'%1' before the end").arg(c);
        if (c == u',' && (last || sentence[i + 1] != u' '))
            problems << QStringLiteral("a comma that does not end a word");
        if (c == u'\'' && (i == 0 || last || !sentence[i - 1].isLetter() || !sentence[i + 1].isLetter()))
            problems << QStringLiteral("an apostrophe outside a word");
    }
    const QChar opening = sentence.front() == u'¿' || sentence.front() == u'¡' ? sentence.front() : QChar();
    const qsizetype firstAt = opening.isNull() ? 0 : 1;
    const QChar first = firstAt < sentence.size() ? sentence[firstAt] : QChar();
    if (first < u'A' || first > u'Z')
        problems << QStringLiteral("does not begin with A to Z");
    const QChar end = sentence.back();
    if (end != u'.' && end != u'?' && end != u'!')
        problems << QStringLiteral("does not end with '.', '?' or '!'");
    if (language == Language::Spanish && ((end == u'?') != (opening == u'¿') || (end == u'!') != (opening == u'¡')))
        problems << QStringLiteral("its opening and closing marks differ");
    problems.removeDuplicates();
    return problems;
}

std::string describe(const LevelText &text, int pair)
{
    return QStringLiteral("C%1 pair %2").arg(text.level).arg(pair).toStdString();
}

TEST(ConversationTexts, TwentyLevelsOfFivePairsInTheProgramsLineFormat)
{
    for (const LevelText &text : readLevelTexts()) {
        EXPECT_TRUE(text.problems.isEmpty()) << "C" << text.level << ": " << text.problems.join(u'\n').toStdString();
        EXPECT_EQ(text.english.size(), size_t(kPairs)) << "C" << text.level;
        EXPECT_EQ(text.spanish.size(), size_t(kPairs)) << "C" << text.level;
    }
}

TEST(ConversationTexts, EverySentenceCanBeTypedWithTheTestKeys)
{
    int sentences = 0;
    for (const LevelText &text : readLevelTexts()) {
        for (size_t i = 0; i < text.english.size() && i < text.spanish.size(); ++i) {
            const QString &english = text.english[i].sentence, &spanish = text.spanish[i].sentence;
            for (const auto &[sentence, language] : {std::pair{english, Language::English},
                                                     std::pair{spanish, Language::Spanish}}) {
                EXPECT_TRUE(sentenceProblems(sentence, language).isEmpty())
                    << describe(text, int(i) + 1) << ": \"" << sentence.toStdString() << "\": "
                    << sentenceProblems(sentence, language).join(u", ").toStdString();
                // The first level is for beginners: two or three words.
                if (text.level == 1) {
                    EXPECT_LE(sentence.split(u' ').size(), 3) << sentence.toStdString();
                }
                ++sentences;
            }
            // A translation asks, exclaims or states as its original does.
            EXPECT_EQ(english.right(1), spanish.right(1)) << describe(text, int(i) + 1);
        }
    }
    EXPECT_EQ(sentences, 2 * kPairs * kLevels);
}

// The program shows a note of 11 characters or more beside its arrow and drops a shorter one; every
// level has at least one.
TEST(ConversationTexts, EveryLevelHasNotesLongEnoughToBeShown)
{
    for (const LevelText &text : readLevelTexts()) {
        int notes = 0;
        for (const auto *side : {&text.english, &text.spanish}) {
            for (const SentenceLine &line : *side) {
                if (line.marker.isEmpty())
                    continue;
                ++notes;
                EXPECT_GE(line.note.size(), 11) << "C" << text.level << ": " << line.note.toStdString();
                EXPECT_EQ(line.note, line.note.trimmed()) << "C" << text.level;
            }
        }
        EXPECT_GT(notes, 0) << "C" << text.level;
    }
}

// English sentences and English-side notes in English, Spanish ones in Spanish.
TEST(ConversationTexts, EveryWordIsInTheDictionaryOrAReviewedException)
{
    QStringList english, spanish;
    for (const LevelText &text : readLevelTexts()) {
        for (const SentenceLine &line : text.english)
            english << line.sentence << line.note;
        for (const SentenceLine &line : text.spanish)
            spanish << line.sentence << line.note;
    }
    expectKnownWords(QStringLiteral("en"), english);
    expectKnownWords(QStringLiteral("es"), spanish);
}

struct SentenceCase {
    const char *sentence;
    Language language;
    const char *problem; // the expected problem, or nullptr for a sentence without any
};

TEST(ConversationTexts, SentenceCheckFindsWhatTheKeysCannotType)
{
    const SentenceCase cases[] = {
        {"¿Dónde está el baño?", Language::Spanish, nullptr},
        {"I'm fine, thanks.", Language::English, nullptr},
        {"Perdón, ¿dónde está el baño?", Language::Spanish, "'¿' inside the sentence"},
        {"Él vive aquí.", Language::Spanish, "does not begin with A to Z"},
        {"Tengo 2 hermanos.", Language::Spanish, "'2' cannot be typed"},
        {"Es una pregunta bien-hecha.", Language::Spanish, "'-' cannot be typed"},
        {"Qué vergüenza.", Language::Spanish, "'ü' cannot be typed"},
        {"Hola  amigo.", Language::Spanish, "blanks"},
        {"Hola amigo", Language::Spanish, "does not end with '.', '?' or '!'"},
        {"Dónde estás?", Language::Spanish, "its opening and closing marks differ"},
        {"¡Qué bien.", Language::Spanish, "its opening and closing marks differ"},
        {"Hello.", Language::English, "1 words"},
        {"We went to the beach every single summer.", Language::English, "8 words"},
        {"Yes. We did.", Language::English, "'.' before the end"},
        {"It is 'fine' now.", Language::English, "an apostrophe outside a word"},
        {"Café con leche.", Language::English, "'é' cannot be typed"},
        {"Sí ,claro.", Language::Spanish, "a comma that does not end a word"},
    };
    for (const SentenceCase &c : cases) {
        const QStringList problems = sentenceProblems(QString::fromUtf8(c.sentence), c.language);
        if (c.problem) {
            EXPECT_TRUE(problems.contains(QString::fromUtf8(c.problem)))
                << c.sentence << ": " << problems.join(u", ").toStdString();
        } else {
            EXPECT_TRUE(problems.isEmpty()) << c.sentence << ": " << problems.join(u", ").toStdString();
        }
    }
}

TEST(ConversationTexts, LineFormatCheckFindsMisplacedKeysMarkersAndLines)
{
    const QByteArray good = "C3_1      * Hello there.  -  LITER: Hello over there.\n"
                            "C3_1_S * Hola.  -  IDIOMA: Se dice al llegar.\n";
    QByteArray text;
    for (int pair = 1; pair <= kPairs; ++pair)
        text += QByteArray(good).replace("C3_1", "C3_" + QByteArray::number(pair));
    const LevelText parsed = parseLevelText(3, text);
    ASSERT_TRUE(parsed.problems.isEmpty()) << parsed.problems.join(u'\n').toStdString();
    EXPECT_EQ(parsed.english[0].sentence, QStringLiteral("Hello there."));
    EXPECT_EQ(parsed.english[0].note, QStringLiteral("Hello over there."));
    EXPECT_EQ(parsed.spanish[4].key, QStringLiteral("C3_5"));
    EXPECT_EQ(parsed.spanish[4].marker, QStringLiteral("IDIOMA"));

    struct Fault {
        QByteArray from, to;
        const char *problem; // a part of the problem reported
    };
    const Fault faults[] = {
        {"C3_1_S * ", "C3_1_S  * ", "not a Spanish sentence line"},
        {"C3_2      * ", "C4_2      * ", "has the key 'C4_2', not C3_2"},
        {"Se dice al llegar.\n", "Se dice al llegar. \n", "blanks or a carriage return"},
        {"\n", "\r\n", "blanks or a carriage return"},
        {"Hola.", "Hola \xE2\x86\x92 .", "U+2192 is not in Windows-1252"},
        {"Hello over there.", "Hi.  -  IDIOM: Hello over there.", "more than one note"},
        {"C3_5_S * Hola.  -  IDIOMA: Se dice al llegar.\n", "", "9 lines, not 10"},
        {"llegar.\nC3_5", "llegar.\n\xFF" "C3_5", "not UTF-8"},
    };
    for (const Fault &fault : faults) {
        QByteArray broken = text;
        const qsizetype at = broken.indexOf(fault.from);
        ASSERT_GE(at, 0) << fault.from.toStdString();
        broken.replace(at, fault.from.size(), fault.to);
        const QStringList problems = parseLevelText(3, broken).problems;
        EXPECT_TRUE(problems.join(u'\n').contains(QString::fromUtf8(fault.problem)))
            << fault.problem << " in:\n" << problems.join(u'\n').toStdString();
    }
    // A marker with one blank is no marker: it stays in the sentence, where no key can type it.
    QByteArray oneBlank = text;
    oneBlank.replace("  -  LITER: ", "  - LITER: ");
    const LevelText misread = parseLevelText(3, oneBlank);
    EXPECT_TRUE(misread.english[0].marker.isEmpty());
    EXPECT_TRUE(sentenceProblems(misread.english[0].sentence, Language::English).contains(QStringLiteral("'-' cannot be typed")));
}

} // namespace
