/*
 * Prepares and follows a session of the installed programs: it writes rows to the data file, logs
 * on through the real logon window and reads back which recordings were played. A
 * SessionEnvironment made with this fixture's tracePath must be alive before logOn starts the
 * program, because the program inherits the display and the trace file from it. logOn then relies
 * on that trace to know that the password was accepted.
 */
#include "support/session_fixture.h"

#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kld::test {

namespace {

// The middle of the logon's password box, on its window.
constexpr QPoint kPasswordBox((6885 + 3600 / 2) / 15, (5310 + 420 / 2) / 15);

} // namespace

// Each member sets its variable on construction and restores it on destruction, so programs
// started after this object is gone no longer get these values.
SessionEnvironment::SessionEnvironment(const LearnerScreen &screen, const QString &tracePath)
    : m_display("DISPLAY", screen.display().toUtf8()),
      m_platform("QT_QPA_PLATFORM", "xcb"),
      m_audio("SDL_AUDIODRIVER", "dummy"),
      m_trace(platform::kSoundTraceVariable, QFile::encodeName(tracePath)),
      m_noBus("DBUS_SESSION_BUS_ADDRESS", "disabled:")
{
}

void SessionTest::SetUp()
{
    // GTEST_SKIP returns from this function, so no data file is built when a tool is lacking.
    for (const char *needed : {"Xvfb", "xdotool"}) {
        if (toolPath(needed).isEmpty())
            GTEST_SKIP() << needed << " is not installed";
    }
    DataFileTest::SetUp();
}

platform::StartedProgram SessionTest::logOn(const LearnerScreen &screen, const QString &password)
{
    QStringList passwordKeys;
    for (const QChar key : password)
        passwordKeys << QString(key);
    passwordKeys << QStringLiteral("Return");
    platform::StartedProgram kld = platform::startProgram(platform::programPath(QStringLiteral("KLD.lge")), {});
    // The caption must be there before the click, which needs a window. The click lands at (579,
    // 368) from the window's corner and gives the box the keyboard for the keys that follow.
    EXPECT_TRUE(waitFor([] { return platform::captionExists(QStringLiteral("KLD_Logon")); }));
    EXPECT_TRUE(screen.click(kld.pid(), kPasswordBox));
    EXPECT_TRUE(screen.keys(kld.pid(), passwordKeys));
    EXPECT_TRUE(waitFor([&] { return trace().join(u' ').contains(QStringLiteral("$THANKYOU")); }));
    return kld;
}

// The name serves as both full name and user name, and the id is given by the caller rather than
// drawn from the table.
void SessionTest::addUser(qint64 id, const QString &name, long code, bool admin)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["UserID"] = id;
    rs["FullName"] = name;
    rs["UserName"] = name;
    rs["IsAdmin"] = admin ? 1 : 0;
    rs["LearningLanguage"] = qlonglong(code);
    rs.Update();
}

void SessionTest::setLastUser(const QString &name, qint64 id)
{
    data::Recordset prefs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), prefs);
    // An existing row is changed in place, and one is added just when the table is empty, so
    // repeated calls do not pile up rows.
    if (prefs.RecordCount() == 0)
        prefs.AddNew();
    prefs["LastUserName"] = name;
    prefs["UserID"] = id;
    prefs.Update();
}

QStringList SessionTest::trace() const
{
    QFile file(tracePath);
    // The file is opened afresh on each call, so trace() can be polled while programs write; a
    // file that cannot be opened counts as nothing played.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace kld::test
