// The end of a set: the learner's progress in Users, the next level and tense, and the end of the
// course with the hand-over to the certificate program.
#include "drill_fixture.h"

#include "drill_rules.h"
#include "kld_resources.h"
#include "platform/captions.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/wait.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"
#include "support/scoped_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

using namespace kld;
using test::DrillTest;

TEST_F(DrillTest, AFinishedSetStoresTheNextLevel)
{
    S1 *drill = open(1);
    start(drill);
    finishSet(drill);
    EXPECT_EQ(userColumn("REZStartLevel").toInt(), 2);
    EXPECT_EQ(userColumn("REZLastLevelFinished").toInt(), 2);
    EXPECT_EQ(userColumn("REZScore").toInt(), 5);
    EXPECT_EQ(userColumn("NextSetNumber").toInt(), 2);
    EXPECT_EQ(userColumn("NextTense").toInt(), 1);
    EXPECT_EQ(drill->Level[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(drill->PreviousScore->text(), QStringLiteral("5"));
    EXPECT_EQ(drill->Phase->text(), QStringLiteral("1"));
    EXPECT_EQ(drill->LabScore->text(), QStringLiteral("0"));
    EXPECT_EQ(drill->T5->text(), QStringLiteral("I am at home now."));
}

// The last set of a tense leads into the next one, with "$NextTense", and the tense done is stored.
TEST_F(DrillTest, TheLastSetOfATenseLeadsIntoTheNextTense)
{
    S1 *drill = open(Learner{1, 5, 3});
    start(drill);
    clearSoundTrace();
    finishSet(drill);
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$NEXTTENSE")));
    EXPECT_EQ(drill->CurrentTense->text(), QStringLiteral("2"));
    EXPECT_EQ(drill->Level[1]->text(), QStringLiteral("6"));
    EXPECT_EQ(drill->LabHeader[8]->text(), QStringLiteral("Preterite"));
    EXPECT_EQ(userColumn("MaxTenseDone").toInt(), 1);
    EXPECT_EQ(userColumn("NextTense").toInt(), 2);
    EXPECT_EQ(userColumn("NextSetNumber").toInt(), 1);
    EXPECT_EQ(drill->MaxTenseDone->text(), QStringLiteral("1"));
}

TEST_F(DrillTest, NoNextTensePromptIntoTheHighestTense)
{
    S1 *drill = open(Learner{1, 10, 3});
    start(drill);
    clearSoundTrace();
    finishSet(drill);
    EXPECT_FALSE(soundTrace().contains(QStringLiteral("$NEXTTENSE")));
    EXPECT_EQ(drill->CurrentTense->text(), QStringLiteral("3"));
}

// A counter out of step with the level (the administrator moved the level) still gets the tense
// of the level.
TEST_F(DrillTest, ACounterOutOfStepStillGetsTheTenseOfTheLevel)
{
    S1 *drill = open(Learner{1, 3, 3});
    setUserColumn(7, QStringLiteral("NextSetNumber"), 5);
    state().SetNumber = 5;
    start(drill);
    finishSet(drill);
    EXPECT_EQ(drill->Level[1]->text(), QStringLiteral("4"));
    EXPECT_EQ(drill->CurrentTense->text(), QStringLiteral("1"));
    EXPECT_EQ(userColumn("NextSetNumber").toInt(), 4);
    EXPECT_EQ(drill->T5->text(), QStringLiteral("I can come tomorrow."));
}

TEST_F(DrillTest, ALearnerWithoutARowIsToldAndDrillsTheSameLevel)
{
    S1 *drill = open(1);
    start(drill);
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 7"), rs);
    rs.Delete();
    answerBoxes({2});
    finishSet(drill);
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("Your progress could not be saved: the learner's record was not found.")});
    EXPECT_EQ(drill->Level[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(drill->CurrentTense->text(), QStringLiteral("1"));
    EXPECT_EQ(drill->T5->text(), QStringLiteral("I speak Spanish every day."));
}

// The end of the course: the finished screen, the date in English, then the certificate program.
class CourseEnd : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        log = course.path() + QStringLiteral("/started.log");
    }
    void TearDown() override
    {
        // The stand-in certificate shows its window for a few seconds: let it go first.
        forms::resetProgramEnded();
        platform::waitWhileCaption(QStringLiteral("Certificate"), {10000, nullptr, false});
        DrillTest::TearDown();
    }
    // Puts the stand-in certificate program in the course folder.
    void installCertificate()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KLD_FAKE_CERTIFICATE_PATH), platform::programPath(QStringLiteral("Plovik.lge"))));
    }
    QStringList started()
    {
        QElapsedTimer clock;
        clock.start();
        QStringList lines;
        while (lines.isEmpty() && clock.elapsed() < 20000) {
            QFile file(log);
            if (file.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            QThread::msleep(20);
        }
        return lines;
    }
    // A learner allowed one tense, at its last level, answers the set.
    S1 *finishCourse()
    {
        S1 *drill = open(Learner{1, 5, 1});
        start(drill);
        finishSet(drill);
        return drill;
    }
    QString log;
};

