// The game's own recordings and the developers' logs, the waits on the players, the word pictures
// from the picture player KLDP, and the game's own pictures on its screens.
#include "word_drop_fixture.h"

#include "shared/players/player_test_support.h"

#include "form_ops.h"
#include "kldwd_resources.h"
#include "picture_box.h"
#include "system.h"
#include "word_drop_state.h"

#include "platform/captions.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/resources.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace kld;
using worddrop::state;
using worddrop::WordDrop;

namespace {

QImage imageOf(const QByteArray &bytes)
{
    return QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
}

QImage imageOf(const QPixmap &picture)
{
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The bytes of a picture of another program's bundle.
QByteArray resourceOf(const char *bundle, const QString &name)
{
    const QString own = platform::resourceBundlePath();
    platform::useResourceBundle(QString::fromUtf8(bundle));
    const QByteArray bytes = platform::hasResource(name) ? platform::loadResource(name) : QByteArray();
    platform::useResourceBundle(own);
    return bytes;
}

using WordDropSounds = test::WordDropTest;

TEST_F(WordDropSounds, RecordingsArePlayedByTheirTrimmedNames)
{
    worddrop::System system;
    system.PlayWave(QStringLiteral(" $Oops "));
    system.PlayWave(QString());
    system.PlayWave(QStringLiteral("  "));
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$OOPS")});
    EXPECT_TRUE(systemMessages.isEmpty());
}

TEST_F(WordDropSounds, MissingRecordingsAndPicturesAreLoggedOnceOnDeveloperComputersOnly)
{
    worddrop::System system;
    {
        // Elsewhere: silence, no log, no message.
        test::DeveloperDesktop desktop;
        test::ScopedEnv elsewhere(platform::kDeveloperComputersVariable, "another-computer");
        state().LogMissingFiles = platform::isDeveloperComputer();
        system.PlayWave(QStringLiteral("$imsorry"));
        worddrop::LogMissingFile(QStringLiteral("Spaceship_Pic"));
        EXPECT_FALSE(desktop.hasLog(QStringLiteral("WD_WAV Missing.txt")));
        EXPECT_FALSE(desktop.hasLog(QStringLiteral("LetterDrop.txt")));
        EXPECT_TRUE(systemMessages.isEmpty());
    }
    test::DeveloperDesktop desktop;
    state().LogMissingFiles = platform::isDeveloperComputer();
    ASSERT_TRUE(state().LogMissingFiles);
    for (const char *name : {"$imsorry", "$IMSORRY", " $ImSorry "})
        system.PlayWave(QString::fromLatin1(name));
    EXPECT_EQ(desktop.log(QStringLiteral("WD_WAV Missing.txt")), QStringList{QStringLiteral("$imsorry")});
    EXPECT_EQ(systemMessages, QStringList{QStringLiteral("$imsorry was added to the list.")});
    EXPECT_TRUE(soundTrace().isEmpty());

    worddrop::LogMissingFile(QStringLiteral("Spaceship_Pic"));
    worddrop::LogMissingFile(QStringLiteral("SPACESHIP_PIC"));
    worddrop::LogMissingFile(QStringLiteral("Rocket_Pic"));
    const QStringList pictures = desktop.log(QStringLiteral("LetterDrop.txt"));
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_TRUE(pictures[0].startsWith(QStringLiteral("Missing Files as of ")));
    EXPECT_GT(pictures[0].size(), QStringLiteral("Missing Files as of ").size());
    EXPECT_EQ(pictures.mid(1), (QStringList{QStringLiteral("Spaceship_Pic"), QStringLiteral("Rocket_Pic")}));
    // The picture log shows no message.
    EXPECT_EQ(systemMessages.size(), 1);
}

TEST_F(WordDropSounds, TheWordPlayerIsWaitedForToItsEnd)
{
    worddrop::System system;
    // Its busy caption shows late and stays a while: the wait lasts until the player has ended.
    setPlayerBehaviour(QStringLiteral("KLDWDF"), QStringLiteral("caption=KLDSpeaker,after=300,for=700"));
    QElapsedTimer clock;
    clock.start();
    system.PlayWaveForeign(QStringLiteral("DOG"));
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_FALSE(platform::captionExists(QStringLiteral("KLDSpeaker")));

    // A player that cannot be started is not waited for.
    QFile::remove(platform::programPath(QStringLiteral("KLDWDF.lge")));
    clock.restart();
    system.PlayWaveForeign(QStringLiteral("DOG"));
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_TRUE(systemMessages.isEmpty());
}

using WordDropPictures = test::WordDropTest;

TEST_F(WordDropPictures, EachWordShowsThePicturePlayersPicture)
{
    WordDrop *game = playLevel(1, 1);
    ASSERT_NE(game, nullptr);
    for (int word = 1; word <= 3; ++word) {
        SCOPED_TRACE(word);
        if (word == 3)
            setPlayerBehaviour(QStringLiteral("KLDP"), QStringLiteral("wait=500")); // writes it late
        const QString name = game->PictureFiles[word];
        EXPECT_EQ(game->Pic->Tag, name);
        const QByteArray expected = resourceOf(KLDP_BUNDLE, name);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(imageOf(game->Pic->picture()), imageOf(expected));
        dropRightWord(game);
    }
}

// The next word's picture player starts before the pause and is waited for after it; one started
// ahead for another name (it writes the same file) is waited out and never gives its picture.
TEST_F(WordDropPictures, APlayerStartedAheadServesItsOwnWordOnly)
{
    WordDrop *game = playLevel(1, 1);
    ASSERT_NE(game, nullptr);
    const QString second = game->PictureFiles[2], third = game->PictureFiles[3];
    const std::size_t before = launches().size();
    setPlayerBehaviour(QStringLiteral("KLDP"), QStringLiteral("wait=300")); // still writing when asked
    worddrop::startPlayerPicture(second);
    const auto same = worddrop::playerPicture(second);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(imageOf(*same), imageOf(resourceOf(KLDP_BUNDLE, second)));
    EXPECT_EQ(launches().size(), before + 1); // the one started ahead, no second

    worddrop::startPlayerPicture(second);
    const auto other = worddrop::playerPicture(third);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(imageOf(*other), imageOf(resourceOf(KLDP_BUNDLE, third)));
    ASSERT_EQ(launches().size(), before + 3);
    EXPECT_EQ(launches().back(), (test::Launch{"KLDP", "NormalFocus", {third}}));
}

TEST_F(WordDropPictures, APictureThePlayerLacksKeepsThePreviousOneAndPlayGoesOn)
{
    test::DeveloperDesktop desktop;
    WordDrop *game = playLevel(1, 1);
    ASSERT_NE(game, nullptr);
    state().LogMissingFiles = true;
    game->PictureFiles[2] = QStringLiteral("spaceship_pic");
    game->Pic_DragDrop(rightLabel(game));
    const QImage thumb = imageOf(game->Pic->picture());
    const QString tag = game->Pic->Tag;
    clearSoundTrace();
    tick(game); // the next word, whose picture KLDP does not hold
    EXPECT_EQ(imageOf(game->Pic->picture()), thumb);
    EXPECT_EQ(game->Pic->Tag, tag);
    EXPECT_TRUE(game->Pic->isVisible());
    EXPECT_EQ(soundTrace(), (QStringList{"$15MS", "$NEXTWORD", worddrop::CleanName(game->EnglishWords[2]).toUpper()}));
    game->ShowAndPlay(true); // asked for again: still listed once
    const QStringList log = desktop.log(QStringLiteral("LetterDrop.txt"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1], QStringLiteral("spaceship_pic"));
    // Three tries each time.
    int tries = 0;
    for (const test::Launch &launch : launches())
        tries += launch.program == QLatin1String("KLDP") && launch.arguments == QStringList{"spaceship_pic"};
    EXPECT_EQ(tries, 6);
}

using WordDropScreens = test::WordDropTest;

// The pictures of the theme and the interface's language, and the header's words.
TEST_F(WordDropScreens, ThemeAndLanguageChooseThePicturesAndTheHeader)
{
    const struct {
        long code;
        int pictureColor;
        const char *backdrop, *logo, *ending, *level, *word, *of;
    } cases[] = {
        {4, 0, "J_WordDrop_Black_Other", "J_Logo_Black", "_Black", "Nivel", "Palabra", "de"},
        {1, 2, "J_WordDrop_Gray", "J_Logo_Gray", "_Gray", "Level", "Word", "of"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        addLearner(c.code, QStringLiteral("Learner"), c.code);
        handOver(qlonglong(c.code), QStringLiteral("Learner"));
        setUserColumn(c.code, QStringLiteral("PictureColor"), c.pictureColor);
        WordDrop *game = startGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(imageOf(game->backdrop()),
                  imageOf(platform::loadResource(QStringLiteral("J_Splash_") + game->ThemeName)));
        tickThrough(game, QStringLiteral("SpeakFirstWord"));
        EXPECT_EQ(game->BackdropName, QString::fromLatin1(c.backdrop));
        EXPECT_EQ(imageOf(game->backdrop()), imageOf(platform::loadResource(QString::fromLatin1(c.backdrop))));
        EXPECT_EQ(imageOf(game->Logo->pixmap()), imageOf(platform::loadResource(QString::fromLatin1(c.logo))));
        const QString ending = QString::fromLatin1(c.ending);
        const std::pair<int, QString> buttons[] = {{0, QStringLiteral("BtnNo")}, {1, QStringLiteral("BtnPrevMenu")},
                                                   {2, QStringLiteral("BtnNextLevel")}, {3, QStringLiteral("BtnHelp")}};
        for (const auto &[index, button] : buttons)
            EXPECT_EQ(imageOf(game->Cmd[index]->pixmap()), imageOf(platform::loadResource(button + ending)));
        EXPECT_EQ(game->Lab[1]->text(), QString::fromUtf8(c.level));
        EXPECT_EQ(game->Lab[2]->text(), QString::fromUtf8(c.word));
        EXPECT_EQ(game->Lab[3]->text(), QString::fromUtf8(c.of));
        // "Word" k "of" 10 reads as one line: no caption runs into the number beside it.
        const QLabel *line[] = {game->Lab[2], game->SortOrder, game->Lab[3], game->MaxSortOrder};
        for (int i = 0; i + 1 < 4; ++i)
            EXPECT_LT(line[i]->x() + line[i]->sizeHint().width(), line[i + 1]->x()) << i;
        EXPECT_LE(game->MaxSortOrder->x() + game->MaxSortOrder->sizeHint().width(), game->width());
        // Level 1 of a fresh learner: no Next Level, Previous Level dimmed, Help there; the
        // buttons' names are their tips.
        EXPECT_FALSE(game->Cmd[2]->isVisibleTo(game));
        EXPECT_FALSE(game->Cmd[0]->isEnabled());
        EXPECT_TRUE(game->Cmd[3]->isVisibleTo(game));
        EXPECT_EQ(game->Cmd[3]->toolTip(), c.code < 3 ? QStringLiteral("Help") : QStringLiteral("Ayuda"));
        EXPECT_EQ(game->Label2->text(), c.code < 3 ? QStringLiteral("Drag the matching word onto the picture.")
                                                   : QStringLiteral("Arrastra la palabra correcta al dibujo."));
        test::closeAllForms();
        state() = worddrop::GameState();
    }
}

} // namespace
