// The award as a program of the installed course: its command line, its caption and music, and the
// main program handing a learner who finished the drill over to it.
#include "award_fixture.h"
#include "certificate_test_support.h"
#include "kld_fixture.h"
#include "logon.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/wait.h"
#include "shared/data/passwords.h"
#include "shared/forms/loaded_forms.h"
#include "startup.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace kld;

namespace {

const QString kCertificate = QStringLiteral("Certificate");
constexpr int kBoundMs = 20000; // only a hung program takes this long

// Puts the award into the course folder as the installation does: the program, its bundle and music.
bool installAward()
{
    // The chain stops at the first step that fails. QFile::copy refuses to overwrite, so a target
    // already in the folder makes the whole installation return false.
    const QString program = platform::programPath(QStringLiteral("Plovik.lge"));
    return QFile::copy(test::kAwardProgram, program)
        && QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && QFile::copy(test::kAwardBundle, platform::programPath(QStringLiteral("Plovik.rcc")))
        && QFile::copy(test::kAwardMusic, platform::programPath(QStringLiteral("Plovik.wav")));
}

// The processes running this course's award (its program file is private to the test).
QList<qint64> runningAwards()
{
    // /proc shows a program's path with its links resolved, so this side is resolved too. In a
    // course folder reached through a link, the plain path would match no process.
    const QString program = QFileInfo(platform::programPath(QStringLiteral("Plovik.lge"))).canonicalFilePath();
    QList<qint64> pids;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        // Names such as "self" are not numbers: toLongLong then clears the flag and the entry is
        // passed over.
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry)) == program)
            pids.append(pid);
    }
    return pids;
}

// The signal returns before the process is gone, so the list is read again until it is empty or
// the bound has passed. Going by the program file also finds an award that the main program
// started, for which the test holds no handle.
void endRunningAwards()
{
    for (const qint64 pid : runningAwards())
        ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (!runningAwards().isEmpty() && clock.elapsed() < kBoundMs)
        QThread::msleep(20);
}

// The line must match as a whole. The trace is read once more after the loop, so a line written
// just as the time runs out still counts.
bool waitForTraceLine(const QString &path, const QString &line)
{
    QElapsedTimer clock;
    clock.start();
    while (!test::traceLines(path).contains(line) && clock.elapsed() < kBoundMs)
        QThread::msleep(20);
    return test::traceLines(path).contains(line);
}

class AwardProgram : public test::AwardTest {
protected:
    void SetUp() override
    {
        AwardTest::SetUp();
        // It has to go before installAward, whose copy of the music would otherwise fail on the
        // existing file.
        ASSERT_TRUE(QFile::remove(platform::programPath(QStringLiteral("Plovik.wav")))); // the fixture's copy
        ASSERT_TRUE(installAward());
        trace = course.path() + QStringLiteral("/trace.txt");
        // SDL's disk driver writes the sound to a file, so no sound card is needed, and a delay of
        // 0 keeps it from pacing the writes. The award is a separate process and inherits these
        // variables, so they must be set before it starts.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", "0");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(course.path() + QStringLiteral("/audio.raw")));
    }
    void TearDown() override
    {
        // The award is stopped before the base fixture cleans up, while the course folder it runs
        // from is still there.
        endRunningAwards();
        AwardTest::TearDown();
    }
    QString trace;
};

} // namespace

TEST_F(AwardProgram, AnyOtherCommandLineEndsAtOnce)
{
    // Near misses of the one accepted argument: none at all, other letter case, a second argument,
    // a trailing blank. The comparison is therefore exact.
    const QList<QStringList> commandLines{
        {},
        {QStringLiteral("kldplovik")},
        {QStringLiteral("KLDPlovik"), QStringLiteral("x")},
        {QStringLiteral("KLDPlovik ")},
    };
    for (const QStringList &arguments : commandLines) {
        const platform::StartedProgram award =
            platform::startProgram(platform::programPath(QStringLiteral("Plovik.lge")), arguments);
        ASSERT_TRUE(platform::waitForExit(award, kBoundMs)) << arguments.join(QLatin1Char('|')).toStdString();
        // Being refused is not an error for the caller: the exit code is 0.
        EXPECT_EQ(award.exitCode(), 0);
    }
    // The four programs have ended by now and share one trace file, so one look covers them
    // together.
    EXPECT_TRUE(test::traceLines(trace).isEmpty()); // no award loaded, no music
    EXPECT_FALSE(platform::captionExists(kCertificate));
}

