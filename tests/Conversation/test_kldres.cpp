// KLDRES, the resource program: a level text or a picture written whole to the temporary file, a
// recording played while its busy caption shows, a name it lacks answered with status 2, and the
// name never used as a path. The main program's RES_Main serves the same level texts.
#include "conversation_fixture.h"

#include "kldres_names.h"

#include "res_utilities.h"
#include "shared_state.h"

#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/text_1252.h"
#include "platform/wait.h"
#include "support/spelling.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kld;
using platform::StartedProgram;

namespace {

constexpr int kBoundMs = 30000;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The exit status of KLDRES for one request (-1 when it did not end in time).
int serve(const QString &request)
{
    const StartedProgram program = platform::startProgram(QStringLiteral(KLDRES_PROGRAM), {request},
                                                          platform::WindowStyle::Hidden);
    if (!platform::waitForExit(program, kBoundMs))
        return -1;
    return program.exitCode().value_or(-1);
}

// The shipped level text as the programs read it: Windows-1252 with CR LF.
QByteArray shippedLevelText(int level)
{
    const QString source = QString::fromUtf8(fileBytes(QStringLiteral(KLD_SOURCE_DATA_DIR "/conversation/C%1.txt").arg(level)));
    QByteArray expected;
    for (const QString &line : source.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        expected += platform::toWindows1252(line).value_or("?") + "\r\n";
    return expected;
}

class KldresTest : public test::ConversationTest {};

TEST_F(KldresTest, ALevelTextIsWrittenByteForByteWhateverTheCaseOfItsName)
{
    ASSERT_EQ(serve(QStringLiteral("Txt_c7")), 0);
    const QByteArray written = fileBytes(conversation::kldres::handOverFile());
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLDRES_BUNDLE)));
    EXPECT_EQ(written, platform::loadResource(QStringLiteral("C7")));
    EXPECT_EQ(written, shippedLevelText(7));
    EXPECT_TRUE(written.contains("\xe1")) << "C7 holds an accented letter in Windows-1252";
    EXPECT_EQ(QDir(platform::tempFolder()).entryList(QDir::Files).join(u','), QStringLiteral("mytmp-KLDC"))
        << "no temporary name is left behind";
}

// A temporary folder linked elsewhere: the request fails and nothing there is removed or written.
TEST_F(KldresTest, ATemporaryFolderThatIsALinkIsNeitherWrittenNorEmptied)
{
    QTemporaryDir elsewhere;
    const QString theirs = linkTempFolderTo(elsewhere.path(), QStringLiteral("mytmp"));
    ASSERT_FALSE(theirs.isEmpty());
    for (const char *request : {"Txt_C21", "Txt_C1", "Pic_ThumbUp_Small"}) {
        EXPECT_EQ(serve(QString::fromLatin1(request)), 1) << request;
        EXPECT_EQ(fileBytes(theirs), QByteArray("not the course's")) << request;
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("mytmp")});
    }
}

TEST_F(KldresTest, ANameItLacksGivesStatusTwoAndRemovesAnEarlierFile)
{
    ASSERT_EQ(serve(QStringLiteral("Txt_C1")), 0);
    ASSERT_TRUE(QFile::exists(conversation::kldres::handOverFile()));
    EXPECT_EQ(serve(QStringLiteral("Txt_C21")), 2);
    EXPECT_FALSE(QFile::exists(conversation::kldres::handOverFile()));
    // The prefixes are compared exactly: "txt_C1" is a recording name, and KLDRES holds none such.
    EXPECT_EQ(serve(QStringLiteral("txt_C1")), 2);
    EXPECT_FALSE(QFile::exists(conversation::kldres::handOverFile()));
}

