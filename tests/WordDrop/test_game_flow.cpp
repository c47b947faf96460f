// The game's flow: the start of a level with its prompts and players, the learner's progress, the
// level buttons, Help, the Esc question and the way back to the main program.
#include "word_drop_fixture.h"

#include "word_drop_state.h"

#include "platform/captions.h"
#include "platform/form_timer.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

using namespace kld;
using test::Launch;
using worddrop::state;
using worddrop::WordDrop;

namespace {

// Each test stores a learner, hands that learner over to the game and only then starts it, so the
// columns set in between are in place before the first step runs. After that the test itself runs
// the steps of Timer1, whose tag names the step due next.
class WordDropFlow : public test::WordDropTest {
protected:
    // Runs the steps up to and including "SpeakFirstWord", so the first word is on the screen when
    // it returns. It gives null when the game did not start, so callers assert on the result
    // before using it.
    WordDrop *startAtFirstWord()
    {
        WordDrop *game = startGame();
        if (game)
            tickThrough(game, QStringLiteral("SpeakFirstWord"));
        return game;
    }

    // The sound trace holds names in capitals, so the name is raised before the comparison. If
    // CleanName leaves "dog" as it is, the result is "DOG" in English and "DOG_S" in Spanish.
    static QString recordingOf(const QString &english, bool spanish)
    {
        return worddrop::CleanName(english).toUpper() + (spanish ? QStringLiteral("_S") : QString());
    }
};

TEST_F(WordDropFlow, AFreshLearnerHearsTheLevelTheIntroductionAndTheFirstWordOnce)
{
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    handOver(7);
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    // Positions in the word and picture arrays run from 1 to 10, so index 1 is the first word.
    const QString word = recordingOf(game->EnglishWords[1], false);
    // The number player's "'1'" has ended before the pause: the game waited for it.
    EXPECT_EQ(soundTrace(), (QStringList{"$OKLETS", "$LEVEL", "'1'", "$45MS", "$WORDDROP_INTRO", "$45MS",
                                         "$15MS", "$FIRSTWORD", word}));
    // The word player receives the cleaned name in its own case. Only the trace is in capitals, so
    // `word` would not fit here.
    EXPECT_EQ(launches(), (std::vector<Launch>{
                              {"KLDNBRE", "Hidden", {"1"}},
                              {"KLDP", "NormalFocus", {game->PictureFiles[1]}},
                              {"KLDWDF", "Hidden", {worddrop::CleanName(game->EnglishWords[1])}},
                          }));
    // Any value but 0 means that the introduction was heard; other tests store -1 for it.
    EXPECT_TRUE(userColumn(7, QStringLiteral("WordDropHelpShown")).toInt() != 0);
    EXPECT_EQ(game->Lab[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(game->SortOrder->text(), QStringLiteral("1"));

    // The next run has no introduction.
    test::closeAllForms();
    // The state is global and outlives the forms. Without a fresh one the second run would begin
    // with what the first left behind.
    state() = worddrop::GameState();
    clearSoundTrace();
    game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(soundTrace().contains(QStringLiteral("$WORDDROP_INTRO")));
    // value(0) gives an empty string for an empty list, so a silent run fails the check instead of
    // stopping the test program.
    EXPECT_EQ(soundTrace().value(0), QStringLiteral("$OKLETS"));
}

// The learner's row refuses the write: the game says that the mark was not kept.
TEST_F(WordDropFlow, AHelpMarkThatCannotBeStoredIsTold)
{
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    handOver(7);
    // The trigger refuses every later UPDATE on Users but no reads, and the learner's row has to
    // be stored before it exists.
    data::GetConn()->execute(QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON Users "
                                            "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
    // The answer has to be ready before the game starts, because the box opens inside one of the
    // steps run there.
    answerBoxes({QMessageBox::Ok});
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$WORDDROP_INTRO")));
    ASSERT_EQ(boxTexts.size(), 1);
    EXPECT_TRUE(boxTexts[0].contains(QStringLiteral("attempt to write a readonly database"))) << boxTexts[0].toStdString();
    EXPECT_EQ(userColumn(7, QStringLiteral("WordDropHelpShown")).toInt(), 0);
}

TEST_F(WordDropFlow, TheSpanishInterfaceHearsTheTwinsAndTheSpanishNumber)
{
    addLearner(7, QStringLiteral("José Pérez"), 3);
    handOver(7, QStringLiteral("José Pérez"));
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    // The number is traced as "'1'" in both languages. Only the player's program name, checked
    // below, tells the Spanish number from the English one.
    EXPECT_EQ(soundTrace(), (QStringList{"$OKLETS_S", "$LEVEL_S", "'1'", "$45MS", "$WORDDROP_INTRO_S", "$45MS",
                                         "$15MS", "$FIRSTWORD_S", recordingOf(game->EnglishWords[1], true)}));
    // front() on an empty vector is undefined, so the test stops here if nothing was launched.
    ASSERT_FALSE(launches().empty());
    EXPECT_EQ(launches().front(), (Launch{"KLDNBRS", "Hidden", {"1"}}));
}

TEST_F(WordDropFlow, ALevelCountsOnceUpToTheHighestOne)
{
    onlyThePicturePlayer(); // thirty words: no words or numbers said
    // With five levels in place of twenty, level 4 is the last but one, and a single Next Level
    // reaches the top.
    keepLevels(5);
    addLearner(7, QStringLiteral("Ann O'Neil"), 1);
    handOver(7, QStringLiteral("Ann O'Neil"));
    // Level 3 finished and a start at 4 make level 4 one that this learner has not finished yet.
    setUserColumn(7, QStringLiteral("WordDropStartLevel"), 4);
    setUserColumn(7, QStringLiteral("WordDropLevelFinished"), 3);
    setUserColumn(7, QStringLiteral("WordDropHelpShown"), -1);
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->LoadedLevel, 4);
    EXPECT_EQ(game->HighestLevel, 5);

    // Level 4 for the first time: stored, and Next Level offered.
    finishLevel(game);
    EXPECT_EQ(userColumn(7, QStringLiteral("WordDropLevelFinished")).toInt(), 4);
    // The start moves on with the finished level, 4 + 1 = 5. At the top it stays at 5, as there is
    // no level 6.
    EXPECT_EQ(userColumn(7, QStringLiteral("WordDropStartLevel")).toInt(), 5);
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$CLICKNEXTLEVEL")));
    EXPECT_FALSE(soundTrace().contains(QStringLiteral("$MAXLEVDONE")));
    EXPECT_TRUE(game->Cmd[2]->isVisibleTo(game) && game->Cmd[2]->isEnabled());
    EXPECT_EQ(game->LabMain->text(), QStringLiteral("LevelFinished"));

    // Next Level starts quickly, without "OK, let's begin".
    clearSoundTrace();
    game->Cmd_Click(2);
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("SpeakFirstWord"));
    EXPECT_EQ(game->Timer1->interval(), 250);
    tick(game);
    // No number stands between the two sounds, because the number players are absent in this test.
    EXPECT_EQ(soundTrace().mid(0, 2), (QStringList{"$LEVEL", "$45MS"}));
    EXPECT_EQ(game->LoadedLevel, 5);

    // The top level: stored as finished, the last prompt, no Next Level, the end 32 s later.
    finishLevel(game);
    EXPECT_EQ(userColumn(7, QStringLiteral("WordDropLevelFinished")).toInt(), 5);
    EXPECT_EQ(userColumn(7, QStringLiteral("WordDropStartLevel")).toInt(), 5);
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$MAXLEVDONE")));
    EXPECT_FALSE(game->Cmd[2]->isVisibleTo(game));
    EXPECT_EQ(game->Tag, QStringLiteral("MAX LEVEL DONE"));
    // The wait is split over two steps, and the tick sets a new interval. The first part must be
    // read before it, or the sum would miss it.
    int untilQuit = game->Timer1->interval();
    EXPECT_EQ(tick(game), QStringLiteral("MAX LEVEL DONE"));
    untilQuit += game->Timer1->interval();
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("LoadzzTimer"));
    EXPECT_EQ(untilQuit, 32000);
    EXPECT_EQ(state().LevelToPlay, 5);

    // A finished level played again is not stored again, and Next Level is offered.
    for (int level = 4; level >= 2; --level)
        game->Cmd_Click(0);
    // Three clicks on Previous Level lead from 5 over 4 and 3 to 2.
    EXPECT_EQ(game->LoadedLevel, 2);
    tick(game);
    finishLevel(game);
    // Finishing level 2 must not pull the stored 5 down.
    EXPECT_EQ(userColumn(7, QStringLiteral("WordDropLevelFinished")).toInt(), 5);
    EXPECT_EQ(userColumn(7, QStringLiteral("WordDropStartLevel")).toInt(), 5);
    EXPECT_TRUE(game->Cmd[2]->isVisibleTo(game));
}

TEST_F(WordDropFlow, AStartAboveTheHighestCompleteLevelPlaysTheHighest)
{
    keepLevels(5);
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    handOver(7);
    // 9 lies above the five levels kept, so the stored start cannot be used as it stands.
    setUserColumn(7, QStringLiteral("WordDropStartLevel"), 9);
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->LoadedLevel, 5);
    EXPECT_FALSE(game->EnglishWords[1].isEmpty());
}

