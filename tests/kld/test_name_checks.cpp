// Tidying full names, the missing-capital test of the answer check, and closing marks.
#include "name_checks.h"
#include "program_messages.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::name_checks;

namespace {

// Both texts are UTF-8 bytes, so the tests convert them with fromUtf8 to keep accents and inverted
// marks whole.
struct TextCase {
    const char *input;
    const char *expected;
};

// GoogleTest finds this function through the namespace of TextCase, so the two must stay in the
// same one. Without it a failing case would be described by its raw bytes instead of its text.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << '"' << c.input << '"';
}

class RemoveDoubleSpacesTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(RemoveDoubleSpacesTable, LeavesSingleSpaces)
{
    EXPECT_EQ(RemoveDoubleSpaces(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// A run of any tested length shrinks to one space, but the ends are not trimmed: five spaces
// become one, and " Ana " stays as it is. Replacing pairs in a single pass would not do, since
// three spaces would still leave two.
INSTANTIATE_TEST_SUITE_P(Names, RemoveDoubleSpacesTable,
                         ::testing::Values(TextCase{"Ana   María  López", "Ana María López"},
                                           TextCase{" Ana ", " Ana "}, TextCase{"     ", " "},
                                           TextCase{"", ""}, TextCase{"a b", "a b"}));

class StripEndPunctuationTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(StripEndPunctuationTable, RemovesOneClosingMark)
{
    EXPECT_EQ(StripEndPunctuation(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// One mark at most is taken off, so "Hola!!" keeps one exclamation mark and "." becomes empty. The
// semicolon is not among the marks removed, and an opening mark stays.
INSTANTIATE_TEST_SUITE_P(Texts, StripEndPunctuationTable,
                         ::testing::Values(TextCase{"casa.", "casa"}, TextCase{"Hola!!", "Hola!"},
                                           TextCase{"¿Dónde?", "¿Dónde"}, TextCase{"sí,", "sí"},
                                           TextCase{"", ""}, TextCase{"casa", "casa"},
                                           TextCase{"casa;", "casa;"}, TextCase{"¡Hola", "¡Hola"},
                                           TextCase{".", ""}));

class CapitalizeFirstWordsTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(CapitalizeFirstWordsTable, RaisesTheFirstThreeInitialsOnly)
{
    EXPECT_EQ(CapitalizeFirstWords(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// Only the initial of a word changes and the rest keeps its case, so "mcDONALD" becomes
// "McDONALD". From the fourth word on nothing is raised, as in "de la garza", and an apostrophe
// does not begin a new word.
INSTANTIATE_TEST_SUITE_P(Names, CapitalizeFirstWordsTable,
                         ::testing::Values(TextCase{"john smith", "John Smith"},
                                           TextCase{"ana maria lopez", "Ana Maria Lopez"},
                                           TextCase{"ana maria lopez de la garza", "Ana Maria Lopez de la garza"},
                                           TextCase{"élise ñúñez", "Élise Ñúñez"},
                                           TextCase{"JOHN mcDONALD", "JOHN McDONALD"},
                                           TextCase{"o'brien smith", "O'brien Smith"}));

// Catches the messages ProperName would show, together with the flag that says whether the caller
// waits. The handler captures this fixture, so TearDown must put the previous one back before the
// fixture is destroyed.
class ProperNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = program_messages::setHandler(
            [this](const QString &text, bool wait) { shown.push_back({text, wait}); });
    }
    void TearDown() override { program_messages::setHandler(previous); }

    program_messages::Handler previous;
    std::vector<std::pair<QString, bool>> shown;
};

TEST_F(ProperNameTest, CapitalisesTheFirstTwoWordsOnly)
{
    // The outer spaces are trimmed here. Unlike CapitalizeFirstWords, the limit is two words, so
    // the third one in "ana maria lopez" stays in lower case.
    EXPECT_EQ(ProperName(QStringLiteral("  john smith ")), QStringLiteral("John Smith"));
    EXPECT_EQ(ProperName(QStringLiteral("ana maria lopez")), QStringLiteral("Ana Maria lopez"));
    EXPECT_EQ(ProperName(QStringLiteral("élise ñúñez")), QStringLiteral("Élise Ñúñez"));
    EXPECT_EQ(ProperName(QStringLiteral("o'brien mcDONALD")), QStringLiteral("O'brien McDONALD"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(ProperNameTest, OneWordShowsTheMessageAndGivesError)
{
    // One word, spaces alone and a null string all count as an incomplete name. The failure comes
    // back as the plain text "Error", which a caller has to compare for, and exactly one message
    // goes with it.
    for (const QString &name : {QStringLiteral("john"), QStringLiteral("   "), QString()}) {
        shown.clear();
        EXPECT_EQ(ProperName(name), QStringLiteral("Error")) << name.toStdString();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, QStringLiteral("Can't continue without first and last Names."));
        EXPECT_TRUE(shown[0].second) << "the caller waits for the box";
    }
}

// The typed text is what the learner entered, and word is the text it is held against; missing is
// true when the typed text lacks a capital it should have.
struct CapitalCase {
    const char *typed;
    const char *word;
    bool missing;
};

void PrintTo(const CapitalCase &c, std::ostream *os)
{
    *os << '"' << c.typed << "\" against \"" << c.word << '"';
}

class IsCapitalMissingTable : public ::testing::TestWithParam<CapitalCase> {};

TEST_P(IsCapitalMissingTable, ComparesTheFirstLetter)
{
    EXPECT_EQ(IsCapitalMissing(QString::fromUtf8(GetParam().typed), QString::fromUtf8(GetParam().word)),
              GetParam().missing);
}

// An opening mark is passed over on either side separately, so "tú" against "¿Tú" compares t with
// T and gives true. Empty typed text gives false whatever the word. An empty word still gives true
// for "yo" and "¿", but not for "Yo" or "5".
INSTANTIATE_TEST_SUITE_P(
    Boxes, IsCapitalMissingTable,
    ::testing::Values(CapitalCase{"yo", "Yo", true}, CapitalCase{"Yo", "Yo", false},
                      CapitalCase{"¿dónde", "¿Dónde", true}, CapitalCase{"¿Dónde", "¿Dónde", false},
                      CapitalCase{"¡habla", "¡Habla", true}, CapitalCase{"¿", "¿Dónde", false},
                      CapitalCase{"¿", "", true}, CapitalCase{"", "Yo", false}, CapitalCase{"", "", false},
                      CapitalCase{"yo", "", true}, CapitalCase{"Yo", "", false},
                      CapitalCase{"yo", "yo", false}, CapitalCase{"5", "Yo", false},
                      CapitalCase{"5", "", false}, CapitalCase{"él", "Él", true},
                      CapitalCase{"tú", "¿Tú", true}));

// The form with one argument takes the typed text from the focused widget. Focus arrives through
// events, so the window is activated and the events are processed before the assertion that the
// box really has it.
TEST(IsCapitalMissingFocus, ReadsTheBoxThatHasTheFocus)
{
    QLineEdit box;
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &box);
    box.setText(QStringLiteral("yo"));
    EXPECT_TRUE(IsCapitalMissing(QStringLiteral("Yo")));
    box.setText(QStringLiteral("Yo"));
    EXPECT_FALSE(IsCapitalMissing(QStringLiteral("Yo")));
    // The box holds "yo" again, which gave true above, so the false that follows can come only
    // from the lost focus.
    box.setText(QStringLiteral("yo"));
    box.clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(IsCapitalMissing(QStringLiteral("Yo"))) << "no focused box reads as empty";
}

} // namespace