TEST_F(KldresTest, ANameIsOnlyEverAResourceKeyNeverAPath)
{
    const QString outside = platform::programPath(QStringLiteral("x"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    const QStringList before = QDir(platform::programFolder()).entryList(QDir::Files);
    EXPECT_EQ(serve(QStringLiteral("Pic_../x")), 2);
    EXPECT_EQ(fileBytes(outside), QByteArray("keep"));
    EXPECT_EQ(QDir(platform::programFolder()).entryList(QDir::Files).join(u','), before.join(u','));
    EXPECT_FALSE(QFile::exists(conversation::kldres::handOverFile()));
}

TEST_F(KldresTest, APictureIsWrittenForTheCallerToLoad)
{
    ASSERT_EQ(serve(QStringLiteral("Pic_ThumbUp_Small")), 0);
    const QImage picture(conversation::kldres::handOverFile());
    EXPECT_FALSE(picture.isNull());
    ASSERT_EQ(serve(QStringLiteral("Pic_J_Level_Finished_Other")), 0);
    EXPECT_EQ(QImage(conversation::kldres::handOverFile()).size(), QSize(1008, 667));
}

TEST_F(KldresTest, ARecordingPlaysWhileItsBusyCaptionShowsAndOnlyThen)
{
    // Played in real time, so that the caption can be seen while it plays.
    const test::ScopedEnv realTime("SDL_AUDIODRIVER", "dummy");
    const QString caption = QStringLiteral("KLDSpeaker");
    ASSERT_FALSE(platform::captionExists(caption));
    const StartedProgram program = platform::startProgram(QStringLiteral(KLDRES_PROGRAM), {QStringLiteral("$level_s")},
                                                          platform::WindowStyle::Hidden);
    bool seen = false;
    QElapsedTimer clock;
    clock.start();
    while (!program.hasExited() && clock.elapsed() < kBoundMs)
        seen = seen || platform::captionExists(caption);
    ASSERT_TRUE(program.hasExited());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(platform::captionExists(caption));
    EXPECT_EQ(traced().join(u','), QStringLiteral("$LEVEL_S"));
    EXPECT_FALSE(QFile::exists(conversation::kldres::handOverFile())) << "a recording writes no file";
}

TEST_F(KldresTest, TheMainProgramWritesTheSameLevelTextsAsKldres)
{
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLD_BUNDLE_PATH)));
    for (int level : {1, 20}) {
        const QString request = QStringLiteral("Txt_C%1").arg(level);
        kld::state().ResourceRequest = request;
        kld::RES_Main();
        const QByteArray fromMainProgram = fileBytes(kld::TempFile());
        ASSERT_EQ(serve(request), 0);
        EXPECT_EQ(fileBytes(conversation::kldres::handOverFile()), fromMainProgram) << request.toStdString();
        EXPECT_EQ(fromMainProgram, shippedLevelText(level)) << request.toStdString();
    }
}

// The main program's file and the conversation program's are apart: with both programs running,
// neither reads the other's text or picture.
TEST_F(KldresTest, ItsFileIsNotTheMainProgramsOne)
{
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLD_BUNDLE_PATH)));
    kld::state().ResourceRequest = QStringLiteral("Txt_C1");
    kld::RES_Main();
    ASSERT_EQ(serve(QStringLiteral("Txt_C20")), 0);
    EXPECT_EQ(fileBytes(kld::TempFile()), shippedLevelText(1));
    EXPECT_EQ(fileBytes(conversation::kldres::handOverFile()), shippedLevelText(20));
}

// The prompts KLDRES says, as its content list writes them, are spelled right in their language.
TEST(KldresContent, ThePromptsAreSpelledRight)
{
    QFile list(QStringLiteral(KLDRES_LIST));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList english;
    QStringList spanish;
    for (const QString &line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() != 4 || fields.at(0).trimmed() != QLatin1String("say"))
            continue;
        const QString words = fields.at(3).trimmed();
        if (words.startsWith(QLatin1String("[["))) // a sound in phonemes, not words
            continue;
        (fields.at(2).trimmed() == QLatin1String("en") ? english : spanish) << words;
    }
    ASSERT_EQ(english.size(), 20);
    ASSERT_EQ(spanish.size(), 20);
    test::expectKnownWords(QStringLiteral("en"), english, 60);
    test::expectKnownWords(QStringLiteral("es"), spanish, 60);
}

} // namespace
