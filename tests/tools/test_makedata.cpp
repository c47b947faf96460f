// kld-makedata as the installer and scripts/run.sh use it: a new course, the first administrator,
// replacing a data file, and what it does with settings it cannot read.
#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"
#include "shared/data/data_access.h"
#include "support/course_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kld;

namespace {

// A file that can't be opened gives the same empty array as an empty file, so a comparison tells
// something only where the file is known to exist.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this function, and the
// caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Keeps only the permission bits, so a folder and a file compare alike; a missing path gives -1,
// which equals no mode.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The exit code stays -1 for a process that was killed, crashed or ran out of time, which keeps
// those apart from the codes a program returns itself.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

class MakeData : public test::CourseTest {
protected:
    void SetUp() override
    {
        // The checks below open the data file as the programs do: with the installation's settings.
        qunsetenv(platform::kDataPasswordVariable);
    }

    // Hands the child the test's course folder but no password, so that it has to take the
    // password from the installation's settings, as SetUp arranges for this process.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(platform::kCourseDirVariable), course.path());
        env.remove(QString::fromLatin1(platform::kDataPasswordVariable));
        return env;
    }

    // An empty env stands for environment(). The input is queued at once and the channel closed
    // after it, so a tool that reads standard input meets its end instead of waiting for more.
    ToolRun run(const QString &program, const QStringList &args, const QByteArray &input = {},
            const QProcessEnvironment &env = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(env.isEmpty() ? environment() : env);
        process.start(program, args);
        process.write(input);
        process.closeWriteChannel();
        ToolRun result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            // Waits again so that the killed process is gone before the QProcess is destroyed.
            process.waitForFinished();
            result.errors = QStringLiteral("did not finish");
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    ToolRun makeData(const QStringList &args, const QByteArray &input = {}) const
    {
        return run(QStringLiteral(KLD_MAKEDATA), QStringList{"--data", KLD_SOURCE_DATA_DIR} + args, input);
    }

    // Opens the data file as a program would, checks it whole, and returns its UsysSec marker.
    std::string readableMarker() const { return marker().toStdString(); }

    // Failures come back as text instead of an exception, so a comparison with the expected marker
    // fails and shows the reason. The integrity check comes first: a damaged file could still
    // yield the right marker.
    QString marker() const
    {
        // The tool is another process and may have written the settings since they were last read
        // here; the password must be current before the file is opened.
        platform::reloadInstallSettings();
        try {
            data::Recordset rs;
            rs.Open(QStringLiteral("PRAGMA integrity_check"), data::openDataFile());
            if (rs.value(QStringLiteral("integrity_check")).toString() != QLatin1String("ok"))
                return QStringLiteral("damaged: ") + rs.value(QStringLiteral("integrity_check")).toString();
            rs.Open(QStringLiteral("SELECT PrefsTableName FROM UsysSec"), data::openDataFile());
            return rs.value(QStringLiteral("PrefsTableName")).toString();
        } catch (const platform::RuntimeError &e) {
            return QStringLiteral("unreadable: ") + e.message();
        }
    }

    // Marks the present data file, so that a later look can tell it from a newly built one, whose
    // marker is "Preferences".
    void setMarker(const QString &marker) const
    {
        platform::reloadInstallSettings();
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM UsysSec"), data::openDataFile());
        rs[QStringLiteral("PrefsTableName")] = marker;
        rs.Update();
    }
};

} // namespace