TEST_F(AwardProgram, ShowsItsCaptionAndPlaysItsMusic)
{
    const platform::StartedProgram award = platform::startProgram(
        platform::programPath(QStringLiteral("Plovik.lge")), {QStringLiteral("KLDPlovik")});
    platform::CaptionWait wait;
    wait.boundMs = kBoundMs;
    wait.child = &award;
    EXPECT_TRUE(platform::waitUntilCaption(kCertificate, wait));
    EXPECT_TRUE(waitForTraceLine(trace, QStringLiteral("Plovik.wav")));
    // Checked last: the award must outlive both signs, not flash up and end. TearDown stops it.
    EXPECT_FALSE(award.hasExited());
}

// The main program's side: a learner who finished the drill logs on and accepts the certificate.

class FinishedLearner : public test::KldTest {
protected:
    void SetUp() override
    {
        KldTest::SetUp();
        ASSERT_TRUE(installAward());
        addUser(100, QStringLiteral("Admin Uno"), true, 1); // the course starts only with an administrator
        addUser(7, QStringLiteral("José Muñoz Peña"), false, 4);
        data::setUserPassword(7, QStringLiteral("Clave7"));
        // The table mixes text and numbers, so its values are QVariants and one call can write
        // them to the learner's row column by column.
        for (const auto &[column, value] : {std::pair{"DateFinished", QVariant(QStringLiteral("December, 17, 2026"))},
                                            std::pair{"GrammarFinished", QVariant(-1)},
                                            std::pair{"MaxTenseAllowed", QVariant(16)},
                                            std::pair{"REZLastLevelFinished", QVariant(80)},
                                            std::pair{"REZScore", QVariant(400)},
                                            std::pair{"MaxTenseDone", QVariant(16)}})
            setUserColumn(7, QString::fromLatin1(column), value);
        // Stands in for the drill: it counts the requests and builds no form. A learner sent to
        // the drill instead of the award would show up as a count above 0.
        Logon::drillFormFactory() = [this] {
            ++drillsShown;
            return nullptr;
        };
    }
    void TearDown() override
    {
        endRunningAwards();
        // The factory holds a pointer to this fixture, so it is emptied before the fixture is
        // destroyed.
        Logon::drillFormFactory() = {};
        KldTest::TearDown();
    }
    int drillsShown = 0;
};

TEST_F(FinishedLearner, AcceptingTheCertificateShowsTheAwardAndEndsTheMainProgram)
{
    setPrefs(QStringLiteral("José Muñoz Peña"), 7);
    Logon *logon = nullptr;
    // The loader writes to a local variable by reference. It is replaced right after Main, before
    // that variable can go out of scope.
    setLogonLoader([&logon] { logon = new Logon; });
    Main();
    setLogonLoader({});
    ASSERT_NE(logon, nullptr);
    // The two ticks are called by hand, in the order the timer would give them, so the test does
    // not wait for real time.
    logon->Timer1_Timer(); // Startup
    logon->Timer1_Timer(); // Continue
    logon->txtPassword->setText(QStringLiteral("Clave7"));
    logon->txtPassword_KeyPress(Qt::Key_Return);
    logon->Apps->setCurrentIndex(0);
    // The answer is queued before the click because the box opens, and needs its answer, while
    // LabStart_Click is still running.
    answerBoxes({0});
    logon->LabStart_Click(0);

    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("¿Desea imprimir el certificado?")});
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(drillsShown, 0);
    // The award is up: its caption, found from another program, and its music.
    EXPECT_TRUE(platform::captionExists(kCertificate, platform::CaptionScope::OtherProcesses));
    // The caption above is checked without waiting, so the award must be visible by the time
    // LabStart_Click returns. Its music may start later and is waited for.
    EXPECT_TRUE(waitForTraceLine(course.path() + QStringLiteral("/trace.txt"), QStringLiteral("Plovik.wav")));
    // Exactly one: the handover must not start the award twice.
    EXPECT_EQ(runningAwards().size(), 1);
}
