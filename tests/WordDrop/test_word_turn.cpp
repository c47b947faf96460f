// The word turn: the order the words stand in, the words said in each learner code, judging drops,
// and pointing at the words and the picture.
#include "word_drop_fixture.h"

#include "word_drop_state.h"
#include "word_order.h"

#include "platform/form_timer.h"
#include "shared/data/data_access.h"

#include <QLabel>

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

using namespace kld;
using test::Launch;
using worddrop::state;
using worddrop::WordDrop;
using worddrop::WordOrderPicker;

namespace {

// Sorting a row must give 1 to 10. A number that is missing or stands twice would leave one word
// out and lay another one twice.
TEST(WordDropOrder, EveryRowIsAnOrderOfTheTenPositions)
{
    worddrop::WordOrderRow sorted;
    std::iota(sorted.begin(), sorted.end(), 1);
    // The row is taken by value, so that sorting it leaves the table as it is.
    for (worddrop::WordOrderRow row : worddrop::wordOrderTable()) {
        std::sort(row.begin(), row.end());
        EXPECT_EQ(row, sorted);
    }
}

TEST(WordDropOrder, TheClocksSecondPicksTheRow)
{
    const auto &table = worddrop::wordOrderTable();
    // Second 13 picks row 13 directly. The pairs above 20 agree with a third of the second,
    // rounded to the nearest row: 59 / 3 is 19.67 and gives 20, 23 / 3 is 7.67 and gives 8.
    for (const auto &[second, row] : {std::pair{21, 7}, {30, 10}, {59, 20}, {13, 13}, {56, 19}, {23, 8}}) {
        SCOPED_TRACE(second);
        // A picker remembers its last row and treats a repeat differently, so each second gets a
        // new one.
        WordOrderPicker picker;
        picker.pick(second);
        EXPECT_EQ(picker.OrderNumber(), row);
        // Rows are numbered from 1 and the table from 0: row 7 is table[6].
        EXPECT_EQ(picker.WordOrder(), table[row - 1]);
    }
}

TEST(WordDropOrder, TheSameRowOrSecondZeroKeepsTheLayout)
{
    const auto &table = worddrop::wordOrderTable();
    WordOrderPicker picker;
    // The first pick at second 0 still gives an order.
    picker.pick(0);
    EXPECT_EQ(picker.WordOrder(), table[0]);

    picker.pick(30);
    EXPECT_EQ(picker.WordOrder(), table[9]);
    picker.pick(30);
    EXPECT_EQ(picker.WordOrder(), table[9]);
    // The repeated pick moved the number on to 11 while the layout is still row 10. After a
    // repeat, OrderNumber must not be used to look up the layout.
    EXPECT_EQ(picker.OrderNumber(), 11);
    picker.pick(44); // row 15
    picker.pick(0);
    EXPECT_EQ(picker.WordOrder(), table[14]);
    // Second 0 sets the number to 0 but keeps row 15 laid out, which again separates the number
    // from the layout.
    EXPECT_EQ(picker.OrderNumber(), 0);
}

class WordDropTurn : public test::WordDropTest {
protected:
    // Labels are numbered from 1, which leaves 0 free to mean that no label shows the text.
    static int labelShowing(const WordDrop *game, const QString &text)
    {
        for (int i = 1; i <= 10; ++i) {
            if (game->LabSource[i]->text() == text)
                return i;
        }
        return 0;
    }

    // Takes the first label that holds a word other than the awaited one. Empty labels have no
    // word to drop and are passed over; 0 means that no wrong word is left.
    int wrongLabel(const WordDrop *game) const
    {
        const int right = rightLabel(game);
        for (int i = 1; i <= 10; ++i) {
            if (i != right && !game->LabSource[i]->text().isEmpty())
                return i;
        }
        return 0;
    }