TEST_F(MakeData, ANewCourseIsPrivateAndGetsItsFirstAdministrator)
{
    const QString nested = course.path() + QStringLiteral("/home/course");
    QProcessEnvironment env = environment();
    env.insert(QString::fromLatin1(platform::kCourseDirVariable), nested);
    // The tool gets the nested folder through env; this process needs it too, because the
    // platform:: paths used below are worked out here.
    qputenv(platform::kCourseDirVariable, nested.toUtf8());

    const auto tool = [&](const QStringList &args, const QByteArray &input = {}) {
        return run(QStringLiteral(KLD_MAKEDATA), QStringList{"--data", KLD_SOURCE_DATA_DIR} + args, input, env);
    };
    ASSERT_EQ(tool({}).exitCode, 0);
    for (const QString &folder : {course.path() + "/home", nested, nested + "/SRC"})
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
    EXPECT_EQ(modeOf(platform::settingsFilePath()), 0600);
    EXPECT_EQ(modeOf(platform::dataFilePath()), 0600);
    const QByteArray settings = contentOf(platform::settingsFilePath());
    EXPECT_TRUE(settings.contains("DataPassword=") && settings.contains("DataKey="));

    // The exit code carries the answer: 0 for an administrator, 1 for none and 2 when the data
    // file can't be read.
    EXPECT_EQ(tool({"--has-admin"}).exitCode, 1);
    EXPECT_EQ(tool({"--first-admin"}, "Ana\n1\nClave1\n").exitCode, 1);   // one word
    EXPECT_EQ(tool({"--first-admin"}, "Ana Ruiz\n1\nClave1\n").exitCode, 0);
    EXPECT_EQ(tool({"--has-admin"}).exitCode, 0);

    // Building again keeps the learners' file and the password.
    EXPECT_EQ(tool({}).exitCode, 1);
    EXPECT_EQ(tool({"--has-admin"}).exitCode, 0);
    EXPECT_EQ(contentOf(platform::settingsFilePath()), settings);

    // "Cannot read" is not "no administrator".
    QFile::remove(platform::dataFilePath());
    const ToolRun unreadable = tool({"--has-admin"});
    EXPECT_EQ(unreadable.exitCode, 2);
    EXPECT_TRUE(unreadable.errors.contains(QStringLiteral("Could not find file"))) << unreadable.errors.toStdString();
}

TEST_F(MakeData, AnEmptyCourseFolderIsRefused)
{
    QProcessEnvironment env = environment();
    // Points the default data folder into the test's own, so that falling back to it on an empty
    // --course would show up below and leave the user's real folder alone.
    env.insert(QStringLiteral("XDG_DATA_HOME"), course.path() + QStringLiteral("/xdg"));
    const ToolRun result = run(QStringLiteral(KLD_MAKEDATA), {"--data", KLD_SOURCE_DATA_DIR, "--course", ""}, {}, env);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("--course"))) << result.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(course.path() + QStringLiteral("/xdg")));
}

TEST_F(MakeData, SettingsItCannotReadLeaveThePasswordAndTheDataFileAsTheyAre)
{
    ASSERT_EQ(makeData({}).exitCode, 0);
    const QString settingsPath = platform::settingsFilePath();
    const QByteArray settings = contentOf(settingsPath);
    const QByteArray dataFile = contentOf(platform::dataFilePath());

    // Each case spoils the settings in one way and names a piece of the message expected for it.
    // The junk's length of 7 is given because of its zero byte: two bytes, the zero and "junk"
    // make 7, where a plain string would end after the second.
    const struct {
        const char *name;
        std::function<void()> spoil;
        const char *said;
    } cases[] = {
        {"a garbled password line",
         [&] { writeFile(settingsPath, QByteArray(settings).replace("DataPassword=", "DataPasswrd=")); },
         "is damaged"},
        {"no password", [&] { writeFile(settingsPath, "DeveloperComputerNames=\n"); }, "no data-file password"},
        {"binary junk", [&] { writeFile(settingsPath, QByteArray("\xff\xfe\x00junk", 7)); }, "is damaged"},
        {"a FIFO", [&] { QFile::remove(settingsPath); ::mkfifo(QFile::encodeName(settingsPath).constData(), 0600); },
         "not a regular file"},
        {"a folder", [&] { QFile::remove(settingsPath); QDir().mkdir(settingsPath); }, "not a regular file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // Only a regular file is read: opening the FIFO would block, as nothing writes to it.
        const QByteArray spoiled = QFileInfo(settingsPath).isFile() ? contentOf(settingsPath) : QByteArray();
        // A plain build and a replacing one must both refuse, and the second also shows that the
        // first left the spoiled settings alone.
        for (const QStringList &args : {QStringList{}, QStringList{"--replace"}}) {
            const ToolRun result = makeData(args);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.errors.contains(QString::fromLatin1(c.said))) << result.errors.toStdString();
            EXPECT_EQ(contentOf(platform::dataFilePath()), dataFile);
            if (QFileInfo(settingsPath).isFile()) {
                EXPECT_EQ(contentOf(settingsPath), spoiled);
            }
        }
        // rmdir clears the folder case and remove the file and FIFO cases; the call that doesn't
        // fit simply fails. The good settings then go back for the next case.
        QDir().rmdir(settingsPath);
        QFile::remove(settingsPath);
        writeFile(settingsPath, settings);
    }
    // The restored password still opens the data file, so the two still belong together.
    EXPECT_EQ(readableMarker(), "Preferences");
}

