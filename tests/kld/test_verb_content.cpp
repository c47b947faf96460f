// The shipped verb-drill content: sixteen tenses, eighty verb sets in their field layouts, sentences
// the drill can ask and check for every learner code, and words that the dictionaries know.
#include "kld_resources.h"
#include "rez_fixture.h"
#include "shared/data/data_access.h"
#include "support/spelling.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace kld;
using kld::test::RezTest;
using kld::test::expectKnownWords;
using kld::test::unknownWords;
using Label = DrillContentForm::Label;

namespace {

struct VerbSet {
    int level;
    int tense;
    QStringList data;
    QStringList dataOther;
};

std::vector<VerbSet> readVerbSets()
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM V1 ORDER BY GrammarLevel"), rs);
    std::vector<VerbSet> sets;
    for (; !rs.Eof(); rs.MoveNext())
        sets.push_back({rs.value(QStringLiteral("GrammarLevel")).toInt(),
                        rs.value(QStringLiteral("SortOrder")).toInt(),
                        rs.value(QStringLiteral("Data")).toString().split(u'+'),
                        rs.value(QStringLiteral("DataOther")).toString().split(u'+')});
    return sets;
}

struct TenseRow {
    int sortOrder;
    QString english;
    QString spanish;
};

std::vector<TenseRow> readTenses()
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Tenses ORDER BY SortOrder"), rs);
    std::vector<TenseRow> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back({rs.value(QStringLiteral("SortOrder")).toInt(),
                        rs.value(QStringLiteral("Tense")).toString(),
                        rs.value(QStringLiteral("TenseTranslation")).toString()});
    return rows;
}

