// The built KLDWDF and KLDP serving the word-drop game's requests: a word said in either language
// under the busy caption KLDSpeaker, and a picture written whole into the temporary file.
#include "shared/players/player_test_support.h"

#include "shared/players/player_frame.h"

#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace kld::test;
using namespace kld::platform;

namespace {

const QString kWordSpeaker = QStringLiteral(KLDWDF_PROGRAM);
const QString kPicturePlayer = QStringLiteral(KLDP_PROGRAM);

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using WordSpeaker = PlayerTest;

// The game asks for the English word without blanks and hyphens, with "_S" for the Spanish one;
// the speaker holds no "$75MS", so nothing follows the word.
TEST_F(WordSpeaker, SaysTheWordInEitherLanguageByItsName)
{
    ASSERT_TRUE(runToEnd(kWordSpeaker, {QStringLiteral("AIRPLANE_S")}));
    ASSERT_TRUE(runToEnd(kWordSpeaker, {QStringLiteral("airplane")}));
    ASSERT_TRUE(runToEnd(kWordSpeaker, {QStringLiteral("ice-cream-cone_S")}));
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("AIRPLANE_S"), QStringLiteral("AIRPLANE"),
                                     QStringLiteral("ICECREAMCONE_S")}));
}

TEST_F(WordSpeaker, AWordItLacksEndsItAtOnceInSilence)
{
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runToEnd(kWordSpeaker, {QStringLiteral("SPACESHIP")}, 10000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(traced().isEmpty());
}

TEST_F(WordSpeaker, CaptionStandsWhileTheWordIsSaid)
{
    const ScopedEnv realTime("SDL_AUDIODRIVER", "dummy");
    const QString caption = QString::fromLatin1(kld::players::kSpeakerCaption);
    const StartedProgram speaker = startProgram(kWordSpeaker, {QStringLiteral("HIPPOPOTAMUS")}, WindowStyle::Hidden);
    ASSERT_TRUE(waitUntilCaption(caption, {20000, &speaker, false}));
    EXPECT_TRUE(waitWhileCaption(caption, {30000, &speaker, false}));
    EXPECT_TRUE(waitForExit(speaker, 5000));
    EXPECT_EQ(traced(), QStringList{QStringLiteral("HIPPOPOTAMUS")});
}

class PicturePlayer : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_TRUE(useResourceBundle(QStringLiteral(KLDP_BUNDLE)));
    }

    // The file the player writes for this process, the one that started it.
    static QString ownPictureFile() { return pictureFilePath(QCoreApplication::applicationPid()); }

    // What the temporary folder holds after the player has run.
    static QStringList tempFiles()
    {
        return QDir(tempFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(PicturePlayer, WritesTheAskedPictureIntoTheTemporaryFileAndReplacesItNextTime)
{
    ASSERT_TRUE(runToEnd(kPicturePlayer, {QStringLiteral("Airplane_Pic")}));
    EXPECT_EQ(fileBytes(ownPictureFile()), loadResource(QStringLiteral("AIRPLANE_PIC")));
    ASSERT_TRUE(runToEnd(kPicturePlayer, {QStringLiteral("Sleeping_Pic")}));
    EXPECT_EQ(fileBytes(ownPictureFile()), loadResource(QStringLiteral("SLEEPING_PIC")));
    // Written under another name and renamed: nothing but the file is left behind.
    EXPECT_EQ(tempFiles(), QStringList{QFileInfo(ownPictureFile()).fileName()});
}

// A name it lacks leaves an empty file, which the game then fails to load; a request is only ever
// a picture's name, so one that looks like a path writes nothing anywhere else.
TEST_F(PicturePlayer, ANameItLacksLeavesAnEmptyFile)
{
    for (const QString &request : {QStringLiteral("Spaceship_Pic"), QStringLiteral("../Airplane_Pic")}) {
        ASSERT_TRUE(runToEnd(kPicturePlayer, {QStringLiteral("Airplane_Pic")}));
        ASSERT_TRUE(runToEnd(kPicturePlayer, {request}));
        EXPECT_TRUE(QFileInfo::exists(ownPictureFile())) << request.toStdString();
        EXPECT_TRUE(fileBytes(ownPictureFile()).isEmpty()) << request.toStdString();
        EXPECT_EQ(tempFiles(), QStringList{QFileInfo(ownPictureFile()).fileName()});
        EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files), QStringList{});
    }
}

// The file is the one of the program that started the player: the files of the main program and
// of the conversation program, running meanwhile, stay as they were.
TEST_F(PicturePlayer, WritesTheFileOfTheProgramThatStartedItAlone)
{
    ASSERT_TRUE(ensureTempFolder());
    const QStringList others = {tempFilePath(QStringLiteral("KLD")), tempFilePath(QStringLiteral("KLDC"))};
    for (const QString &other : others) {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("another program's picture");
    }
    ASSERT_TRUE(runToEnd(kPicturePlayer, {QStringLiteral("Airplane_Pic")}));
    EXPECT_EQ(fileBytes(ownPictureFile()), loadResource(QStringLiteral("AIRPLANE_PIC")));
    for (const QString &other : others)
        EXPECT_EQ(fileBytes(other), QByteArray("another program's picture")) << other.toStdString();
}

} // namespace
