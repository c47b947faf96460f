/*
 * Starts real child programs and checks what reaches them, how their end is seen and what happens
 * when a start is refused. StartingAProgram copies the helper into a folder with a blank in its
 * name; run starts that copy, waits for its exit and reads the JSON report it leaves at a path
 * given by an environment variable. The window style travels by environment variable too, and
 * showWithStyle applies a style to a form. The last tests follow exit codes, reaping and a child
 * that outlives its parent.
 */
#include "child_client.h"

#include "platform/captions.h"
#include "platform/process.h"
#include "platform/runtime_error.h"
#include "platform/wait.h"
#include "platform/widgets/published_caption.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace kld::platform {
// CTest names each case by what PrintTo prints.
void PrintTo(WindowStyle style, std::ostream *out)
{
    *out << qPrintable(windowStyleName(style));
}
} // namespace kld::platform

using namespace kld::platform;

namespace {

constexpr int kGenerousMs = 30000;

// Polls every 10 ms up to the bound. The final call asks once more, so an exit during the last
// sleep still counts.
bool waitForExit(const StartedProgram &program)
{
    const QDeadlineTimer deadline(kGenerousMs);
    while (!program.hasExited() && !deadline.hasExpired())
        QThread::msleep(10);
    return program.hasExited();
}

// The helper program copied into a folder whose name holds a space; it writes what it received
// into a report.
class StartingAProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("course programs")));
        m_program = m_dir.filePath(QStringLiteral("course programs/KLD child"));
        // QFile::copy takes the permissions along, so the copy can be executed like the helper
        // itself.
        ASSERT_TRUE(QFile::copy(kld::test::childProgramPath(), m_program));
        m_report = m_dir.filePath(QStringLiteral("report.json"));
        // Set in this process, because the child finds the report's path in the environment it
        // inherits.
        qputenv("KLD_TEST_CHILD_REPORT", QFile::encodeName(m_report));
    }
    // Cleared so that children started by later tests in the same process are not told to write to
    // a folder that is gone.
    void TearDown() override { qunsetenv("KLD_TEST_CHILD_REPORT"); }

    // Starts the copy, waits for its end and reads its report.
    QJsonObject run(const QStringList &arguments, WindowStyle style)
    {
        const StartedProgram child = startProgram(m_program, arguments, style);
        EXPECT_GT(child.pid(), 0);
        // The report is read after the exit, when the child can no longer be in the middle of
        // writing it.
        EXPECT_TRUE(waitForExit(child));
        EXPECT_EQ(child.exitCode(), 0);
        QFile report(m_report);
        if (!report.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(report.readAll()).object();
    }

    QTemporaryDir m_dir;
    QString m_program;
    QString m_report;
};

struct ArgumentCase {
    const char *name;
    QStringList arguments;
};

void PrintTo(const ArgumentCase &arguments, std::ostream *out)
{
    *out << arguments.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second Test base
// beside the fixture's.
class ArgumentsArriveWhole : public StartingAProgram, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentsArriveWhole, ExactlyAsGiven)
{
    const QStringList &arguments = GetParam().arguments;
    const QJsonObject report = run(arguments, WindowStyle::Hidden);
    // The whole list is compared, so the number and order of arguments count as well as their
    // text: "2,17" and "two words" must stay two.
    EXPECT_EQ(report.value(QStringLiteral("arguments")).toVariant().toStringList(), arguments);
}

// A shell on the way would expand $HOME, run the substitutions or split at blanks. Empty holds a
// null string, which equals an empty one in Qt: it must arrive as one empty argument, not
// disappear, while None must arrive as no argument at all.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgumentsArriveWhole,
    ::testing::Values(ArgumentCase{"QuotesAndShellSigns", {QStringLiteral(R"(a "b" 'c' $HOME;ls)")}},
                      ArgumentCase{"Blank", {QStringLiteral("Show Switchboard")}},
                      ArgumentCase{"OuterBlanks", {QStringLiteral("  Sent_C1_4  ")}},
                      ArgumentCase{"Substitutions", {QStringLiteral("$(touch pwned) `id` * | > x")}},
                      ArgumentCase{"Accents", {QStringLiteral("Gram_¿Dónde está el niño?")}},
                      ArgumentCase{"Empty", {QString()}},
                      ArgumentCase{"Two", {QStringLiteral("2,17"), QStringLiteral("two words")}},
                      ArgumentCase{"None", {}}));

