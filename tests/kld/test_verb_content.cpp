// The shipped verb-drill content: sixteen tenses, eighty verb sets in their field layouts, sentences
// the drill can ask and check for every learner code, and words that the dictionaries know.
#include "drill_rules.h"
#include "kld_resources.h"
#include "rez_fixture.h"
#include "shared/data/data_access.h"
#include "support/spelling.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace kld;
using kld::test::expectKnownWords;
using kld::test::RezTest;
using kld::test::unknownWords;
using kld::test::wordsOf;
using Label = DrillContentForm::Label;

namespace {

// One row of table V1. The fields go by position: dataOther[0] is the infinitive, and in the
// conditional and subjunctive sets field 1 of both lists is the lead-in. In the present and
// preterite sets dataOther[1] to [5] are the yo, tú, él, nosotros and ellos forms, so the tests
// index by person number.
struct VerbSet {
    int level;
    int tense;
    QStringList data;
    QStringList dataOther;
};

std::vector<VerbSet> readVerbSets()
{
    data::Recordset rs;
    // The order matters: the layout test compares each set's place in the list with its level, so
    // an unsorted result would fail there.
    data::GetRS(QStringLiteral("SELECT * FROM V1 ORDER BY GrammarLevel"), rs);
    std::vector<VerbSet> sets;
    // The split keeps empty parts, so a doubled or trailing '+' shows up as an empty extra field
    // instead of vanishing, and the field counts and the empty-field check can catch it.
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
    // Sorted so that the tense with SortOrder n sits at index n - 1, which the tests rely on when
    // they pick tenses[0] and tenses[9].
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
    // The pair is the English count, then the Spanish count.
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
    // A tense outside the groups fails both counts, because splitting even an empty string gives a
    // list of one field, never of none.
    return {0, 0};
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool hasLetter(const QString &word)
{
    // False for an empty word too, so the empty part that a doubled space leaves in a split
    // sentence is reported like a lone mark.
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

// The problems the drill would have with a sentence it asks; empty when there are none.
QStringList sentenceProblems(const QString &sentence)
{
    QStringList problems;
    // An empty sentence is reported alone, since the checks below would only add noise about its
    // missing words.
    if (sentence.trimmed().isEmpty())
        return {QStringLiteral("empty")};
    // A doubled space also matters to the word split below: "Yo  hablo" splits into "Yo", "" and
    // "hablo", which uses up one of the seven words and is reported twice.
    if (sentence != sentence.trimmed() || sentence.contains(QLatin1String("  ")))
        problems << QStringLiteral("spacing");
    const QStringList words = sentence.split(u' ');
    if (words.size() > 7)
        problems << QStringLiteral("more than 7 words");
    for (const QString &word : words)
        if (!hasLetter(word))
            problems << QStringLiteral("a word that is only a mark: '%1'").arg(word);
    // A letter stored as a base plus a combining accent looks the same on screen but does not
    // compare equal to the single character, so only the composed form is accepted.
    if (sentence.normalized(QString::NormalizationForm_C) != sentence)
        problems << QStringLiteral("not NFC");
    if (hasDigit(sentence))
        problems << QStringLiteral("digits");
    // The condition covers both marks, as || binds tighter than ?:. In "¿Él habla?" first is 1 and
    // letter is "É". For a sentence of just "¿" letter is empty and passes both checks below, but
    // the word check has already reported the mark.
    const qsizetype first = sentence.startsWith(u'¡') || sentence.startsWith(u'¿') ? 1 : 0;
    const QString letter = sentence.mid(first, 1);
    // The accent keys give the capitals "Á" to "Ú", "Ñ" and "Ü" (person 3 begins with "Él"), and
    // no other accented capital.
    if (letter.normalized(QString::NormalizationForm_D).size() > 1 && letter != letter.toLower()
        && !QStringLiteral("ÁÉÍÓÚÑÜ").contains(letter))
        problems << QStringLiteral("begins with a capital the accent keys cannot type");
    // Characters without case, such as digits, equal their own upper case and pass here.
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
    // Fatal on a wrong count, because the loop below indexes all sixteen rows.
    ASSERT_EQ(tenses.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        // Together with the count, this proves that the orders run from 1 to 16 without a gap or a
        // duplicate.
        EXPECT_EQ(tenses[i].sortOrder, i + 1);
        // The tense is spoken word by word, and only three words are told apart.
        for (const QString &name : {tenses[i].english, tenses[i].spanish}) {
            EXPECT_FALSE(name.isEmpty()) << i + 1;
            EXPECT_LE(name.split(u' ').size(), 3) << name.toStdString();
            // Tense names must meet the same rules as the sentences, including the capital at the
            // start and the single spaces.
            EXPECT_TRUE(sentenceProblems(name).isEmpty()) << name.toStdString();
        }
    }
    EXPECT_EQ(tenses[0].english, QStringLiteral("Present"));
    EXPECT_EQ(tenses[9].english, QStringLiteral("Imperative"));
}

// The drill speaks a tense name word by word, each word from the recording of that name.
TEST_F(RezTest, EveryTenseWordHasItsRecording)
{
    // Both sides are put in upper case, so the capital that opens a tense name does not hide a
    // recording listed in another case.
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
        // Fatal, because a missing or doubled level would shift every later set and make each
        // following tense check fail as well.
        ASSERT_EQ(set.level, i + 1);
        // Each tense owns five consecutive levels: indexes 0 to 4 (levels 1 to 5) give tense 1,
        // and index 79 (level 80) gives 79 / 5 + 1 = 16.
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
            // A capital here, such as one in a proper name, would not survive in the sentence that
            // is asked.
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
        // The imperative is asked for four persons and the other tenses for five; the total at the
        // end of the test depends on these two numbers.
        const int persons = set.tense == rez::kImperative ? 4 : 5;
        for (int code = 1; code <= 4; ++code) {
            for (int phase = 1; phase <= 2; ++phase) {
                load(set.level, set.tense, code, phase);
                EXPECT_FALSE(form.infinitive[0].isEmpty()) << describe(set).toStdString();
                EXPECT_FALSE(form.infinitive[4].isEmpty()) << describe(set).toStdString();
                // Fresh for each level, code and phase, so the same sentence may return in another
                // phase or for another code, but not twice within one round.
                QSet<QString> seen;
                for (int index = 1; index <= persons; ++index) {
                    // A separate variable goes into the call so that the loop counter stays
                    // untouched; the check after it requires the position to be still the one that
                    // was asked for.
                    int position = index;
                    const auto [t5, t1] = record(position);
                    EXPECT_EQ(position, index);
                    EXPECT_TRUE(drill::boxesCanTake(t5)) << t5.toStdString();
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
                    // A set keeps one copy of equal sentences, so fewer than five entries means
                    // that two persons got the same one.
                    EXPECT_EQ(seen.size(), 5) << describe(set).toStdString() << " code " << code;
                }
            }
        }
    }
    // Two phases times four codes times 395 sentences, from 75 sets of five persons and 5
    // imperative sets of four, make 3160. This fails if the imperative sets are not exactly five.
    EXPECT_EQ(asked, 2 * 4 * (75 * 5 + 5 * 4));
    EXPECT_TRUE(messages.empty());
}

TEST_F(RezTest, EveryWordIsInTheDictionaryOrAReviewedException)
{
    // Text is gathered by language first, so each dictionary is consulted in one call over the
    // fields, tense names and pronouns together.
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
    expectKnownWords(QStringLiteral("en"), english);
    expectKnownWords(QStringLiteral("es"), spanish);
}

std::vector<VerbSet> setsOfTense(const std::vector<VerbSet> &sets, int tense)
{
    std::vector<VerbSet> found;
    // Copies the matching sets in their original order, so the result does not depend on the
    // lifetime of the list passed in.
    std::copy_if(sets.begin(), sets.end(), std::back_inserter(found),
                 [tense](const VerbSet &set) { return set.tense == tense; });
    return found;
}

// The vowel change ("e>ie", "o>ue", "e>i", "o>u") that turns the stem `from` into `to`; empty when none does.
QString stemChange(const QString &from, const QString &to)
{
    static const std::pair<QString, QString> changes[] = {
        {QStringLiteral("e"), QStringLiteral("ie")}, {QStringLiteral("o"), QStringLiteral("ue")},
        {QStringLiteral("e"), QStringLiteral("i")}, {QStringLiteral("o"), QStringLiteral("u")}};
    // Each occurrence of the vowel is tried alone, on a copy, because replace alters the string it
    // is called on. For "prefer" and "prefier" the first e gives "priefer", which fails, and the
    // second gives "prefier", so the answer is "e>ie". Equal stems never match, since every change
    // alters the text, so a regular verb gives an empty result.
    for (const auto &[vowel, changed] : changes)
        for (qsizetype at = from.indexOf(vowel); at >= 0; at = from.indexOf(vowel, at + 1))
            if (QString(from).replace(at, vowel.size(), changed) == to)
                return vowel + u'>' + changed;
    return {};
}

// The preterite yo form of a regular -ar verb, with the spelling that keeps its sound (busqué, llegué, empecé).
QString preteriteYoOfAr(const QString &infinitive)
{
    // Needs an infinitive that ends in -ar, as the last two letters are dropped unseen. "buscar"
    // gives "busc", then "bus" + "qu" + "é"; "empezar" gives "empez", then "empe" + "c" + "é".
    QString stem = infinitive.chopped(2);
    if (stem.endsWith(u'c'))
        stem = stem.chopped(1) + QStringLiteral("qu");
    else if (stem.endsWith(u'g'))
        stem = stem.chopped(1) + QStringLiteral("gu");
    else if (stem.endsWith(u'z'))
        stem = stem.chopped(1) + u'c';
    return stem + QStringLiteral("é");
}

// The sets teach what learners need most: many verbs, the common irregular ones, the stem changes of the
// present and the preterite, the preterite's spelling changes and the irregular familiar commands.
TEST_F(RezTest, VerbSetsCoverTheVerbsAndChangesLearnersNeedMost)
{
    const std::vector<VerbSet> sets = readVerbSets();
    ASSERT_EQ(sets.size(), 80u);
    // Keyed by infinitive, so a verb that is drilled in several tenses counts once towards the
    // sixty.
    QSet<QString> verbs;
    for (const VerbSet &set : sets)
        verbs.insert(set.dataOther[0]);
    EXPECT_GE(verbs.size(), 60);
    for (const char *verb : {"estar", "querer", "poder", "pensar", "dormir", "pedir", "dar", "conocer"})
        EXPECT_TRUE(verbs.contains(QString::fromUtf8(verb))) << verb;

    // Present: the yo, tú, él and ellos forms change the stem that nosotros keeps.
    QSet<QString> presentChanges;
    for (const VerbSet &set : setsOfTense(sets, 1)) {
        const QStringList &forms = set.dataOther;
        // Forms such as "estoy" or "voy" do not end in a plain -o, so dropping one letter would
        // not leave a stem to compare.
        if (!forms[1].endsWith(u'o'))
            continue;
        // Four letters take off -amos, -emos or -imos and one takes off -o: "pensamos" gives
        // "pens", "pienso" gives "piens", and the change is "e>ie".
        const QString stem = forms[4].chopped(4), changedStem = forms[1].chopped(1);
        const QString change = stemChange(stem, changedStem);
        // Regular verbs stop here, and so do yo forms with another kind of change, such as "tengo"
        // beside "tenemos", whose stems "teng" and "ten" differ by a consonant.
        if (change.isEmpty())
            continue;
        presentChanges.insert(change);
        // Having found the change in yo, the tú, él and ellos forms must share it: "piensas",
        // "piensa" and "piensan" all begin with "piens".
        for (int person : {2, 3, 5})
            EXPECT_TRUE(forms[person].startsWith(changedStem)) << forms[person].toStdString();
    }
    for (const char *change : {"e>ie", "o>ue", "e>i"})
        EXPECT_TRUE(presentChanges.contains(QString::fromLatin1(change))) << "present " << change;

    // Preterite: -ir verbs change the stem in él and ellos only; -ar verbs keep the stem's sound in yo.
    static const QSet<QString> irregularAr{"andar", "dar", "estar"};
    QSet<QString> preteriteChanges, arEndings;
    for (const VerbSet &set : setsOfTense(sets, 2)) {
        const QStringList &forms = set.dataOther;
        const QString &infinitive = forms[0];
        // The -ió ending keeps out verbs with a wholly irregular preterite, such as "decir" with
        // "dijo", where cutting two letters would not give a stem.
        if (infinitive.endsWith(QStringLiteral("ir")) && forms[3].endsWith(QStringLiteral("ió"))) {
            // "pedimos" gives "ped" and "pidió" gives "pid", so the change is "e>i"; "dormimos"
            // and "durmió" give "dorm" and "durm", so it is "o>u".
            const QString stem = forms[4].chopped(4), changedStem = forms[3].chopped(2);
            const QString change = stemChange(stem, changedStem);
            if (!change.isEmpty()) {
                preteriteChanges.insert(change);
                // The ellos form must share the changed stem ("pidieron"), while yo and tú must
                // keep that of nosotros ("pedí", "pediste").
                EXPECT_TRUE(forms[5].startsWith(changedStem)) << forms[5].toStdString();
                EXPECT_TRUE(forms[1].startsWith(stem) && forms[2].startsWith(stem)) << infinitive.toStdString();
            }
        }
        if (infinitive.endsWith(QStringLiteral("ar")) && !irregularAr.contains(infinitive)) {
            EXPECT_EQ(forms[1].toStdString(), preteriteYoOfAr(infinitive).toStdString());
            // Keeps the last three letters, so "buscar" is recorded as "car"; the loop below then
            // requires at least one verb for each spelling change.
            arEndings.insert(infinitive.right(3));
        }
    }
    for (const char *change : {"e>i", "o>u"})
        EXPECT_TRUE(preteriteChanges.contains(QString::fromLatin1(change))) << "preterite " << change;
    for (const char *ending : {"car", "gar", "zar"})
        EXPECT_TRUE(arEndings.contains(QString::fromLatin1(ending))) << "preterite yo of a verb in -" << ending;

    // Imperative: the irregular familiar commands.
    QSet<QString> commands;
    // Only the first word is kept, so a command followed by more words, like "ten cuidado", still
    // counts as "ten". The match is exact, so a capital or a leading mark would prevent it.
    for (const VerbSet &set : setsOfTense(sets, rez::kImperative))
        commands.insert(set.dataOther[1].section(u' ', 0, 0));
    for (const char *command : {"di", "haz", "ven", "sal", "ten"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(command))) << command;
}

// A lead-in is said to each of the five persons, so it names none of them ("Me alegro de que yo ...",
// "Notify us if we ..." contradict themselves).
TEST_F(RezTest, LeadInsNameNoneOfThePersons)
{
    static const QSet<QString> english{"we", "us", "our", "you", "your", "he", "him", "his", "they", "them", "their"};
    // Accents count in this list: "él", "tú" and "mí" are barred, while the article "el" and the
    // possessives "tu" and "mi" are not. Entries must be in lower case, as each word is lowered
    // before the lookup.
    static const QSet<QString> spanish{"yo", "me", "mí", "tú", "te", "ti", "él", "nosotros", "nos", "ellos"};
    for (const VerbSet &set : readVerbSets()) {
        // Only this group has a lead-in in field 1; in a present or preterite set the Spanish
        // field there is the yo form.
        if (rez::groupOf(set.tense) != rez::TenseGroup::ConditionalOrSubjunctive)
            continue;
        for (const QString &word : wordsOf(set.data[1]))
            EXPECT_FALSE(english.contains(word.toLower())) << describe(set).toStdString() << ": " << word.toStdString();
        for (const QString &word : wordsOf(set.dataOther[1]))
            EXPECT_FALSE(spanish.contains(word.toLower())) << describe(set).toStdString() << ": " << word.toStdString();
    }
}

TEST(SpellingCheck, FindsAWordTheDictionaryLacks)
{
    QString error;
    // One correct and one misspelled form go in together, so the test fails both for a checker
    // that accepts everything and for one that rejects everything.
    const QStringList unknown = unknownWords(QStringLiteral("es_ES"),
                                             {QStringLiteral("hablamos"), QStringLiteral("hablamoz")}, &error);
    // Checked first and fatal, so that a reported error is not mistaken for a wrong list of words.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(unknown, QStringList{QStringLiteral("hablamoz")});
}

} // namespace
