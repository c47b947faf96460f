// The main program on X servers of its own: its logon fits a small screen and looks as designed on
// a large one, the window list shows the course's name, and of two copies started together under
// load exactly one remains, the other's refusal above the first's logon until it is answered.
#include "child_client.h"
#include "kld_fixture.h"
#include "platform/captions.h"
#include "platform/sound.h"
#include "support/session.h"
#include "support/x_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>

using namespace kld;

namespace {

using test::kGenerousMs;
using test::waitFor;
using test::XServer;

// The screen's windows from the topmost down.
QStringList stackFromTop(const XServer &x)
{
    QStringList windows;
    // Matches the indented lines that start with a hexadecimal id, one for each direct child of
    // the root. The heading lines of xwininfo have text before their ids and so don't match. Base
    // 16 is turned into decimal text, 0x200007 into "2097159", because these ids are compared as
    // strings with the ones windowsOf gives.
    static const QRegularExpression id(QStringLiteral("^\\s+(0x[0-9a-f]+)"), QRegularExpression::MultilineOption);
    auto found = id.globalMatch(x.run("xwininfo", {QStringLiteral("-root"), QStringLiteral("-children")}));
    while (found.hasNext())
        windows << QString::number(found.next().captured(1).toULongLong(nullptr, 16));
    return windows;
}

// The captions a process publishes, as another program reads them.
QStringList captionsOf(const QProcess &program)
{
    QStringList captions;
    const QDir folder(platform::captionFolder());
    // The dot after the process id keeps longer ids out: 412 gives "412.*.captions", which doesn't
    // match a file of process 4120.
    const QString pattern = QString::number(program.processId()) + QStringLiteral(".*.captions");
    for (const QString &file : folder.entryList({pattern}, QDir::Files)) {
        QFile list(folder.filePath(file));
        // A file that can't be opened is passed over, and text that isn't a JSON array adds
        // nothing. Callers poll, so a caption missed now can be found on the next turn.
        if (list.open(QIODevice::ReadOnly)) {
            for (const QJsonValue &caption : QJsonDocument::fromJson(list.readAll()).array())
                captions << caption.toString();
        }
    }
    return captions;
}

class KldWindows : public test::KldTest {
protected:
    void SetUp() override
    {
        KldTest::SetUp();
        // GTEST_SKIP returns from SetUp at once, so without the tools no user is added and the
        // test body doesn't run.
        for (const char *needed : {"Xvfb", "xdotool", "xwininfo"}) {
            if (test::toolPath(needed).isEmpty())
                GTEST_SKIP() << needed << " is not installed";
        }
        addUser(100, QStringLiteral("Admin Uno"), true, 1);
        setPrefs(QStringLiteral("Admin Uno"), 100);
    }

    void startKld(QProcess &program, const XServer &x)
    {
        // Starts from this process's environment as it stands at the call, so variables set
        // earlier with qputenv reach the program too. Only the display, the Qt platform and the
        // sound settings differ.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        environment.remove(QString::fromLatin1(platform::kSoundTraceVariable));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KLD_PROGRAM_PATH), {});
        ASSERT_TRUE(program.waitForStarted(kGenerousMs));
    }

    static void end(QProcess &program)
    {
        // Kills instead of closing, so no dialog can hold the program up. The wait then reaps it
        // before the caller goes on.
        program.kill();
        program.waitForFinished(kGenerousMs);
    }
};

} // namespace

