// Every level as the game loads it, with what the players must hold for it; then the whole game
// played through, word by word, up to the end of the highest level.
#include "word_drop_fixture.h"

#include "word_drop_state.h"

#include "platform/form_timer.h"
#include "platform/resources.h"

#include <QLabel>
#include <QSet>

#include <gtest/gtest.h>

using namespace kld;
using worddrop::CleanName;
using worddrop::state;
using worddrop::WordDrop;

namespace {

using WordDropLevels = test::WordDropTest;

// The names a level asks of a player's bundle that the player does not hold.
QStringList missingFrom(const char *bundle, const QStringList &names)
{
    const QString own = platform::resourceBundlePath();
    EXPECT_TRUE(platform::useResourceBundle(QString::fromUtf8(bundle)));
    const QStringList missing = platform::missingResources(names);
    platform::useResourceBundle(own);
    return missing;
}

TEST_F(WordDropLevels, EveryLevelLoadsTenWordsWithTheirRecordingsPicturesAndNumber)
{
    addLearner(7, QStringLiteral("Ann Lee"), 2);
    handOver(7);
    WordDrop *game = startGame();
    ASSERT_NE(game, nullptr);
    tickThrough(game, QStringLiteral("Startup1")); // the first level is loaded
    ASSERT_EQ(game->HighestLevel, 20);

    QStringList words, pictures, numbers;
    for (int level = 1; level <= game->HighestLevel; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(game->LoadedLevel, level);
        QSet<QString> english, spanish;
        for (int position = 1; position <= 10; ++position) {
            const QString word = game->EnglishWords[position];
            ASSERT_FALSE(word.isEmpty()) << position;
            ASSERT_FALSE(game->OtherWords[position].isEmpty()) << position;
            english << word;
            spanish << game->OtherWords[position];
            // The picture is named after the word; the wake-up asks for that name too.
            const QString name = CleanName(word);
            EXPECT_EQ(game->PictureFiles[position].toUpper(), name.toUpper() + QStringLiteral("_PIC"));
            pictures << game->PictureFiles[position] << name + QStringLiteral("_Pic");
            // The current word (codes 1 and 2 English, 3 and 4 Spanish) and the pointed one
            // (code 2 Spanish, code 4 English) are one of these two recordings.
            words << name << name + QStringLiteral("_S");
        }
        EXPECT_EQ(english.size(), 10);
        EXPECT_EQ(spanish.size(), 10);
        numbers << QStringLiteral("'%1'").arg(level);
        if (level < game->HighestLevel)
            game->Cmd_Click(2);
    }
    EXPECT_EQ(missingFrom(KLDP_BUNDLE, pictures), QStringList{});
    EXPECT_EQ(missingFrom(KLDWDF_BUNDLE, words), QStringList{});
    EXPECT_EQ(missingFrom(KLDNBRE_BUNDLE, numbers), QStringList{});
    EXPECT_EQ(missingFrom(KLDNBRS_BUNDLE, numbers), QStringList{});
}

TEST_F(WordDropLevels, TheWholeGamePlaysThroughToTheEndOfTheHighestLevel)
{
    onlyThePicturePlayer();
    addLearner(7, QStringLiteral("Ann Lee"), 4);
    handOver(7);
    setUserColumn(7, QStringLiteral("WordDropHelpShown"), -1);
    WordDrop *game = startGame();
    ASSERT_NE(game, nullptr);
    for (int level = 1;; ++level) {
        SCOPED_TRACE(level);
        tickThrough(game, QStringLiteral("SpeakFirstWord"));
        ASSERT_EQ(game->LoadedLevel, level);
        finishLevel(game);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(userColumn(7, QStringLiteral("WordDropLevelFinished")).toInt(), level);
        if (game->Tag == QLatin1String("MAX LEVEL DONE"))
            break;
        ASSERT_TRUE(game->Cmd[2]->isVisibleTo(game)) << "no Next Level";
        game->Cmd_Click(2);
    }
    EXPECT_EQ(game->LoadedLevel, 20);
    EXPECT_EQ(userColumn(7, QStringLiteral("WordDropStartLevel")).toInt(), 20);
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$MAXLEVDONE_S")));
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("MAX LEVEL DONE"));
}

} // namespace
