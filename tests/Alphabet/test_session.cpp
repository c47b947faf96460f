// The alphabet as a learner meets it, on an X server of its own, in real time: the learner logs on
// in the installed main program and chooses the alphabet; three letters are presented, each of
// KLDAF's requests ending (its "$75MS") before the next begins; Space pauses, "b" shows B again, and
// Esc brings the main program's logon back. Screenshots go to $KLD_TEST_SCREENSHOT_DIR when set.
#include "child_client.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "support/session_fixture.h"
#include "support/scoped_env.h"
#include "support/session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>

using namespace kld;

namespace {

using test::endAll;
using test::installProgram;
using test::kGenerousMs;
using test::waitFor;

struct Session {
    long code;
    QStringList heard;  // KLDAF's recordings of the welcome, the opening and A to C, in order
    QStringList b;      // what "b" brings
};

class AlphabetSession : public test::SessionTest, public ::testing::WithParamInterface<Session> {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        test::isolateCaptions();
        ASSERT_TRUE(installProgram(KLD_MAIN_PROGRAM, KLD_MAIN_BUNDLE, QStringLiteral("KLD")));
        ASSERT_TRUE(installProgram(KLD_ALPHABET_PROGRAM, KLD_ALPHABET_BUNDLE, QStringLiteral("KLDA")));
        ASSERT_TRUE(installProgram(KLD_ALPHABET_PLAYER, KLD_ALPHABET_PLAYER_BUNDLE, QStringLiteral("KLDAF")));
        addUser(100, QStringLiteral("Admin Uno"), 1, true);
        addUser(7, QStringLiteral("Lucía Gómez"), GetParam().code, false);
        ASSERT_TRUE(data::setUserPassword(7, QStringLiteral("Clave7")));
        setLastUser(QStringLiteral("Lucía Gómez"), 7);
    }
    void TearDown() override
    {
        for (const char *program : {"KLD.lge", "KLDA.lge", "KLDAF.lge"})
            endAll(QString::fromLatin1(program));
        SessionTest::TearDown();
    }
};

void PrintTo(const Session &session, std::ostream *out)
{
    *out << "learner code " << session.code;
}

// Each request followed by the player's pause before anything else is heard.
QStringList withPauses(const QStringList &requests)
{
    QStringList lines;
    for (const QString &request : requests)
        lines << request << QStringLiteral("$75MS");
    return lines;
}

TEST_P(AlphabetSession, ALearnerChoosesTheAlphabetHearsLettersPausesAndLeaves)
{
    const Session &s = GetParam();
    const test::LearnerScreen x;
    ASSERT_FALSE(x.display().isEmpty());
    const test::SessionEnvironment environment(x, tracePath);

    // The learner logs on and chooses the lesson list's second entry, the alphabet.
    const platform::StartedProgram kld = logOn(x, QStringLiteral("Clave7"));
    ASSERT_FALSE(HasFailure());
    // Once the thanks are said (the password is right) the lesson list drops open: Down marks the
    // alphabet, Return chooses it. (A list that stays closed takes its choice from Down alone.)
    const bool listOpen = waitFor([&] { return x.windowsOf(kld.pid()).size() > 1; }, 20000);
    x.keys({QStringLiteral("Down")});
    if (listOpen)
        x.keys({QStringLiteral("Return")});
    ASSERT_TRUE(waitFor([] { return platform::captionExists(QStringLiteral("KLDAPP")); }));
    ASSERT_TRUE(waitFor([&] { return !test::runningPrograms(QStringLiteral("KLDA.lge")).isEmpty(); }));
    const qint64 alphabet = test::runningPrograms(QStringLiteral("KLDA.lge")).first();
    EXPECT_TRUE(waitFor([&] { return kld.hasExited(); })) << "the main program ends once the alphabet starts";
    const int before = int(trace().size()); // the logon's own prompts

    // Three letters, each request heard to its end before the next.
    const QStringList expected = withPauses(s.heard);
    ASSERT_TRUE(waitFor([&] { return trace().size() >= before + expected.size(); }, 2 * kGenerousMs));
    x.screenshot(QStringLiteral("alphabet_code%1_letter_c").arg(s.code));
    EXPECT_EQ(trace().mid(before, expected.size()), expected);

    // Space pauses: no fourth letter comes.
    ASSERT_TRUE(x.keys(alphabet, {QStringLiteral("space")}));
    QThread::msleep(6000);
    const int paused = int(trace().size());
    EXPECT_EQ(paused, before + expected.size()) << trace().mid(before + expected.size()).join(u' ').toStdString();

    // "b" shows B again.
    ASSERT_TRUE(x.keys(alphabet, {QStringLiteral("b")}));
    ASSERT_TRUE(waitFor([&] { return trace().size() >= paused + 2 * s.b.size(); }));
    EXPECT_EQ(trace().mid(paused), withPauses(s.b));
    QThread::msleep(300);
    x.screenshot(QStringLiteral("alphabet_code%1_b").arg(s.code));

    // Esc: back to the main program's logon.
    ASSERT_TRUE(x.keys(alphabet, {QStringLiteral("Escape")}));
    EXPECT_TRUE(waitFor([&] { return test::runningPrograms(QStringLiteral("KLDA.lge")).isEmpty(); }));
    EXPECT_TRUE(waitFor([] { return platform::captionExists(QStringLiteral("KLD_Logon")); }));
    EXPECT_FALSE(platform::captionExists(QStringLiteral("KLDAPP")));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, AlphabetSession,
    ::testing::Values(
        Session{3,
                {QStringLiteral("$WELCOMETOALPHABET_S"), QStringLiteral("$OK_LETS_S"), QStringLiteral("A_S"),
                 QStringLiteral("AIRPLANE_S"), QStringLiteral("B_S"), QStringLiteral("WHALE_S"), QStringLiteral("C_S"),
                 QStringLiteral("HOUSE_S")},
                {QStringLiteral("B_S"), QStringLiteral("WHALE_S")}},
        Session{1,
                {QStringLiteral("$WELCOMETOALPHABET"), QStringLiteral("$OK_LETS"), QStringLiteral("A"),
                 QStringLiteral("AIRPLANE"), QStringLiteral("B"), QStringLiteral("BEAR"), QStringLiteral("C"),
                 QStringLiteral("CLOCK")},
                {QStringLiteral("B"), QStringLiteral("BEAR")}}),
    [](const ::testing::TestParamInfo<Session> &info) { return "Code" + std::to_string(info.param.code); });

} // namespace
