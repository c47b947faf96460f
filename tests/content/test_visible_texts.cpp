// What the learner reads and hears, spelled right: every text of every program (its string
// literals: message boxes, labels, hints, tour captions, certificate texts), the texts of the
// content lists (recordings, buttons, pages and other pictures with words) and the menu entries,
// each line in the dictionary of its language (hunspell en_US; es_ES or es_MX) or among the
// reviewed exceptions.
#include "support/spelling.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using kld::test::spellingExceptions;
using kld::test::unknownWords;
using kld::test::wordsOf;

namespace {

enum class Language { English, Spanish, Either };

struct Text {
    QString where;
    QString text;
    Language language = Language::Either; // Either: the words of each line decide
};

// --- Where the texts are ---------------------------------------------------------------------------

QChar escaped(QChar c)
{
    switch (c.unicode()) {
    case 'n': return u'\n';
    case 'r': return u'\r';
    case 't': return u'\t';
    default: return c;
    }
}

// The string literals of a C++ source, comments left out; literals that follow each other with only
// blanks or comments between them are one text, as the compiler joins them.
QStringList stringLiterals(const QString &source)
{
    QStringList literals;
    bool joinNext = false;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = source.at(i);
        if (source.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = source.indexOf(u'\n', i);
            i = end < 0 ? n : end;
        } else if (source.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            // A character literal, or a digit separator ("1'000") to step over.
            if (i > 0 && source.at(i - 1).isDigit()) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && source.at(j) != u'\'')
                j += source.at(j) == u'\\' ? 2 : 1;
            i = j + 1;
            joinNext = false;
        } else if (c == u'"') {
            QString text;
            qsizetype j = i + 1;
            while (j < n && source.at(j) != u'"') {
                if (source.at(j) == u'\\' && j + 1 < n) {
                    text += escaped(source.at(j + 1));
                    j += 2;
                } else {
                    text += source.at(j++);
                }
            }
            if (joinNext && !literals.isEmpty())
                literals.last() += text;
            else
                literals << text;
            joinNext = true;
            i = j + 1;
        } else {
            if (!c.isSpace())
                joinNext = false;
            ++i;
        }
    }
    return literals;
}

// The texts of a content list: what a recording says (in its language, phonemes "[[...]]" left
// out) and the words that its pictures show.
std::vector<Text> listTexts(const QString &path, const QString &content)
{
    std::vector<Text> texts;
    static const QRegularExpression phonemes(QStringLiteral("\\[\\[.*?\\]\\]"));
    for (const QString &line : content.split(u'\n')) {
        if (line.trimmed().startsWith(u'#'))
            continue;
        QStringList fields = line.split(u'|');
        for (QString &field : fields)
            field = field.trimmed();
        const QString kind = fields.value(0);
        const auto add = [&](const QString &text, Language language = Language::Either) {
            if (!text.isEmpty())
                texts.push_back({path, text, language});
        };
        if (kind == QLatin1String("say") && fields.size() >= 4) {
            add(QString(fields.at(3)).replace(phonemes, QStringLiteral(" ")),
                fields.at(2) == QLatin1String("en") ? Language::English : Language::Spanish);
        } else if (kind == QLatin1String("button") || kind == QLatin1String("word")) {
            add(fields.value(4));
        } else if (kind == QLatin1String("background")) {
            add(fields.value(5));
        } else if (kind == QLatin1String("screen")) {
            add(fields.value(6));
        } else if (kind == QLatin1String("page")) {
            add(fields.value(5));
            // Lines that begin with ">" show what to type, not words.
            for (const QString &pageLine : fields.value(6).split(QStringLiteral("¶")))
                if (!pageLine.startsWith(u'>'))
                    add(pageLine);
        }
    }
    return texts;
}

