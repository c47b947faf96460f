// The conversation program's requests: prompts and pauses through KLDRES, level numbers,
// compliments and words through the players, and the waits on them, bounded and holding Busy.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "requests.h"
#include "system.h"
#include "utilities.h"

#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <QDir>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

class RequestsTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        installResourceProgram();
    }
};

QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral(" / "));
}

TEST_F(RequestsTest, APromptIsHeardInTheLearnersInterfaceThenAPause)
{
    const struct {
        long code;
        const char *heard;
    } cases[] = {{1, "$TESTPHASE / $10MS"}, {2, "$TESTPHASE / $10MS"}, {3, "$TESTPHASE_S / $10MS"},
                 {4, "$TESTPHASE_S / $10MS"}};
    for (const auto &c : cases) {
        // The trace is cleared for each case; otherwise code 2 would be compared with the lines of
        // code 1 as well.
        QFile::remove(work.filePath(QStringLiteral("trace.txt")));
        state().LearningLanguage = c.code;
        // Busy is set beforehand so that finding it false afterwards proves PlayPrompt released
        // it.
        state().Busy = true;
        PlayPrompt(QStringLiteral("$TestPhase"), QStringLiteral("$TestPhase_S"));
        EXPECT_EQ(joined(traced()), QString::fromLatin1(c.heard)) << c.code;
        EXPECT_FALSE(state().Busy);
    }
}

TEST_F(RequestsTest, TheLevelNumberFollowsItsPromptFromTheNumberPlayerOfTheInterface)
{
    installStub(QStringLiteral("KLDNBRE"));
    installStub(QStringLiteral("KLDNBRS"));
    state().LearningLanguage = 4;
    SayLevelNumber(QStringLiteral("7"));
    // The prompt brings its own $10MS, then come $2MS and another $10MS. The number is missing
    // here because its player is a stub, which logs to starts() instead.
    EXPECT_EQ(joined(traced()), QStringLiteral("$LEVEL_S / $10MS / $2MS / $10MS"));
    EXPECT_EQ(starts().last(), QStringLiteral("KLDNBRS|7"));

    state().LearningLanguage = 2;
    SayLevelNumber(QStringLiteral("12"));
    EXPECT_EQ(starts().last(), QStringLiteral("KLDNBRE|12"));
}

TEST_F(RequestsTest, ACompliment)
{
    installStub(QStringLiteral("KLDCompRES"));
    state().LearningLanguage = 4;
    StartCompliments(5);
    // The argument is the learner's code and the number passed in, so code 4 with 5 gives "4,5";
    // the same text stays in MessageText.
    EXPECT_EQ(starts(), QStringList{QStringLiteral("KLDCOMPRES|4,5")});
    EXPECT_EQ(state().MessageText, QStringLiteral("4,5"));
}

TEST_F(RequestsTest, AWordIsSaidWithoutItsMarksAndWithoutWaiting)
{
    installStub(QStringLiteral("KLDS"));
    installStub(QStringLiteral("KLDE"));
    setStub(QStringLiteral("KLDS"), "CAPTION", "KLDSpeaker");
    // The player keeps its speaker caption for 3 seconds, so a SpeakWord that waited for it could
    // not return within the 1500 ms allowed below.
    setStub(QStringLiteral("KLDS"), "HOLD", "3000");
    state().LearningLanguage = 2;
    SetLearnerFlags();
    test::LessonUnderTest form;
    form.T1->setText(QStringLiteral("Where?"));
    QString word = QStringLiteral("¿Dónde?");
    QElapsedTimer clock;
    clock.start();
    // The word is changed in place: "¿Dónde?" comes back as "Dónde", and the text of T1 ends up in
    // its tag.
    SpeakWord(&form, word);
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(word, QStringLiteral("Dónde"));
    EXPECT_EQ(tag(form.T1), QStringLiteral("Where?"));

    state().EnglishStudied = true;
    // A word made only of marks becomes empty, yet the player is still started, with the bare
    // "Sing_".
    QString question = QStringLiteral("?");
    SpeakWord(&form, question);
    QElapsedTimer settle;
    settle.start();
    // SpeakWord returns before its player has logged, so the test gives both lines up to 5 seconds
    // to arrive.
    while (starts().size() < 2 && settle.elapsed() < 5000)
        QThread::msleep(20);
    QStringList started = starts();
    // The two players run independently and may log in either order; sorting puts KLDE before
    // KLDS.
    started.sort();
    EXPECT_EQ(started, (QStringList{QStringLiteral("KLDE|Sing_"), QStringLiteral("KLDS|Sing_Dónde")}));
}