    // The argument of the word player's last start; empty when it was not started since the mark.
    QString lastWordSaid(size_t since) const
    {
        // Searches from the newest start back to the mark, which is the number of launches counted
        // beforehand. The index runs one ahead of the entry, so the unsigned counter never has to
        // pass below 0.
        const std::vector<Launch> all = launches();
        for (size_t i = all.size(); i > since; --i) {
            if (all[i - 1].program == QLatin1String("KLDWDF"))
                return all[i - 1].arguments.value(0);
        }
        return {};
    }
};

// The labels carry the language being studied: English for codes 1 and 4, Spanish for 2 and 3. The
// current word is said in the interface language, and pointing says the studied one only when the
// two differ. The ending _S belongs to the Spanish recordings.
TEST_F(WordDropTurn, EachLearnerCodeShowsAndSaysItsWords)
{
    const struct {
        long code;
        bool englishLabels;
        const char *current;
        const char *pointed;
    } cases[] = {
        {1, true, "icecreamcone", ""},
        {2, false, "icecreamcone", "icecreamcone_S"},
        {3, false, "icecreamcone_S", ""},
        {4, true, "icecreamcone_S", "icecreamcone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        WordDrop *game = playLevel(c.code, 16);
        ASSERT_NE(game, nullptr);
        const auto english = std::find(game->EnglishWords.begin(), game->EnglishWords.end(), QStringLiteral("ice-cream cone"));
        ASSERT_NE(english, game->EnglishWords.end());
        // The word lists are used from index 1, so the distance from begin() is already the word's
        // position in SortOrder.
        const int position = int(english - game->EnglishWords.begin());
        const QString shown = c.englishLabels ? QStringLiteral("ice-cream cone") : QStringLiteral("cono de helado");
        const auto &shownWords = c.englishLabels ? game->EnglishWords : game->OtherWords;
        // The search starts at begin() + 1 because entry 0 is not one of the ten words.
        for (int i = 1; i <= 10; ++i) {
            const QString word = game->LabSource[i]->text();
            EXPECT_NE(std::find(shownWords.begin() + 1, shownWords.end(), word), shownWords.end()) << word.toStdString();
        }

        // The current word is said as its recording's name.
        game->SortOrder->setText(QString::number(position));
        size_t mark = launches().size();
        game->GetNextWord();
        EXPECT_EQ(lastWordSaid(mark), QString::fromLatin1(c.current));
        // The picture's name has no language ending, even where the recording has one.
        EXPECT_EQ(game->PicName->text(), QStringLiteral("icecreamcone"));

        // Pointing at its label, armed from the bare form, says it in the second-language modes.
        game->Form_MouseMove();
        mark = launches().size();
        game->LabSource_MouseMove(labelShowing(game, shown));
        EXPECT_EQ(lastWordSaid(mark), QString::fromLatin1(c.pointed));
        EXPECT_EQ(game->LabMain->text(), QStringLiteral("Selected"));

        test::closeAllForms();
        state() = worddrop::GameState();
        // playLevel adds learner 7 every time, and setUserColumn insists on exactly one row with
        // that ID.
        data::GetConn()->execute(QStringLiteral("DELETE FROM Users"));
    }
}

TEST_F(WordDropTurn, ARightDropInAnyCaseMovesOnToTheNextWord)
{
    WordDrop *game = playLevel(1, 1);
    ASSERT_NE(game, nullptr);
    const int right = rightLabel(game);
    ASSERT_NE(right, 0);
    // Only the label is changed, so its text now differs in case from the word the game compares
    // it with.
    game->LabSource[right]->setText(game->LabSource[right]->text().toUpper());
    clearSoundTrace();
    game->Pic_DragDrop(right);
    EXPECT_EQ(game->LabMain->text(), QStringLiteral("Word dropped"));
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("WordDropped"));
    EXPECT_EQ(game->Timer1->interval(), 500);
    // The drop itself is silent; the next word and its sound come only with the timer step it
    // arms.
    EXPECT_TRUE(soundTrace().isEmpty());
    tick(game);
    EXPECT_EQ(game->SortOrder->text(), QStringLiteral("2"));
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$NEXTWORD")));
}

// Right drops lie between the mistakes at words 2, 5 and 9, which shows that they do not reset the
// count. The count returns to 0 only when the level starts again.
TEST_F(WordDropTurn, TheThirdWrongDropOfALevelStartsItAgain)
{
    WordDrop *game = playLevel(1, 3);
    ASSERT_NE(game, nullptr);
    const QStringList mistake{"$OOPS", "$INCORRECT"};
    for (const int word : {2, 5, 9}) {
        SCOPED_TRACE(word);
        // Each right drop runs its timer step and moves SortOrder on by one.
        while (game->SortOrder->text().toInt() < word)
            dropRightWord(game);
        clearSoundTrace();
        game->Pic_DragDrop(wrongLabel(game));
        if (word < 9) {
            EXPECT_EQ(soundTrace(), mistake);
            EXPECT_EQ(state().MistakeCount, word == 2 ? 1 : 2);
            EXPECT_EQ(game->SortOrder->text(), QString::number(word)); // the same word stays
        }
    }
    // The third mistake plays the usual two sounds first and then the three that announce the
    // restart. The word goes back to 1 only when the armed step runs.
    EXPECT_EQ(soundTrace(), (QStringList{"$OOPS", "$INCORRECT", "$SORRY", "$3MISTAKES", "$OKLETS"}));
    EXPECT_EQ(state().MistakeCount, 0);
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("SpeakFirstWord"));
    clearSoundTrace();
    tick(game);
    EXPECT_EQ(game->SortOrder->text(), QStringLiteral("1"));
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$FIRSTWORD")));
}

TEST_F(WordDropTurn, ADropWithNothingSelectedIsIgnored)
{
    WordDrop *game = playLevel(1, 1);
    ASSERT_NE(game, nullptr);
    game->Form_MouseMove(); // the pointer came over the bare form
    ASSERT_TRUE(game->LabMain->text().isEmpty());
    clearSoundTrace();
    // Even the right word is ignored here, since the empty LabMain says that nothing was picked
    // up. An interval of 0 means that no step was armed.
    game->Pic_DragDrop(rightLabel(game));
    EXPECT_EQ(game->Timer1->interval(), 0);
    EXPECT_TRUE(soundTrace().isEmpty());
    EXPECT_EQ(game->SortOrder->text(), QStringLiteral("1"));
}

TEST_F(WordDropTurn, PointingAtThePictureTwiceSaysTheWordOnce)
{
    WordDrop *game = playLevel(1, 1);
    ASSERT_NE(game, nullptr);
    // Clears LabMain, which arms the picture. The first move over it says the word and leaves
    // "Ready" there, and the second move then stays silent.
    game->Form_MouseMove();
    const size_t mark = launches().size();
    game->Pic_MouseMove();
    game->Pic_MouseMove();
    const std::vector<Launch> all = launches();
    const std::vector<Launch> after(all.begin() + long(mark), all.end());
    // Comparing the whole list also rules out a start of any other program.
    EXPECT_EQ(after, (std::vector<Launch>{{"KLDWDF", "Hidden", {worddrop::CleanName(game->EnglishWords[1])}}}));
    EXPECT_EQ(game->LabMain->text(), QStringLiteral("Ready"));
}

} // namespace