// The menu entries' names and comments.
std::vector<Text> desktopEntryTexts(const QString &path, const QString &content)
{
    std::vector<Text> texts;
    static const QRegularExpression entry(QStringLiteral("kld_add_desktop_entry\\(([^)]*)\\)"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (auto it = entry.globalMatch(content); it.hasNext();) {
        const QString call = it.next().captured(1);
        for (auto q = quoted.globalMatch(call); q.hasNext();)
            texts.push_back({path, q.next().captured(1), Language::Either});
    }
    return texts;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::vector<Text> courseTexts(const QString &sourceDir)
{
    std::vector<Text> texts;
    QDirIterator files(sourceDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString where = path.mid(sourceDir.size() + 1);
        if (path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".h"))) {
            for (const QString &literal : stringLiterals(readText(path)))
                texts.push_back({where, literal, Language::Either});
        } else if (path.endsWith(QLatin1String(".list"))) {
            for (Text &text : listTexts(where, readText(path)))
                texts.push_back(std::move(text));
        } else if (path.endsWith(QLatin1String("CMakeLists.txt"))) {
            for (Text &text : desktopEntryTexts(where, readText(path)))
                texts.push_back(std::move(text));
        }
    }
    return texts;
}

// --- What is a line of words -----------------------------------------------------------------------

// A name in the code joins words with capitals inside: "LabMain", "KLDPix".
bool hasInnerCapital(const QString &word)
{
    static const QRegularExpression innerCapital(QStringLiteral("\\p{Ll}\\p{Lu}|\\p{Lu}\\p{Lu}\\p{Ll}"));
    return innerCapital.match(word).hasMatch();
}

// A literal that is a name in the code, not a text: one token with marks that no word has, or in
// one case, or with a capital inside ("LabMain", "KLDRES", "mbox", "$10MS", "photo.png").
bool isCodeName(const QString &line)
{
    static const QRegularExpression token(QStringLiteral("^[\\w$.:/%\\\\-]*$"));
    static const QRegularExpression marks(QStringLiteral("[_$.:/%\\\\\\d]"));
    if (line.contains(u' ') || !token.match(line).hasMatch())
        return false;
    return marks.match(line).hasMatch() || hasInnerCapital(line) || line == line.toLower() || line == line.toUpper();
}

// Style sheets, queries and other code in a literal ("color: red;", "a = ?", "{...}").
bool isCode(const QString &line)
{
    static const QRegularExpression codeMarks(QStringLiteral("[{};=<>]"));
    return codeMarks.match(line).hasMatch();
}

// The lines of a text: line breaks, and the " · " and " / " that join two languages, part them.
QStringList linesOf(const QString &text)
{
    static const QRegularExpression parts(QStringLiteral("[\\r\\n]+| · | / "));
    QStringList lines;
    for (const QString &line : text.split(parts, Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !isCodeName(trimmed) && !isCode(trimmed))
            lines << trimmed;
    }
    return lines;
}

// The words of a line that are words: single letters ("añadir ~ a la n") and names with a capital
// inside ("QLabel") are not.
QStringList checkedWords(const QString &line)
{
    QStringList words = wordsOf(line);
    words.removeIf([](const QString &word) { return word.size() < 2 || hasInnerCapital(word); });
    return words;
}

struct Dictionaries {
    QSet<QString> unknownEnglish;
    QSet<QString> unknownSpanish; // in neither es_ES nor es_MX
    QSet<QString> exceptionsEnglish = spellingExceptions(QStringLiteral("en"));
    QSet<QString> exceptionsSpanish = spellingExceptions(QStringLiteral("es"));

    bool english(const QString &word) const
    {
        return !unknownEnglish.contains(word) || exceptionsEnglish.contains(word);
    }
    bool spanish(const QString &word) const
    {
        return !unknownSpanish.contains(word) || exceptionsSpanish.contains(word);
    }
};

// A line's language, where the text does not say: the language that knows more of its words; on a
// tie, Spanish for a line with a Spanish letter or mark, else either.
Language languageOf(const QString &line, const QStringList &words, const Dictionaries &dictionaries)
{
    const auto english = std::count_if(words.begin(), words.end(),
                                       [&](const QString &word) { return dictionaries.english(word); });
    const auto spanish = std::count_if(words.begin(), words.end(),
                                       [&](const QString &word) { return dictionaries.spanish(word); });
    static const QRegularExpression spanishMarks(QStringLiteral("[áéíóúñÁÉÍÓÚÑ¿¡]"));
    if (english != spanish)
        return english > spanish ? Language::English : Language::Spanish;
    return spanishMarks.match(line).hasMatch() ? Language::Spanish : Language::Either;
}

struct Misspelling {
    QString word;
    Language language;
    QString where;
    bool operator<(const Misspelling &other) const
    {
        return std::tie(word, language, where) < std::tie(other.word, other.language, other.where);
    }
};

QString describe(const std::vector<Misspelling> &misspellings)
{
    QStringList lines;
    for (const Misspelling &m : misspellings) {
        const char *language = m.language == Language::English ? "en" : m.language == Language::Spanish ? "es" : "en/es";
        lines << QStringLiteral("%1 (%2) in %3").arg(m.word, QString::fromLatin1(language), m.where);
    }
    lines.removeDuplicates();
    return lines.join(u'\n');
}

// The words of the texts that the dictionary of their line's language lacks, in neither exceptions.
std::vector<Misspelling> misspellingsIn(const std::vector<Text> &texts, QString *error)
{
    struct Line {
        const Text *text;
        QString line;
        QStringList words;
    };
    std::vector<Line> lines;
    QStringList allWords;
    for (const Text &text : texts) {
        for (const QString &line : linesOf(text.text)) {
            const QStringList words = checkedWords(line);
            if (!words.isEmpty()) {
                lines.push_back({&text, line, words});
                allWords += words;
            }
        }
    }
    allWords.removeDuplicates();
    Dictionaries dictionaries;
    const auto unknownIn = [&](const char *dictionary) {
        const QStringList unknown = unknownWords(QString::fromLatin1(dictionary), allWords, error);
        return QSet<QString>(unknown.begin(), unknown.end());
    };
    dictionaries.unknownEnglish = unknownIn("en_US");
    dictionaries.unknownSpanish = unknownIn("es_ES").intersect(unknownIn("es_MX"));
    if (!error->isEmpty())
        return {};

    std::vector<Misspelling> found;
    for (const Line &line : lines) {
        const Language language = line.text->language == Language::Either
                                      ? languageOf(line.line, line.words, dictionaries)
                                      : line.text->language;
        for (const QString &word : line.words) {
            const bool known = language == Language::English   ? dictionaries.english(word)
                               : language == Language::Spanish ? dictionaries.spanish(word)
                                                               : dictionaries.english(word) || dictionaries.spanish(word);
            if (!known)
                found.push_back({word, language, line.text->where});
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

QStringList wordsIn(const std::vector<Misspelling> &misspellings)
{
    QStringList words;
    for (const Misspelling &m : misspellings)
        words << m.word;
    return words;
}

// --- The tests -------------------------------------------------------------------------------------

TEST(VisibleTexts, EveryWordOfEveryProgramIsSpelledRight)
{
    const std::vector<Text> texts = courseTexts(QStringLiteral(KLD_SOURCE_DIR));
    ASSERT_GT(texts.size(), 2000u);
    QString error;
    const std::vector<Misspelling> found = misspellingsIn(texts, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(found.empty()) << "not in the dictionary of their language, nor in "
                                  "data/content/spelling-exceptions.txt:\n"
                               << describe(found).toStdString();
}

TEST(VisibleTexts, TheLiteralsOfASourceAreItsTextsWithoutComments)
{
    const QString source = QStringLiteral(
        "// \"not a text\"\n"
        "const char *a = \"Do you want \"   /* \"nor this\" */\n"
        "                \"to quit?\\r\\nOK\";\n"
        "char quote = '\"'; int n = 1'000; auto b = QStringLiteral(\"Tab\\there\");\n");
    EXPECT_EQ(stringLiterals(source),
              (QStringList{QStringLiteral("Do you want to quit?\r\nOK"), QStringLiteral("Tab\there")}));
}

struct LineCase {
    const char *text;
    Language language;
    QStringList misspelled;
};

// Each line is read in its language; a word right in the other language is still wrong.
TEST(VisibleTexts, AWordIsCheckedInTheLanguageOfItsLine)
{
    const LineCase cases[] = {
        {"Si continúas, se tendrá que abrir el program de nuevo.", Language::Either, {QStringLiteral("program")}},
        {"Capitals must be pefect.", Language::Either, {QStringLiteral("pefect")}},
        {"Lenguage", Language::Either, {QStringLiteral("Lenguage")}},
        {"Da un clic para oir la palabra.", Language::Either, {QStringLiteral("oir")}},
        {"Words and Pictures · Palabras y dibujos", Language::Either, {}},
        {"Por favor, escribe tu contraseña.", Language::Spanish, {}},
        {"Please wait.", Language::Spanish, {QStringLiteral("Please"), QStringLiteral("wait")}},
        {"LabMain", Language::Either, {}},
        {"Error at KLDPix: QLabel", Language::Either, {}},
        {"QLabel { color: rgba(0, 0, 0, 0); }", Language::Either, {}},
        {"My sister [[l'Ivz]] in the city.", Language::English, {}},
    };
    for (const LineCase &c : cases) {
        std::vector<Text> texts;
        const QString text = QString::fromUtf8(c.text);
        if (text.contains(QLatin1String("[[")))
            texts = listTexts(QStringLiteral("case"), QStringLiteral("say | X | en | ") + text);
        else
            texts.push_back({QStringLiteral("case"), text, c.language});
        QString error;
        const std::vector<Misspelling> found = misspellingsIn(texts, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(wordsIn(found), c.misspelled) << c.text;
    }
}

} // namespace