TEST_F(KldWindows, TheLogonFitsTheScreenAndTheWindowListShowsTheCourseName)
{
    const struct {
        QSize screen;
        bool scaled;
    } screens[] = {{{800, 600}, true}, {{1280, 1024}, false}};
    for (const auto &s : screens) {
        SCOPED_TRACE(s.screen.width());
        // Declared before the process, so the server is destroyed after it and the program keeps
        // its display to the end.
        const XServer x(s.screen);
        ASSERT_FALSE(x.display().isEmpty());
        QProcess kld;
        startKld(kld, x);
        // Waits for the caption and the window, since one can be there before the other. The call
        // of first() below needs a list that isn't empty.
        ASSERT_TRUE(waitFor([&] { return captionsOf(kld).contains(QStringLiteral("KLD_Logon")) && !x.windowsOf(kld.processId()).isEmpty(); }));

        const QString logon = x.windowsOf(kld.processId()).first();
        const QRect placed = x.geometry(logon);
        EXPECT_TRUE(QRect(QPoint(), s.screen).contains(placed)) << placed.x() << "," << placed.y() << " "
                                                                << placed.width() << "x" << placed.height();
        if (s.scaled) {
            // With the containment check above, this leaves a width of 798 to 800 on the 800 pixel
            // screen.
            EXPECT_LT(placed.width(), 1008);
            EXPECT_GE(placed.width(), s.screen.width() - 2);   // no smaller than the screen needs
        } else {
            EXPECT_EQ(placed.size(), QSize(1008, 680));
            // QRect rounds its centre down, to (639, 511) for 1280 x 1024. A window of 1008 x 680
            // has that centre only at (136, 172).
            EXPECT_EQ(placed.center(), QRect(QPoint(), s.screen).center());
        }
        // People read the course's name; programs find the caption.
        EXPECT_EQ(x.run("xdotool", {QStringLiteral("getwindowname"), logon}).trimmed(), QStringLiteral("The Quorvin Method"));
        EXPECT_TRUE(platform::captionExists(QStringLiteral("KLD_Logon")));
        end(kld);
    }
}

TEST_F(KldWindows, OfTwoCopiesStartedTogetherUnderLoadExactlyOneRemains)
{
    const XServer x({1280, 1024});
    ASSERT_FALSE(x.display().isEmpty());
    const test::OneBusyCpu cpu;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::array<QProcess, 2> copies;
        for (QProcess &copy : copies) {
            // The CPU is set in the child as it starts, so pinning has to come before startKld.
            cpu.pin(copy);
            startKld(copy, x);
        }
        const auto atLogon = [&](const QProcess &copy) { return captionsOf(copy).contains(QStringLiteral("KLD_Logon")); };
        // Settled: one copy at its logon, the other showing a window that is no logon (its refusal),
        // or, the fault, both at their logons.
        int winner = -1;
        // Waits until both copies have shown what they do. Stopping at the first logon would judge
        // the other while it is still starting. If both are at their logons, winner becomes 0 and
        // the assertion on the second copy reports it.
        ASSERT_TRUE(waitFor([&] {
            for (int i = 0; i < 2; ++i) {
                if (atLogon(copies[i]) && (atLogon(copies[1 - i]) || !x.windowsOf(copies[1 - i].processId()).isEmpty())) {
                    winner = i;
                    return true;
                }
            }
            return false;
        }));
        QProcess &first = copies[winner];
        QProcess &second = copies[1 - winner];
        ASSERT_FALSE(atLogon(second)) << "both copies reached the logon";

        // value(0) gives an empty string for an empty list, which the stack check below then
        // doesn't find.
        const QString refusal = x.windowsOf(second.processId()).value(0);
        const QString logon = x.windowsOf(first.processId()).value(0);
        EXPECT_TRUE(waitFor([&] {
            const QStringList stack = stackFromTop(x);
            // A smaller index is nearer the top, so refusal 0 and logon 1 pass. A logon missing
            // from the stack has index -1 and fails the comparison, so both windows must be
            // listed.
            return stack.indexOf(refusal) >= 0 && stack.indexOf(refusal) < stack.indexOf(logon);
        }, 5000)) << "the refusal stays behind the first copy's logon";

        // The key is addressed to the refusal's own window, so it doesn't depend on which window
        // has the focus.
        x.run("xdotool", {QStringLiteral("key"), QStringLiteral("--window"), refusal, QStringLiteral("Return")});
        EXPECT_TRUE(second.waitForFinished(kGenerousMs)) << "the refused copy lingers";
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_TRUE(atLogon(first));
        // Ends both before the next round, so that no copy left running can refuse the new ones.
        for (QProcess &copy : copies)
            end(copy);
    }
}