TEST_F(WordDropFlow, HelpDimsTheButtonsForTheIntroductionThenGivesThemBack)
{
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    handOver(7);
    // With the introduction marked as heard, the only one in the trace can come from the Help
    // button.
    setUserColumn(7, QStringLiteral("WordDropHelpShown"), -1);
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    clearSoundTrace();
    game->Cmd_Click(3);
    EXPECT_EQ(soundTrace(), QStringList{"$WORDDROP_INTRO"});
    for (QLabel *button : game->Cmd)
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("After Help"));
    EXPECT_EQ(game->Timer1->interval(), 1000);
    tick(game);
    for (QLabel *button : game->Cmd)
        EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(game->WordColor, QColor(0xff, 0xff, 0x00));
}

TEST_F(WordDropFlow, EscAsksInTheLearnersLanguageAndOkEndsWithNothingStarted)
{
    addLearner(7, QStringLiteral("José Pérez"), 4);
    handOver(7, QStringLiteral("José Pérez"));
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    clearLaunches();

    answerBoxes({QMessageBox::Cancel});
    game->Form_KeyPress(Qt::Key_Escape);
    // The trailing spaces belong to the question's text and are compared too.
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("¿Quieres Cerrar?          ")});
    EXPECT_FALSE(forms::programEnded());
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("WordDrop")));

    answerBoxes({QMessageBox::Ok});
    game->Form_KeyPress(Qt::Key_Escape);
    EXPECT_TRUE(forms::programEnded());
    // The forms are closed before the launches are read, so a program started during the closing
    // would be caught as well.
    test::closeAllForms();
    EXPECT_TRUE(launches().empty());
}