TEST_F(CourseEnd, TheLastSetShowsTheFinishedScreenAndStoresTheDate)
{
    S1 *drill = finishCourse();
    EXPECT_TRUE(showsPicture(drill->FormPic, QString::fromUtf8(res::GrammarFinished)));
    EXPECT_FALSE(drill->T5->isVisible());
    EXPECT_FALSE(drill->Word[1]->isVisible());
    EXPECT_TRUE(drill->BtnRestart[0]->isVisible());
    EXPECT_FALSE(drill->BtnRestart[2]->isEnabled());
    EXPECT_EQ(drill->GrammarFinished->text(), QStringLiteral("True"));
    EXPECT_TRUE(data::isTrue(userColumn("GrammarFinished")));
    EXPECT_EQ(userColumn("DateFinished").toString(), drill::finishedDate(QDate::currentDate()));
    EXPECT_EQ(userColumn("REZStartLevel").toInt(), 5);
    EXPECT_EQ(userColumn("REZLastLevelFinished").toInt(), 5);
    EXPECT_EQ(userColumn("MaxTenseDone").toInt(), 1);
    EXPECT_TRUE(state().GrammarDone);
    EXPECT_EQ(drill->Timer1->tag(), QStringLiteral("LevelFinished"));
    EXPECT_EQ(drill->Timer1->interval(), 4000);
    // The diploma button only hides the help line.
    drill->BtnRestart_MouseMove(0);
    drill->BtnRestart_Click(0);
    EXPECT_FALSE(drill->LabMain->isVisible());
}

// A close asked for during the hand-over lets it finish: the certificate starts, the program ends.
TEST_F(CourseEnd, TheCertificateStartsAndTheProgramEnds)
{
    installCertificate();
    const test::ScopedEnv certificateLog("KLD_TEST_CERTIFICATE_LOG", QFile::encodeName(log));
    S1 *drill = finishCourse();
    QMetaObject::invokeMethod(drill, &QWidget::close, Qt::QueuedConnection);
    drill->Timer1_Timer();
    EXPECT_EQ(started(), QStringList{QStringLiteral("[KLDPlovik]")});
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(platform::captionExists(QStringLiteral("Certificate")));
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT GrammarFinished FROM UsysPreferencesLocal"), rs);
    EXPECT_TRUE(data::isTrue(rs.value(QStringLiteral("GrammarFinished"))));
}

TEST_F(CourseEnd, WithoutACertificateTheLearnerIsToldAndTheLogonReturns)
{
    S1 *drill = finishCourse();
    QPointer<S1> alive(drill);
    answerBoxes({2});
    drill->Timer1_Timer();
    settle();
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("The certificate did not open. Your progress is saved.")});
    EXPECT_FALSE(forms::programEnded());
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(logon->isVisible());
    EXPECT_TRUE(data::isTrue(userColumn("GrammarFinished")));
}