// Fields of Data and DataOther that each tense group reads.
std::pair<int, int> fieldCounts(int tense)
{
    switch (rez::groupOf(tense)) {
    case rez::TenseGroup::Simple:
        return {7, 11};
    case rez::TenseGroup::Imperative:
        return {5, 5};
    case rez::TenseGroup::ConditionalOrSubjunctive:
        return {4, 7};
    case rez::TenseGroup::None:
        break;
    }
    return {0, 0};
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool hasLetter(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

// The problems the drill would have with a sentence it asks; empty when there are none.
QStringList sentenceProblems(const QString &sentence)
{
    QStringList problems;
    if (sentence.trimmed().isEmpty())
        return {QStringLiteral("empty")};
    if (sentence != sentence.trimmed() || sentence.contains(QLatin1String("  ")))
        problems << QStringLiteral("spacing");
    const QStringList words = sentence.split(u' ');
    if (words.size() > 7)
        problems << QStringLiteral("more than 7 words");
    for (const QString &word : words)
        if (!hasLetter(word))
            problems << QStringLiteral("a word that is only a mark: '%1'").arg(word);
    if (sentence.normalized(QString::NormalizationForm_C) != sentence)
        problems << QStringLiteral("not NFC");
    if (hasDigit(sentence))
        problems << QStringLiteral("digits");
    const qsizetype first = sentence.startsWith(u'¡') || sentence.startsWith(u'¿') ? 1 : 0;
    const QString letter = sentence.mid(first, 1);
    if (letter.normalized(QString::NormalizationForm_D).size() > 1 && letter != letter.toLower())
        problems << QStringLiteral("begins with a capital accented vowel");
    if (letter != letter.toUpper())
        problems << QStringLiteral("begins in lower case");
    return problems;
}

QString describe(const VerbSet &set)
{
    return QStringLiteral("level %1 (tense %2)").arg(set.level).arg(set.tense);
}

TEST_F(RezTest, SixteenTensesInTheDrillOrder)
{
    const std::vector<TenseRow> tenses = readTenses();
    ASSERT_EQ(tenses.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(tenses[i].sortOrder, i + 1);
        // The tense is spoken word by word, and only three words are told apart.
        for (const QString &name : {tenses[i].english, tenses[i].spanish}) {
            EXPECT_FALSE(name.isEmpty()) << i + 1;
            EXPECT_LE(name.split(u' ').size(), 3) << name.toStdString();
            EXPECT_TRUE(sentenceProblems(name).isEmpty()) << name.toStdString();
        }
    }
    EXPECT_EQ(tenses[0].english, QStringLiteral("Present"));
    EXPECT_EQ(tenses[9].english, QStringLiteral("Imperative"));
}

// The drill speaks a tense name word by word, each word from the recording of that name.
TEST_F(RezTest, EveryTenseWordHasItsRecording)
{
    QSet<QString> recordings;
    for (const QString &name : res::askedNames())
        recordings.insert(name.toUpper());
    for (const TenseRow &tense : readTenses())
        for (const QString &name : {tense.english, tense.spanish})
            for (const QString &word : name.split(u' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(recordings.contains(word.toUpper())) << word.toStdString();
}

TEST_F(RezTest, EightyVerbSetsInTheirFieldLayouts)
{
    const std::vector<VerbSet> sets = readVerbSets();
    ASSERT_EQ(sets.size(), 80u);
    for (int i = 0; i < 80; ++i) {
        const VerbSet &set = sets[i];
        ASSERT_EQ(set.level, i + 1);
        EXPECT_EQ(set.tense, i / 5 + 1) << describe(set).toStdString();
        const auto [english, spanish] = fieldCounts(set.tense);
        EXPECT_EQ(set.data.size(), english) << describe(set).toStdString();
        EXPECT_EQ(set.dataOther.size(), spanish) << describe(set).toStdString();
        for (const QString &field : set.data + set.dataOther) {
            EXPECT_FALSE(field.isEmpty()) << describe(set).toStdString();
            EXPECT_EQ(field, field.trimmed()) << describe(set).toStdString() << ": '" << field.toStdString() << "'";
            EXPECT_EQ(field, field.normalized(QString::NormalizationForm_C)) << describe(set).toStdString();
            EXPECT_FALSE(hasDigit(field)) << describe(set).toStdString();
        }
        if (rez::groupOf(set.tense) == rez::TenseGroup::ConditionalOrSubjunctive) {
            EXPECT_EQ(set.dataOther[1], set.dataOther[1].toLower())
                << describe(set).toStdString() << ": the Spanish lead-in is lower-cased by the drill";
        }
    }
}

// Every sentence the drill asks, for all levels and learner codes, in both phases.
TEST_F(RezTest, EverySentenceOfEveryLevelAndLearnerCodeCanBeAsked)
{
    const std::vector<VerbSet> sets = readVerbSets();
    ASSERT_EQ(sets.size(), 80u);
    int asked = 0;
    for (const VerbSet &set : sets) {
        const int persons = set.tense == rez::kImperative ? 4 : 5;
        for (int code = 1; code <= 4; ++code) {
            for (int phase = 1; phase <= 2; ++phase) {
                load(set.level, set.tense, code, phase);
                EXPECT_FALSE(form.infinitive[0].isEmpty()) << describe(set).toStdString();
                EXPECT_FALSE(form.infinitive[4].isEmpty()) << describe(set).toStdString();
                QSet<QString> seen;
                for (int index = 1; index <= persons; ++index) {
                    int position = index;
                    const auto [t5, t1] = record(position);
                    EXPECT_EQ(position, index);
                    for (const QString &sentence : {t5, t1}) {
                        const QStringList problems = sentenceProblems(sentence);
                        EXPECT_TRUE(problems.isEmpty())
                            << describe(set).toStdString() << " code " << code << ": \""
                            << sentence.toStdString() << "\": " << problems.join(", ").toStdString();
                    }
                    seen.insert(t5);
                    ++asked;
                }
                // Each person is asked once; the imperative's formal and familiar English coincide.
                if (set.tense != rez::kImperative) {
                    EXPECT_EQ(seen.size(), 5) << describe(set).toStdString() << " code " << code;
                }
            }
        }
    }
    EXPECT_EQ(asked, 2 * 4 * (75 * 5 + 5 * 4));
    EXPECT_TRUE(messages.empty());
}

TEST_F(RezTest, EveryWordIsInTheDictionaryOrAReviewedException)
{
    QStringList english, spanish;
    for (const VerbSet &set : readVerbSets()) {
        english += set.data;
        spanish += set.dataOther;
    }
    for (const TenseRow &tense : readTenses()) {
        english << tense.english;
        spanish << tense.spanish;
    }
    for (const QString &pronoun : rez::Pronouns())
        english << pronoun;
    for (const QString &pronoun : rez::PronounsOther())
        spanish << pronoun;
    expectKnownWords(QStringLiteral("en"), QStringLiteral("en_US"), english);
    expectKnownWords(QStringLiteral("es"), QStringLiteral("es_ES"), spanish);
}

TEST(SpellingCheck, FindsAWordTheDictionaryLacks)
{
    QString error;
    const QStringList unknown = unknownWords(QStringLiteral("es_ES"),
                                             {QStringLiteral("hablamos"), QStringLiteral("hablamoz")}, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(unknown, QStringList{QStringLiteral("hablamoz")});
}

} // namespace
