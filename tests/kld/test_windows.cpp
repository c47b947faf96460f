// The main program on X servers of its own: its logon fits a small screen and looks as designed on
// a large one, the window list shows the course's name, and of two copies started together under
// load exactly one remains, the other's refusal above the first's logon until it is answered.
#include "child_client.h"
#include "kld_fixture.h"
#include "platform/captions.h"
#include "platform/sound.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace kld;

namespace {

constexpr int kGenerousMs = 60000; // only a hung program takes this long, even on a busy CPU

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// An X server of its own size for one test, on a display number it picks itself.
class XServer {
public:
    explicit XServer(QSize size)
    {
        m_server.start(tool("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                      QStringLiteral("0"),
                                      QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted(kGenerousMs))
            return;
        while (!m_server.canReadLine() && m_server.waitForReadyRead(kGenerousMs)) {
        }
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~XServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(kGenerousMs))
            m_server.kill();
    }

    const QString &display() const { return m_display; }

    // Runs one of the X tools on this display and returns what it printed.
    QString run(const char *program, const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        process.setProcessEnvironment(environment);
        process.start(tool(program), arguments);
        process.waitForFinished(kGenerousMs);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The shown windows of a process, by id.
    QStringList windowsOf(const QProcess &program) const
    {
        return run("xdotool", {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                               QString::number(program.processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QRect geometry(const QString &window) const
    {
        QRect rect;
        const QStringList lines = run("xdotool", {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (line.startsWith(QLatin1String("X=")))
                rect.moveLeft(value);
            else if (line.startsWith(QLatin1String("Y=")))
                rect.moveTop(value);
            else if (line.startsWith(QLatin1String("WIDTH=")))
                rect.setWidth(value);
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                rect.setHeight(value);
        }
        return rect;
    }

    // The screen's windows from the topmost down.
    QStringList stackFromTop() const
    {
        QStringList windows;
        static const QRegularExpression id(QStringLiteral("^\\s+(0x[0-9a-f]+)"), QRegularExpression::MultilineOption);
        auto found = id.globalMatch(run("xwininfo", {QStringLiteral("-root"), QStringLiteral("-children")}));
        while (found.hasNext())
            windows << QString::number(found.next().captured(1).toULongLong(nullptr, 16));
        return windows;
    }

private:
    QProcess m_server;
    QString m_display;
};

// The captions a process publishes, as another program reads them.
QStringList captionsOf(const QProcess &program)
{
    QStringList captions;
    const QDir folder(platform::captionFolder());
    const QString pattern = QString::number(program.processId()) + QStringLiteral(".*.captions");
    for (const QString &file : folder.entryList({pattern}, QDir::Files)) {
        QFile list(folder.filePath(file));
        if (list.open(QIODevice::ReadOnly)) {
            for (const QJsonValue &caption : QJsonDocument::fromJson(list.readAll()).array())
                captions << caption.toString();
        }
    }
    return captions;
}

bool waitFor(const std::function<bool()> &condition, int boundMs = kGenerousMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

class KldWindows : public test::KldTest {
protected:
    void SetUp() override
    {
        KldTest::SetUp();
        for (const char *needed : {"Xvfb", "xdotool", "xwininfo"}) {
            if (tool(needed).isEmpty())
                GTEST_SKIP() << needed << " is not installed";
        }
        addUser(100, QStringLiteral("Admin Uno"), true, 1);
        setPrefs(QStringLiteral("Admin Uno"), 100);
    }

    void startKld(QProcess &program, const XServer &x)
    {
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
        const XServer x(s.screen);
        ASSERT_FALSE(x.display().isEmpty());
        QProcess kld;
        startKld(kld, x);
        ASSERT_TRUE(waitFor([&] { return captionsOf(kld).contains(QStringLiteral("KLD_Logon")) && !x.windowsOf(kld).isEmpty(); }));

        const QString logon = x.windowsOf(kld).first();
        const QRect placed = x.geometry(logon);
        EXPECT_TRUE(QRect(QPoint(), s.screen).contains(placed)) << placed.x() << "," << placed.y() << " "
                                                                << placed.width() << "x" << placed.height();
        if (s.scaled) {
            EXPECT_LT(placed.width(), 1008);
            EXPECT_GE(placed.width(), s.screen.width() - 2);   // no smaller than the screen needs
        } else {
            EXPECT_EQ(placed.size(), QSize(1008, 680));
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
            cpu.pin(copy);
            startKld(copy, x);
        }
        const auto atLogon = [&](const QProcess &copy) { return captionsOf(copy).contains(QStringLiteral("KLD_Logon")); };
        // Settled: one copy at its logon, the other showing a window that is no logon (its refusal),
        // or, the fault, both at their logons.
        int winner = -1;
        ASSERT_TRUE(waitFor([&] {
            for (int i = 0; i < 2; ++i) {
                if (atLogon(copies[i]) && (atLogon(copies[1 - i]) || !x.windowsOf(copies[1 - i]).isEmpty())) {
                    winner = i;
                    return true;
                }
            }
            return false;
        }));
        QProcess &first = copies[winner];
        QProcess &second = copies[1 - winner];
        ASSERT_FALSE(atLogon(second)) << "both copies reached the logon";

        const QString refusal = x.windowsOf(second).value(0);
        const QString logon = x.windowsOf(first).value(0);
        EXPECT_TRUE(waitFor([&] {
            const QStringList stack = x.stackFromTop();
            return stack.indexOf(refusal) >= 0 && stack.indexOf(refusal) < stack.indexOf(logon);
        }, 5000)) << "the refusal stays behind the first copy's logon";

        x.run("xdotool", {QStringLiteral("key"), QStringLiteral("--window"), refusal, QStringLiteral("Return")});
        EXPECT_TRUE(second.waitForFinished(kGenerousMs)) << "the refused copy lingers";
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_TRUE(atLogon(first));
        for (QProcess &copy : copies)
            end(copy);
    }
}
