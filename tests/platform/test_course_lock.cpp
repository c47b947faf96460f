// The course's open lock: held by every program of the course while it runs, whatever its
// environment, and tested by the uninstaller without taking it.
#include "child_client.h"

#include "platform/captions.h"
#include "platform/course_lock.h"
#include "platform/paths.h"
#include "support/scoped_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace kld::platform;
using kld::test::CaptionChild;
using kld::test::ScopedEnv;

namespace {

// Gives each test a temporary folder with an empty course folder in it. The lock file is named but
// not made, so a test starts as if no program had run there.
class CourseLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        kld::test::isolateCaptions();
        ASSERT_TRUE(root.isValid());
        // The canonical form keeps links out of the course path even when the temporary folder is
        // reached through one, so the lock file is the one place where a test puts a link.
        course = QDir(root.path()).canonicalPath() + QStringLiteral("/course");
        ASSERT_TRUE(QDir().mkpath(course));
        lockFile = course + QLatin1Char('/') + QLatin1String(kCourseOpenLockFile);
    }

    QTemporaryDir root;
    QString course;
    QString lockFile;
};

} // namespace

TEST_F(CourseLock, ARunningProgramHoldsItWhateverItsRuntimeFolderAndCaptionFolder)
{
    EXPECT_EQ(courseOpenState(course), CourseOpenState::Closed) << "no lock file: no program has run";
    {
        // The program's environment differs from the uninstaller's in all but its course folder.
        const QString runtime = root.path() + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Set before the children start, because a process takes its environment at its start.
        const ScopedEnv folder(kCourseDirVariable, QFile::encodeName(course));
        const ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const ScopedEnv captions(kCaptionDirVariable, QFile::encodeName(root.path() + QStringLiteral("/other captions")));
        CaptionChild program({QStringLiteral("course")});
        ASSERT_TRUE(program.isReady());
        EXPECT_TRUE(QFileInfo(lockFile).isFile());
        EXPECT_EQ(courseOpenState(course), CourseOpenState::Open);
        EXPECT_EQ(courseOpenState(course), CourseOpenState::Open) << "the test takes nothing that lets it go";

        // A second program shares it.
        CaptionChild second({QStringLiteral("course")});
        ASSERT_TRUE(second.isReady());
        // With the first holder gone the state must still be Open, which a lock held by the first
        // program alone could not give.
        program.killHard();
        EXPECT_EQ(courseOpenState(course), CourseOpenState::Open) << "the second still holds it";
    }
    // Both children have gone with the block. Closed now comes from a lock file that nobody holds,
    // while at the top of the test it came from there being no file.
    EXPECT_EQ(courseOpenState(course), CourseOpenState::Closed) << "the lock goes with the last program";
    EXPECT_TRUE(QFileInfo(lockFile).isFile());
}

TEST_F(CourseLock, AProgramKilledLetsItGo)
{
    const ScopedEnv folder(kCourseDirVariable, QFile::encodeName(course));
    CaptionChild program({QStringLiteral("course")});
    ASSERT_TRUE(program.isReady());
    EXPECT_EQ(courseOpenState(course), CourseOpenState::Open);
    program.killHard();
    // Read straight after the kill, without polling, so the test relies on killHard returning once
    // the lock has gone.
    EXPECT_EQ(courseOpenState(course), CourseOpenState::Closed);
}

TEST_F(CourseLock, AProgramWithoutItsCourseFolderMakesNothing)
{
    const QString missing = root.path() + QStringLiteral("/missing");
    const ScopedEnv folder(kCourseDirVariable, QFile::encodeName(missing));
    CaptionChild program({QStringLiteral("course")});
    ASSERT_TRUE(program.isReady());
    EXPECT_FALSE(QFileInfo::exists(missing));
    // A named folder that does not exist counts as Closed, while an empty name gives Unknown.
    EXPECT_EQ(courseOpenState(missing), CourseOpenState::Closed);
}

// Whatever cannot be tested counts as open, so that nothing is removed on a guess.
TEST_F(CourseLock, ALockFileThatCannotBeTestedCountsAsOpen)
{
    const QString outside = root.path() + QStringLiteral("/outside");
    // An ordinary file for the link to lead to, so that in the link case the link itself is what
    // makes the state Unknown.
    QFile(outside).open(QIODevice::WriteOnly);
    const struct {
        const char *what;
        std::function<bool()> make;
    } cases[] = {
        {"a folder", [&] { return QDir().mkdir(lockFile); }},
        {"a link", [&] { return QFile::link(outside, lockFile); }},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(lockFile).constData(), 0600) == 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        EXPECT_EQ(courseOpenState(course), CourseOpenState::Unknown);
        // Frees the name for the next case, whose make would fail on a taken one. A folder needs
        // rmdir; the link leads to a file, so isDir is false and remove takes the link away, not
        // its target.
        ASSERT_TRUE(QFileInfo(lockFile).isDir() ? QDir().rmdir(lockFile) : QFile::remove(lockFile));
    }
    EXPECT_EQ(courseOpenState(QString()), CourseOpenState::Unknown) << "no folder named";
}