TEST_F(MakeData, AReplaceStoppedAfterAnyStepLeavesAReadableDataFile)
{
    ASSERT_EQ(makeData({}).exitCode, 0);
    // The new file takes the old one's place only in the last step, so a stop after any of the
    // first three must still show the old marker.
    const struct {
        const char *step;
        const char *marker;   // the old file's marker while it is still in place
    } steps[] = {{"Built", "Old"}, {"OldFileLocked", "Old"}, {"Prepared", "Old"}, {"Placed", "Preferences"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        setMarker(QStringLiteral("Old"));
        const ToolRun stopped = run(QStringLiteral(KLD_MAKEDATA_CHILD), {"replace", s.step, KLD_SOURCE_DATA_DIR});
        // A child that isn't stopped returns 1, so -1 shows that it was killed at the step and
        // didn't run through.
        EXPECT_EQ(stopped.exitCode, -1) << stopped.errors.toStdString();   // killed, as asked
        EXPECT_EQ(readableMarker(), s.marker);
        EXPECT_FALSE(QFileInfo::exists(platform::dataFilePath() + QStringLiteral("-journal")));
    }
    // The next run tidies what the stopped one left and replaces the file.
    setMarker(QStringLiteral("Old"));
    ASSERT_EQ(makeData({"--replace"}).exitCode, 0);
    EXPECT_EQ(readableMarker(), "Preferences");
    EXPECT_FALSE(QFileInfo::exists(platform::dataFilePath() + QStringLiteral(".building")));
}

TEST_F(MakeData, AKillAtAnyMomentOfAReplaceLeavesAReadableDataFile)
{
    ASSERT_EQ(makeData({}).exitCode, 0);
    for (int round = 0; round < 6; ++round) {
        setMarker(QStringLiteral("Old"));
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(KLD_MAKEDATA), {"--data", KLD_SOURCE_DATA_DIR, "--replace"});
        ASSERT_TRUE(process.waitForStarted());
        // Waits 50 to 1299 ms, so over the rounds the kill may fall before, during or after the
        // swap. Either marker is right then; a missing, damaged or unreadable file gives a text
        // that matches neither.
        QThread::msleep(QRandomGenerator::global()->bounded(50, 1300));
        process.kill();
        process.waitForFinished();
        const std::string found = readableMarker();
        EXPECT_TRUE(found == "Preferences" || found == "Old") << "round " << round << ": " << found;
    }
}

TEST_F(MakeData, AJournalLeftByAKilledWriterIsNeverRolledIntoTheNewFile)
{
    ASSERT_EQ(makeData({}).exitCode, 0);
    const QString journal = platform::dataFilePath() + QStringLiteral("-journal");
    const ToolRun crashed = run(QStringLiteral(KLD_MAKEDATA_CHILD), {"crash-writing"});
    EXPECT_EQ(crashed.exitCode, -1) << crashed.errors.toStdString();
    // The test means something only if the killed writer left a journal with content, so it stops
    // here otherwise.
    ASSERT_TRUE(QFileInfo(journal).size() > 0);

    ASSERT_EQ(makeData({"--replace"}).exitCode, 0);
    // SQLite finds a journal by the data file's name and rolls it back on the next open. One that
    // belongs to the old file would write old pages into the new one, so it must be gone before
    // readableMarker opens the file.
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(readableMarker(), "Preferences");
}
