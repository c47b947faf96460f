// The verb-drill content: sentences per tense group, conjugation tables per learner code and phase,
// the shuffled test order and the imperative's four commands.
#include "rez_fixture.h"

#include <gtest/gtest.h>

using namespace kld;
using kld::test::FakeDrillForm;
using kld::test::RezTest;
using Label = DrillContentForm::Label;

namespace {

using Five = std::array<const char *, 5>;

// One row per tense group. The level and tense pick the set to load, and both arrays run in
// position order, so entry 0 is compared with position 1 and entry 4 with position 5.
struct SentenceCase {
    const char *name;
    int level;
    int tense;
    Five english;
    Five spanish;
};

// GoogleTest finds this by argument type and prints the case's name in a failure, instead of a
// dump of the struct's bytes.
void PrintTo(const SentenceCase &c, std::ostream *os)
{
    *os << c.name;
}

// The imperative has four commands, so its fifth entry is an empty string and the test demands an
// empty sentence there. In the other groups the entries follow the persons I, you, he, we, they.
const SentenceCase kSentenceCases[] = {
    {"simple", 1, 1,
     {"I speak Spanish every day.", "You speak Spanish every day.", "He speaks Spanish every day.",
      "We speak Spanish every day.", "They speak Spanish every day."},
     {"Yo hablo español todos los días.", "Tú hablas español todos los días.",
      "Él habla español todos los días.", "Nosotros hablamos español todos los días.",
      "Ellos hablan español todos los días."}},
    {"simple_with_endings_per_person", 13, 3,
     {"I was very happy there.", "You were very happy there.", "He was very happy there.",
      "We were very happy there.", "They were very happy there."},
     {"Yo era muy feliz allí.", "Tú eras muy feliz allí.", "Él era muy feliz allí.",
      "Nosotros éramos muy felices allí.", "Ellos eran muy felices allí."}},
    {"imperative", 46, 10,
     {"Tell the truth!", "Tell the truth!", "Let's tell the truth!", "Tell the truth!", ""},
     {"¡Di la verdad!", "¡Diga la verdad!", "¡Digamos la verdad!", "¡Digan la verdad!", ""}},
    {"conditional", 36, 8,
     {"With more money I would travel more.", "With more money you would travel more.",
      "With more money he would travel more.", "With more money we would travel more.",
      "With more money they would travel more."},
     {"Con más dinero yo viajaría más.", "Con más dinero tú viajarías más.",
      "Con más dinero él viajaría más.", "Con más dinero nosotros viajaríamos más.",
      "Con más dinero ellos viajarían más."}},
    {"subjunctive", 56, 12,
     {"I wish I spoke French.", "I wish you spoke French.", "I wish he spoke French.",
      "I wish we spoke French.", "I wish they spoke French."},
     {"Ojalá yo hablara francés.", "Ojalá tú hablaras francés.", "Ojalá él hablara francés.",
      "Ojalá nosotros habláramos francés.", "Ojalá ellos hablaran francés."}},
};

class RezSentences : public RezTest, public ::testing::WithParamInterface<SentenceCase> {};

TEST_P(RezSentences, BuildsEachPersonByteForByte)
{
    const SentenceCase &c = GetParam();
    load(c.level, c.tense);
    // Positions count from 1 and the arrays from 0, hence the minus one. The spaces, the accents
    // and the opening "¡" all take part in the comparison.
    for (int position = 1; position <= 5; ++position) {
        EXPECT_EQ(rez.Phrase(position), QString::fromUtf8(c.english[position - 1])) << position;
        EXPECT_EQ(rez.PhraseOther(position), QString::fromUtf8(c.spanish[position - 1])) << position;
    }
    EXPECT_TRUE(messages.empty());
}

// The case name becomes part of the test name, so it must be unique within the table and made of
// ASCII letters, digits and underscores; a space or hyphen would be rejected by GoogleTest.
INSTANTIATE_TEST_SUITE_P(TenseGroups, RezSentences, ::testing::ValuesIn(kSentenceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RezBuild, LowerCasesTheSpanishLeadInOnly)
{
    const QStringList data{"to speak", "It Is Important that", "speak", "speak Spanish"};
    const QStringList other{"hablar",         "Es IMPORTANTE Que",  "hable español", "hables español",
                            "hable español", "hablemos español", "hablen español"};
    const rez::Sentences s = rez::buildSentences(11, data, other);
    // The English lead-in keeps its capitals, "It Is Important that". The Spanish "Es IMPORTANTE
    // Que" becomes "Es importante que": its first letter stays a capital and the rest is lowered.
    EXPECT_EQ(s.english[0], QStringLiteral("It Is Important that I speak Spanish."));
    EXPECT_EQ(s.english[3], QStringLiteral("It Is Important that we speak Spanish."));
    EXPECT_EQ(s.spanish[0], QStringLiteral("Es importante que yo hable español."));
    EXPECT_EQ(s.spanish[2], QStringLiteral("Es importante que él hable español."));
}

TEST(RezBuild, TenseOutsideTheGroupsBuildsNothing)
{
    // Seven filled entries, as many as the Spanish list of the test above, so that empty sentences
    // come from the tense number and not from a lack of words.
    const QStringList data{"a", "b", "c", "d", "e", "f", "g"};
    for (int tense : {0, 17, -1}) {
        const rez::Sentences s = rez::buildSentences(tense, data, data);
        for (const QString &sentence : s.english)
            EXPECT_TRUE(sentence.isEmpty()) << tense;
    }
}

// What the labels must show for one learner code in the practice phase. The two flags are separate
// because code 0 shows the translation while the other side's labels stay hidden.
struct LabelCase {
    const char *name;
    int level;
    int tense;
    int code;
    std::array<const char *, 8> captions; // Infinitive(0..7); nullptr: left as it was (empty)
    bool otherSideShown;
    bool translationShown;
};

void PrintTo(const LabelCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each row ends with a line break, the last one included, so a table built by joining rows with
// breaks between them would not match.
constexpr const char *kEnglishTable = "I speak\r\nYou speak\r\nHe speaks\r\nWe speak\r\nThey speak\r\n";
constexpr const char *kSpanishTable = "Yo hablo\r\nTú hablas\r\nÉl habla\r\nNosotros hablamos\r\nEllos hablan\r\n";
// The imperative table differs from the others: its rows have no pronoun, the English "you" rows
// say in brackets which "you" is meant, and the fifth row is "N/A" with no line break after it.
constexpr const char *kImperativeEnglish = "tell the truth (you singular familiar)\r\n"
                                           "tell the truth (you singular formal)\r\n"
                                           "let's tell the truth\r\ntell the truth (you plural)\r\nN/A";
constexpr const char *kImperativeSpanish = "di la verdad\r\ndiga la verdad\r\ndigamos la verdad\r\ndigan la verdad\r\nN/A";
// The English rows stop at the verb, but the Spanish rows below carry "más" as well. The tables
// are compared character by character, so this difference must stay.
constexpr const char *kConditionalEnglish = "I would travel\r\nYou would travel\r\nHe would travel\r\n"
                                            "We would travel\r\nThey would travel\r\n";
constexpr const char *kConditionalSpanish = "Yo viajaría más\r\nTú viajarías más\r\nÉl viajaría más\r\n"
                                            "Nosotros viajaríamos más\r\nEllos viajarían más\r\n";

// Codes 1 and 4 put the English infinitive and table first (captions 0 and 3), codes 2 and 3 the
// Spanish ones. Codes 3 and 4 name the languages in Spanish. The second table, caption 7, is
// expected for codes 2 and 4 and stays empty for 1 and 3.
const LabelCase kLabelCases[] = {
    {"code1", 1, 1, 1, {"to speak", "Spanish", nullptr, kEnglishTable, "hablar", "English", nullptr, nullptr}, false, false},
    {"code2", 1, 1, 2, {"hablar", "English", nullptr, kSpanishTable, "to speak", "Spanish", nullptr, kEnglishTable}, true, true},
    {"code3", 1, 1, 3, {"hablar", "Inglés", nullptr, kSpanishTable, "to speak", "Español", nullptr, nullptr}, false, false},
    {"code4", 1, 1, 4, {"to speak", "Español", nullptr, kEnglishTable, "hablar", "Inglés", nullptr, kSpanishTable}, true, true},
    {"code0", 1, 1, 0, {"", "", nullptr, nullptr, "", "", nullptr, nullptr}, false, true},
    {"imperative_code2", 46, 10, 2, {"decir", "English", nullptr, kImperativeSpanish, "to tell", "Spanish", nullptr, kImperativeEnglish}, true, true},
    {"imperative_code1", 46, 10, 1, {"to tell", "Spanish", nullptr, kImperativeEnglish, "decir", "English", nullptr, nullptr}, false, false},
    {"conditional_code4", 36, 8, 4, {"to travel", "Español", nullptr, kConditionalEnglish, "viajar", "Inglés", nullptr, kConditionalSpanish}, true, true},
};

class RezPracticeLabels : public RezTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RezPracticeLabels, ShowTheTablesOfTheLearnerCode)
{
    const LabelCase &c = GetParam();
    // The last argument is the phase: 1 is practice, where the tables are built, and 2 is the
    // test.
    load(c.level, c.tense, c.code, 1);
    // A null entry is compared as an empty string. It therefore says that nothing was written to
    // that caption, and holds because the form starts with empty captions.
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(form.infinitive[index], QString::fromUtf8(c.captions[index] ? c.captions[index] : ""))
            << "Infinitive(" << index << ")";
    // These four are visible for every code in the table, even index 2, which gets no caption.
    // Indexes 4, 6 and 7 follow the other side's flag, and index 1 goes together with T1.
    for (int index : {0, 2, 3, 5})
        EXPECT_TRUE(form.infinitiveVisible[index]) << index;
    for (int index : {4, 6, 7})
        EXPECT_EQ(form.infinitiveVisible[index], c.otherSideShown) << index;
    EXPECT_TRUE(form.visibility.value(Label::T5));
    EXPECT_EQ(form.infinitiveVisible[1], c.translationShown);
    EXPECT_EQ(form.visibility.value(Label::T1), c.translationShown);
}

INSTANTIATE_TEST_SUITE_P(Codes, RezPracticeLabels, ::testing::ValuesIn(kLabelCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RezTest, TestPhaseHidesTablesAndTheSentenceToType)
{
    for (int code : {1, 2, 3, 4}) {
        // A fresh form for each code; otherwise captions and visibility set for the code before
        // could make the checks pass or fail wrongly.
        form = {};
        load(1, 1, code, 2);
        EXPECT_TRUE(form.infinitive[3].isEmpty()) << "no table is built in the test phase";
        for (int index : {0, 2, 3, 4, 5, 6, 7})
            EXPECT_FALSE(form.infinitiveVisible[index]) << code << " " << index;
        // The default of true makes a T5 whose visibility was not set at all fail here, so it has
        // to be hidden explicitly.
        EXPECT_FALSE(form.visibility.value(Label::T5, true)) << code;
        // The translation depends on the code in this phase too: codes 2 and 4 show it, 1 and 3 do
        // not.
        const bool translation = code == 2 || code == 4;
        EXPECT_EQ(form.visibility.value(Label::T1), translation) << code;
        EXPECT_EQ(form.infinitiveVisible[1], translation) << code;
        EXPECT_FALSE(form.infinitive[0].isEmpty()) << "the infinitive captions are set in both phases";
    }
}

TEST_F(RezTest, RecordPutsTheStudiedLanguageIntoT5)
{
    // T5 takes English for codes 1 and 4 and Spanish for 2 and 3; T1 takes the other language.
    // Position 3 is the third person, hence the "he" sentences.
    const std::pair<int, std::pair<const char *, const char *>> cases[] = {
        {1, {"He speaks Spanish every day.", "Él habla español todos los días."}},
        {4, {"He speaks Spanish every day.", "Él habla español todos los días."}},
        {2, {"Él habla español todos los días.", "He speaks Spanish every day."}},
        {3, {"Él habla español todos los días.", "He speaks Spanish every day."}},
    };
    for (const auto &[code, expected] : cases) {
        load(1, 1, code, 1);
        // The position goes in as a variable and is checked again after the call, since recording
        // an ordinary tense must leave it as it was.
        int index = 3;
        const auto [t5, t1] = record(index);
        EXPECT_EQ(t5, QString::fromUtf8(expected.first)) << code;
        EXPECT_EQ(t1, QString::fromUtf8(expected.second)) << code;
        EXPECT_EQ(index, 3);
    }
}

TEST_F(RezTest, FirstTestSentenceShufflesThePersons)
{
    load(1, 1, 1, 2);
    person_order::shared().PersonOrderIndex = 3;
    // The order lists the position of each person: person 1 goes to position 2, person 2 to 4,
    // person 3 to 5, person 4 to 1 and person 5 to 3. Read by position, that gives We, I, They,
    // You, He.
    clockAt(45); // order 2 4 5 1 3: positions 1 to 5 hold persons 4, 1, 5, 2, 3
    const char *expected[] = {"We speak", "I speak", "They speak", "You speak", "He speaks"};
    for (int index = 1; index <= 5; ++index) {
        if (index == 2)
            clockAt(7); // a later sentence must not shuffle again
        // A copy of the loop counter is handed over, so the call cannot disturb the loop.
        int asked = index;
        EXPECT_TRUE(record(asked).first.startsWith(QString::fromUtf8(expected[index - 1]))) << index;
    }
    // The index has moved from 3 to 15 by one shuffle at the first sentence. A further shuffle at
    // second 7 could show here as well as in the order of the sentences.
    EXPECT_EQ(person_order::shared().PersonOrderIndex, 15);
}

TEST_F(RezTest, PracticePhaseKeepsThePersonOrder)
{
    load(1, 1, 1, 1);
    // The same second that mixes the persons in the test phase. Here the first sentence must still
    // be person 1 and the shared index must stay at 0.
    clockAt(45);
    int index = 1;
    EXPECT_EQ(record(index).first, QStringLiteral("I speak Spanish every day."));
    EXPECT_EQ(person_order::shared().PersonOrderIndex, 0);
}

TEST_F(RezTest, ShufflingTwiceRearrangesTheSentencesAsBuilt)
{
    load(1, 1, 1, 2);
    clockAt(1); // order 5 4 3 2 1; the second call keeps it and moves the index on
    for (int pass = 0; pass < 2; ++pass) {
        int index = 1;
        EXPECT_EQ(record(index).first, QStringLiteral("They speak Spanish every day.")) << pass;
        EXPECT_EQ(rez.Phrase5(), QStringLiteral("I speak Spanish every day.")) << pass;
    }
    EXPECT_EQ(person_order::shared().PersonOrderIndex, 2);
}

TEST_F(RezTest, FirstShuffleAtSecondZeroStillGivesFiveSentences)
{
    load(1, 1, 2, 2);
    clockAt(0);
    for (int index = 1; index <= 5; ++index) {
        int asked = index;
        const auto [t5, t1] = record(asked);
        // Trimming first means that a sentence made of spaces alone counts as missing too.
        EXPECT_FALSE(t5.trimmed().isEmpty()) << index;
        EXPECT_FALSE(t1.trimmed().isEmpty()) << index;
    }
}

TEST_F(RezTest, OrderThatIsNoPermutationFallsBackToPersonOrder)
{
    load(1, 1, 1, 2);
    // Five zeros name no position from 1 to 5, so no sentence could be placed by them. At second
    // zero this order must not be used as it stands; the persons then keep their natural order.
    person_order::shared().PersonOrder = {0, 0, 0, 0, 0};
    clockAt(0);
    int index = 1;
    record(index);
    // The first word of each English sentence is compared with the pronoun list, so position 3
    // must begin with "He".
    for (int position = 1; position <= 5; ++position)
        EXPECT_EQ(rez.Phrase(position).section(u' ', 0, 0), rez::Pronouns()[position - 1]) << position;
}

TEST_F(RezTest, ImperativeTestPhaseAsksTheFourCommandsInOrder)
{
    const std::pair<int, const char *> labels[] = {
        {1, "Imperative"}, {2, "Imperativo"}, {3, "Imperative"}, {4, "Imperativo"}};
    const char *english[] = {"Tell the truth!", "Tell the truth!", "Let's tell the truth!", "Tell the truth!"};
    const char *spanish[] = {"¡Di la verdad!", "¡Diga la verdad!", "¡Digamos la verdad!", "¡Digan la verdad!"};
    for (const auto &[code, label] : labels) {
        // The tense loaded is the imperative, and the clock is set to a second that mixes the
        // persons of a simple tense. The commands must still come in their own order, and the
        // index must stay at 0.
        load(46, 10, code, 2);
        form.setCaption(Label::LabTense, QString::fromUtf8(label));
        clockAt(45);
        const bool englishStudied = code == 1 || code == 4;
        // The loop stops at 4 because the imperative has no fifth sentence; the test for position
        // five covers what happens there.
        for (int index = 1; index <= 4; ++index) {
            int asked = index;
            const auto [t5, t1] = record(asked);
            EXPECT_EQ(asked, index);
            EXPECT_EQ(t5, QString::fromUtf8(englishStudied ? english[index - 1] : spanish[index - 1]))
                << code << " " << index;
            EXPECT_EQ(t1, QString::fromUtf8(englishStudied ? spanish[index - 1] : english[index - 1]))
                << code << " " << index;
        }
        EXPECT_EQ(person_order::shared().PersonOrderIndex, 0) << "no shuffle in the imperative";
    }
}

TEST_F(RezTest, TenseNotTheLabelDecidesTheShuffle)
{
    load(1, 1, 1, 2);
    // The caption claims the imperative while the loaded tense is 1. The person 4 sentence at
    // position 1 shows that the shuffle took place all the same.
    form.setCaption(Label::LabTense, QStringLiteral("Imperative"));
    clockAt(45);
    int index = 1;
    EXPECT_EQ(record(index).first, QStringLiteral("We speak Spanish every day."));
}

TEST_F(RezTest, ImperativeSkipStopsAtPositionFive)
{
    load(46, 10, 1, 1);
    form.setCaption(Label::T5, QStringLiteral("before"));
    form.setCaption(Label::T1, QStringLiteral("antes"));
    // Position 5 is empty in the imperative, and there is no later one to move to. The index stays
    // at 5 and both labels keep the text they had before the call.
    int index = 5;
    const auto [t5, t1] = record(index);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(t5, QStringLiteral("before"));
    EXPECT_EQ(t1, QStringLiteral("antes"));
}

TEST_F(RezTest, ImperativeAfterASimpleTenseHasNoFifthSentence)
{
    // The simple tense fills all five sentences first, so a fifth sentence left over after the
    // second load would be seen here.
    load(1, 1);
    load(46, 10);
    EXPECT_TRUE(rez.Phrase5().isEmpty());
    EXPECT_TRUE(rez.Phrase5Other().isEmpty());
    EXPECT_EQ(rez::tables().DataWords.size(), 5);
    EXPECT_EQ(rez::tables().DataOtherWords.size(), 5);
}

TEST_F(RezTest, MissingSetBuildsNothingAndSaysSo)
{
    load(1, 1, 3);
    // Level 0 has no set. The successful load before it leaves sentences and an infinitive behind,
    // which the failed one must clear instead of leaving them on show.
    load(0, 1, 3);
    for (int position = 1; position <= 5; ++position) {
        EXPECT_TRUE(rez.Phrase(position).isEmpty()) << position;
        EXPECT_TRUE(rez.PhraseOther(position).isEmpty()) << position;
    }
    EXPECT_TRUE(form.infinitive[0].isEmpty()) << "no infinitive of the previous set";
    // An assertion that ends the test on failure, because the lines below read the first message.
    // Its text is in Spanish, as code 3 asks.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].first.contains(QStringLiteral("nivel 0"))) << messages[0].first.toStdString();
    EXPECT_FALSE(messages[0].second) << "the drill goes on; the box does not wait";
}

TEST_F(RezTest, IndexOutsideThePositionsChangesNothing)
{
    load(1, 1);
    form.setCaption(Label::T5, QStringLiteral("before"));
    // Just below, just above and well below the valid range of 1 to 5. T5 must keep its text and
    // the index must come back unchanged.
    for (int asked : {0, 6, -3}) {
        int index = asked;
        EXPECT_EQ(record(index).first, QStringLiteral("before")) << asked;
        EXPECT_EQ(index, asked);
    }
}

TEST_F(RezTest, PublishedSentencesOutliveTheObject)
{
    load(1, 1);
    FakeDrillForm otherForm;
    // This object is constant and loads nothing itself, so the sentences it returns must come from
    // storage shared between REZ objects, filled by the load above.
    const REZ second(otherForm);
    EXPECT_EQ(second.Phrase1(), QStringLiteral("I speak Spanish every day."));
    EXPECT_EQ(second.Phrase1Other(), QStringLiteral("Yo hablo español todos los días."));
}

} // namespace