TEST_F(RequestsTest, ASpeakerThatShowsItsCaptionLateHoldsTheRecordingUntilItEnds)
{
    installStub(QStringLiteral("KLDRES"));
    setStub(QStringLiteral("KLDRES"), "DELAY", "400");
    setStub(QStringLiteral("KLDRES"), "CAPTION", "KLDSpeaker");
    setStub(QStringLiteral("KLDRES"), "HOLD", "400");
    bool busyMeanwhile = false;
    // The timer fires at 200 ms, before the caption appears at 400, so Busy must already hold
    // then. It can only fire if PlayWave keeps handling events while it waits.
    QTimer::singleShot(200, [&busyMeanwhile] { busyMeanwhile = state().Busy; });
    QElapsedTimer clock;
    clock.start();
    System().PlayWave(QStringLiteral("$LastItem"));
    // 400 ms until the caption shows plus 400 ms of holding it make 800; returning sooner would
    // mean the late caption was missed.
    EXPECT_GE(clock.elapsed(), 800);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(state().Busy);
    EXPECT_EQ(starts(), QStringList{QStringLiteral("KLDRES|$LastItem")});
}

// A pause is silence: it is waited out here, traced as KLDRES would trace it, and KLDRES is not
// started for it. A speaker still speaking (a word that was not waited for) is still waited for.
TEST_F(RequestsTest, APauseIsWaitedOutWithoutStartingTheResourceProgram)
{
    installStub(QStringLiteral("KLDRES"));
    installStub(QStringLiteral("KLDE"));
    bool busyMeanwhile = false;
    QTimer::singleShot(50, [&busyMeanwhile] { busyMeanwhile = state().Busy; });
    QElapsedTimer clock;
    clock.start();
    System().PlayWave(QStringLiteral("$150MS"));
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_FALSE(state().Busy);
    EXPECT_EQ(traced(), QStringList{QStringLiteral("$150MS")});
    // The stub would have logged a start, so an empty list shows that the pause was waited out in
    // this process.
    EXPECT_TRUE(starts().isEmpty());

    setStub(QStringLiteral("KLDE"), "CAPTION", "KLDSpeaker");
    setStub(QStringLiteral("KLDE"), "HOLD", "600");
    const platform::StartedProgram word = platform::startProgram(platform::programPath(QStringLiteral("KLDE.lge")),
                                                                 {QStringLiteral("Sing_Hello")},
                                                                 platform::WindowStyle::Hidden);
    QElapsedTimer shown;
    shown.start();
    // The caption must be up before the pause begins, or the 2 ms could pass with no speaker to be
    // seen.
    while (!platform::captionExists(QString::fromLatin1(kSpeakerCaption)) && shown.elapsed() < 5000)
        QThread::msleep(10);
    clock.restart();
    System().PlayWave(QStringLiteral("$2MS"));
    // The speaker holds for 600 ms, part of which may be gone before its caption is noticed, so
    // the test asks for only 300, still far more than the pause's own 2 ms.
    EXPECT_GE(clock.elapsed(), 300) << "the pause ended while a speaker still spoke";
    EXPECT_FALSE(platform::captionExists(QString::fromLatin1(kSpeakerCaption)));
    EXPECT_EQ(starts(), QStringList{QStringLiteral("KLDE|Sing_Hello")});
}

TEST_F(RequestsTest, ASpeakerThatNeverEndsIsWaitedForUpToTheBound)
{
    // The bound is shortened to 1200 ms because the stub below never ends by itself; the upper
    // limit of 6000 leaves room for starting the program.
    waitBounds().player = 1200;
    installStub(QStringLiteral("KLDRES"));
    setStub(QStringLiteral("KLDRES"), "CAPTION", "KLDSpeaker");
    setStub(QStringLiteral("KLDRES"), "HOLD", "-1");
    QElapsedTimer clock;
    clock.start();
    System().PlayWave(QStringLiteral("$LastItem"));
    EXPECT_GE(clock.elapsed(), 1200);
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_FALSE(state().Busy);
}

TEST_F(RequestsTest, AMissingResourceProgramIsReportedAsThePlayOfThatName)
{
    // SetUp installed this program, so it has to be removed for the start to fail. The message
    // names the request, "$Level", and not the program, and Busy is released on this path too.
    QFile::remove(platform::programPath(QStringLiteral("KLDRES.lge")));
    System().PlayWave(QStringLiteral("$Level"));
    EXPECT_EQ(systemMessages, QStringList{QStringLiteral("Error at Playwave: $Level")});
    EXPECT_FALSE(state().Busy);
}

// Windows that cannot be searched (a caption folder open to others) are reported and count as none.
TEST_F(RequestsTest, AWindowSearchThatFailsIsReportedAndFindsNothing)
{
    const QString open = work.filePath(QStringLiteral("open-captions"));
    ASSERT_TRUE(QDir().mkpath(open));
    // In Qt's permission flags 0x7777 grants read, write and execute to owner, user, group and
    // others, which makes the folder one the caption search refuses.
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::Permissions(0x7777)));
    const test::ScopedEnv captions(platform::kCaptionDirVariable, QFile::encodeName(open));
    EXPECT_FALSE(IsWindowOpen(QStringLiteral("Numbers")));
    EXPECT_EQ(shownBoxes(), QStringList{QStringLiteral("Error finding Numbers")});
}

} // namespace