class WindowStyleTravels : public StartingAProgram, public ::testing::WithParamInterface<WindowStyle> {};

TEST_P(WindowStyleTravels, ChildReadsTheStyleItWasStartedWith)
{
    // The parent's own style must not leak through to the child.
    const WindowStyle parentStyle =
        GetParam() == WindowStyle::Hidden ? WindowStyle::MaximizedFocus : WindowStyle::Hidden;
    // A child would inherit this value if the start did not replace it. With Hidden asked for,
    // MaximizedFocus would then show up in the report; with another style, Hidden would.
    qputenv(kWindowStyleVariable, windowStyleName(parentStyle).toLatin1());
    const QJsonObject report = run({QStringLiteral("x")}, GetParam());
    // Cleared before the check, so a failure leaves no style behind for later tests.
    qunsetenv(kWindowStyleVariable);
    EXPECT_EQ(report.value(QStringLiteral("startupStyle")).toString(), windowStyleName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Styles, WindowStyleTravels,
                         ::testing::Values(WindowStyle::Hidden, WindowStyle::NormalFocus,
                                           WindowStyle::MinimizedFocus, WindowStyle::MaximizedFocus,
                                           WindowStyle::NormalNoFocus, WindowStyle::MinimizedNoFocus));

TEST(WindowStyle, ReadFromTheEnvironmentWithNormalAsDefault)
{
    qunsetenv(kWindowStyleVariable);
    EXPECT_EQ(startupWindowStyle(), WindowStyle::NormalFocus);
    // Written in lower case and still recognised.
    qputenv(kWindowStyleVariable, "hidden");
    EXPECT_EQ(startupWindowStyle(), WindowStyle::Hidden);
    // An unknown name is treated like a missing one and gives NormalFocus.
    qputenv(kWindowStyleVariable, "Sideways");
    EXPECT_EQ(startupWindowStyle(), WindowStyle::NormalFocus);
    qunsetenv(kWindowStyleVariable);
}

struct ShownAs {
    WindowStyle style;
    bool visible;
    Qt::WindowStates state;
    // Looked at for visible forms only, so the value given with Hidden has no effect.
    bool activates;
};

void PrintTo(const ShownAs &shown, std::ostream *out)
{
    // Hands over to the overload for WindowStyle, so a case is named by its style and not by the
    // expected results.
    PrintTo(shown.style, out);
}

class FormShownWithStyle : public ::testing::TestWithParam<ShownAs> {};

TEST_P(FormShownWithStyle, HonoursTheStyleItWasStartedWith)
{
    QWidget form;
    showWithStyle(&form, GetParam().style);
    EXPECT_EQ(form.isVisible(), GetParam().visible);
    // The mask drops other state bits, such as WindowActive, which depends on whether the desktop
    // gave the form the focus.
    EXPECT_EQ(form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), GetParam().state);
    if (GetParam().visible) {
        // The attribute says the opposite of activates, hence the inequality: NormalNoFocus has
        // activates false and must have the attribute set.
        EXPECT_NE(form.testAttribute(Qt::WA_ShowWithoutActivating), GetParam().activates);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FormShownWithStyle,
    ::testing::Values(ShownAs{WindowStyle::Hidden, false, Qt::WindowNoState, false},
                      ShownAs{WindowStyle::NormalFocus, true, Qt::WindowNoState, true},
                      ShownAs{WindowStyle::NormalNoFocus, true, Qt::WindowNoState, false},
                      ShownAs{WindowStyle::MinimizedFocus, true, Qt::WindowMinimized, true},
                      ShownAs{WindowStyle::MinimizedNoFocus, true, Qt::WindowMinimized, false},
                      ShownAs{WindowStyle::MaximizedFocus, true, Qt::WindowMaximized, true}));

struct BadStart {
    const char *name;
    const char *path; // relative to a temporary folder unless absolute
    // The number that the thrown RuntimeError must carry.
    int error;
};

void PrintTo(const BadStart &start, std::ostream *out)
{
    *out << start.name;
}

class StartRefused : public ::testing::TestWithParam<BadStart> {};

TEST_P(StartRefused, GivesARuntimeErrorInsteadOfAChild)
{
    QTemporaryDir dir;
    // Holds a proper script, but a file made by opening it for writing gets no execute right. That
    // right is what the NotExecutable case lacks.
    QFile plain(dir.filePath(QStringLiteral("not a program")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\nexit 0\n");
    plain.close();
    const QString path = QString::fromUtf8(GetParam().path);
    // "missing" becomes a path in the temporary folder. An empty path is kept empty, because
    // joining it would name the folder itself, and a leading dot is kept so that the start really
    // sees a relative path.
    const QString full = path.isEmpty() || path.startsWith(u'/') || path.startsWith(u'.')
                             ? path
                             : dir.filePath(path);
    try {
        startProgram(full, {QStringLiteral("x")});
        // Reached when no exception came. Without it a start that succeeded would pass unnoticed.
        ADD_FAILURE() << "started " << qPrintable(full);
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), GetParam().error) << qPrintable(full);
    }
}

// A folder counts as not found although it exists, and so does a relative path. PermissionDenied
// is left for a file that is there but may not be executed.
INSTANTIATE_TEST_SUITE_P(Paths, StartRefused,
                         ::testing::Values(BadStart{"Missing", "missing", err::FileNotFound},
                                           BadStart{"Folder", "/", err::FileNotFound},
                                           BadStart{"Empty", "", err::FileNotFound},
                                           BadStart{"Relative", "./kld_platform_test_child", err::FileNotFound},
                                           BadStart{"NotExecutable", "not a program", err::PermissionDenied}));

TEST(StartedProgram, ExitIsSeenAndTheChildIsReaped)
{
    const StartedProgram ok = startProgram(kld::test::childProgramPath(), {QStringLiteral("sleep"), QStringLiteral("0")});
    // The helper ends with 1 for a mode it does not know, which gives an exit code that differs
    // from the default success.
    const StartedProgram failing = startProgram(kld::test::childProgramPath(), {QStringLiteral("no such mode")});
    ASSERT_TRUE(waitForExit(ok));
    ASSERT_TRUE(waitForExit(failing));
    EXPECT_EQ(ok.exitCode(), 0);
    EXPECT_EQ(failing.exitCode(), 1);
    // A child that has ended but was not waited for keeps its entry in /proc, so the entry must be
    // gone once hasExited has returned true.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(ok.pid()))) << "left a zombie";
    // An object that stands for no child counts as exited, so a wait on it ends at once.
    EXPECT_TRUE(StartedProgram().hasExited());
}

TEST(StartedProgram, ChildOutlivesTheProgramThatStartedIt)
{
    kld::test::isolateCaptions();
    QProcess parent;
    // The helper acts as the parent: it starts a child with the caption KLDOrphan, prints that
    // child's process id and ends.
    parent.start(kld::test::childProgramPath(),
                 {QStringLiteral("spawn"), QStringLiteral("KLDOrphan"), QString::number(kGenerousMs)});
    // The parent must be gone before the caption is looked for, or the test would not show that
    // the child outlives it.
    ASSERT_TRUE(parent.waitForFinished(kGenerousMs));
    ASSERT_EQ(parent.exitCode(), 0);
    const qint64 orphan = parent.readAllStandardOutput().trimmed().toLongLong();
    // Text that is no number converts to 0, and kill with 0 would signal this test's own process
    // group, so the test stops here in that case.
    ASSERT_GT(orphan, 0);

    // Seeing the caption after the parent's end shows that the child is running, and not just that
    // an id was printed.
    EXPECT_TRUE(waitUntilCaption(QStringLiteral("KLDOrphan"), {kGenerousMs}));
    ::kill(pid_t(orphan), SIGKILL);
    // SIGKILL leaves the child no chance to withdraw its caption, so the caption has to lapse with
    // the process.
    EXPECT_TRUE(waitWhileCaption(QStringLiteral("KLDOrphan"), {kGenerousMs}));
}

} // namespace