// Esc pressed while a step runs is answered where the step lets events run; the step then stops
// and starts nothing more.
TEST_F(WordDropFlow, EscInsideAStepEndsTheGameWhenTheStepYields)
{
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    handOver(7);
    // The game is not taken to its first word here: the "Startup" step must still be due, so that
    // Esc falls inside it.
    WordDrop *game = startGame();
    ASSERT_NE(game, nullptr);
    answerBoxes({QMessageBox::Ok});
    // A posted event waits in the queue until events are processed, which here happens within the
    // step. The queue takes ownership of the event, so it must come from new and must not be
    // deleted here.
    QApplication::postEvent(game, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(tick(game), QStringLiteral("Startup"));
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("Do you want to quit?       ")});
    EXPECT_TRUE(forms::programEnded());
    // An interval of 0 keeps the timer still, so no further step follows.
    EXPECT_EQ(game->Timer1->interval(), 0);
    test::closeAllForms();
    EXPECT_TRUE(launches().empty());
    EXPECT_TRUE(soundTrace().isEmpty());
}

TEST_F(WordDropFlow, PreviousMenuStartsTheMainProgramAndEnds)
{
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    handOver(7);
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    clearLaunches();
    game->Cmd_Click(1);
    EXPECT_TRUE(forms::programEnded());
    test::closeAllForms();
    // The whole list is compared, so a second start of the main program would fail as well.
    EXPECT_EQ(launchesOnceThere(1), (std::vector<Launch>{{"KLD", "NormalFocus", {"Show Switchboard"}}}));
}

// The window manager's close (Alt+F4, the task bar) does what Previous Menu does.
TEST_F(WordDropFlow, TheWindowManagersCloseStartsTheMainProgramAndEnds)
{
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    handOver(7);
    WordDrop *game = startAtFirstWord();
    ASSERT_NE(game, nullptr);
    clearLaunches();
    test::closeFromWindowManager(game);
    EXPECT_TRUE(forms::programEnded());
    // This is checked before the test closes the forms, so the caption must have gone through the
    // game's own ending.
    EXPECT_FALSE(platform::captionExists(QStringLiteral("KLDAPP")));
    test::closeAllForms();
    EXPECT_EQ(launchesOnceThere(1), (std::vector<Launch>{{"KLD", "NormalFocus", {"Show Switchboard"}}}));
}

} // namespace
