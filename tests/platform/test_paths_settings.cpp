/*
 * Checks the paths derived from the course folder, the guarding of its temporary folder, and the
 * install settings kept in a file. The course folder comes from an environment variable, so a test
 * can move everything by changing it. Settings go out through writeInstallSettings and come back
 * through installSettings, which keeps the file's values for the process until
 * reloadInstallSettings reads them again. Environment variables override the file's values, so
 * tests of the file's password first clear its variable.
 */
#include "platform/paths.h"
#include "platform/settings.h"
#include "support/course_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using namespace kld::platform;

// Gives these tests a suite name of their own on top of the shared fixture, which supplies course.
class PathsSettings : public kld::test::CourseTest {};

TEST_F(PathsSettings, EveryPathDerivesFromTheCourseFolder)
{
    const QString root = course.path();
    EXPECT_EQ(courseFolder(), root);
    EXPECT_EQ(dataFilePath(), root + "/SRC/KLDSDS.lge");
    EXPECT_EQ(programPath("KLDA.lge"), root + "/SRC/KLDA.lge");
    EXPECT_EQ(tempFilePath("KLD"), root + "/SRC/tmp/mytmp-KLD");
    EXPECT_EQ(pictureFilePath(4321), root + "/SRC/tmp/mytmp-KLDP-4321");
    EXPECT_TRUE(courseFolderExists());
}

TEST_F(PathsSettings, DefaultCourseFolderIsUnderXdgDataHome)
{
    // Without the course variable the folder falls back to kld under XDG_DATA_HOME. Names alone
    // are compared here, so the folder need not exist.
    qunsetenv(kCourseDirVariable);
    qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
    EXPECT_EQ(courseFolder(), QStringLiteral("/tmp/xdg-data/kld"));
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(PathsSettings, TempFolderIsPrivate)
{
    // Qt's permission digits stand for owner, user, group and other, so 0x7755 lets others read
    // and enter but not write. That is accepted for SRC, while 0x7777 is refused in the next test.
    QFile::setPermissions(programFolder(), QFileDevice::Permissions(0x7755));
    ASSERT_TRUE(QDir().mkdir(tempFolder()));
    // Set after mkdir, whose mode depends on the umask. The folder now exists and is readable by
    // others, so ensureTempFolder has to tighten it and not merely create it.
    ASSERT_TRUE(QFile::setPermissions(tempFolder(), QFileDevice::Permissions(0x7755)));
    QString error;
    ASSERT_TRUE(ensureTempFolder(&error)) << qPrintable(error);
    const auto perms = QFileInfo(tempFolder()).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// Every folder from the course folder down to SRC/tmp is checked: nothing written or removed there
// may land anywhere else.
TEST_F(PathsSettings, TempFolderBehindALinkOrOpenToOthersIsRefused)
{
    const struct {
        const char *name;
        // Spoils one thing in a sound course folder. The functions ask for their paths when they
        // run, so they get the folder current in that round and not the one current when the table
        // was built.
        std::function<void(const QString &elsewhere)> spoil;
    } cases[] = {
        {"tmp is a link", [](const QString &elsewhere) { QFile::link(elsewhere, tempFolder()); }},
        {"tmp is a file", [](const QString &) { QFile(tempFolder()).open(QIODevice::WriteOnly); }},
        {"SRC is a link",
         [](const QString &elsewhere) {
             // The real SRC is moved and then linked back, so its contents are still reachable
             // under the old name and the link is the one difference.
             QDir().rename(programFolder(), elsewhere + QStringLiteral("/SRC"));
             QFile::link(elsewhere + QStringLiteral("/SRC"), programFolder());
         }},
        {"SRC is open to others",
         [](const QString &) { QFile::setPermissions(programFolder(), QFileDevice::Permissions(0x7777)); }},
        {"the course folder is open to others",
         [](const QString &) { QFile::setPermissions(courseFolder(), QFileDevice::Permissions(0x7777)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh course folder for each round, since the damage done by spoil is not undone.
        const kld::test::CourseFolder fresh;
        const QString elsewhere = fresh.path() + QStringLiteral("/elsewhere");
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        c.spoil(elsewhere);
        QString error;
        EXPECT_FALSE(ensureTempFolder(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/tmp")));
        // For the linked SRC, a tmp folder made through the link would turn up here.
        EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/SRC/tmp")));
    }
}

TEST_F(PathsSettings, SettingsFileIsPrivateAndEnvironmentOverridesIt)
{
    qunsetenv(kDataPasswordVariable);
    InstallSettings written;
    // The equals sign, the blank and the accented letter must survive a file of Name=value lines:
    // a reader that split at the last equals sign would lose "Ab3".
    written.dataPassword = Secret::fromText(QStringLiteral("Ab3=déf ghi"));
    written.developerComputerNames = {QStringLiteral("DEVBOX"), QStringLiteral("studio-2")};
    ASSERT_TRUE(writeInstallSettings(written));

    const auto perms = QFileInfo(settingsFilePath()).permissions();
    EXPECT_EQ(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    InstallSettings read = installSettings();
    EXPECT_EQ(read.dataPassword.toText(), written.dataPassword.toText());
    EXPECT_EQ(read.developerComputerNames, written.developerComputerNames);

    qputenv(kDataPasswordVariable, "fromenv");
    // The list is split at commas and the blanks around names are dropped, which gives "one" and
    // "two".
    qputenv(kDeveloperComputersVariable, " one , two ");
    // No reload is needed: the environment is looked at again although the file's values have been
    // read already.
    read = installSettings();
    EXPECT_EQ(read.dataPassword.toText(), QStringLiteral("fromenv"));
    EXPECT_EQ(read.developerComputerNames, (QStringList{"one", "two"}));
    qunsetenv(kDeveloperComputersVariable);
}

TEST_F(PathsSettings, SettingsAreReadOncePerProcessUntilReloaded)
{
    InstallSettings written;
    written.dataPassword = Secret::fromText(QStringLiteral("Xy7pQw2mZa"));
    written.developerComputerNames = {QStringLiteral("FIRST")};
    ASSERT_TRUE(writeInstallSettings(written));
    EXPECT_EQ(installSettings().developerComputerNames, QStringList{"FIRST"});

    // Another program rewrites the file: this process keeps what it read until it reloads.
    QFile file(settingsFilePath());
    // Written directly and not through writeInstallSettings, as another process would do it.
    // Truncating an existing file keeps its mode, so the file stays as private as it was.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("DataPassword=Xy7pQw2mZa\nDeveloperComputerNames=SECOND\n");
    // Closing flushes the buffered text, so the reload below finds the whole file.
    file.close();
    EXPECT_EQ(installSettings().developerComputerNames, QStringList{"FIRST"});
    EXPECT_EQ(reloadInstallSettings().developerComputerNames, QStringList{"SECOND"});
    EXPECT_EQ(installSettings().fileState, SettingsFileState::Ok);
}

// A settings file that is a link, soft or hard, to a file open to others: refused with a sentence
// that says so, and the file it points at keeps its mode.
TEST_F(PathsSettings, ASettingsFileThatIsALinkIsRefusedAndItsTargetUntouched)
{
    const struct {
        const char *name;
        // Makes the link at the settings file's name and returns whether that worked. The two
        // kinds are refused with different sentences, given in says.
        bool (*link)(const QString &target, const QString &at);
        const char *says;
    } cases[] = {
        {"a symbolic link", [](const QString &t, const QString &at) { return QFile::link(t, at); }, "a link"},
        {"a hard link",
         [](const QString &t, const QString &at) {
             // Qt has no call for a hard link. Both names then stand for the same file, so nothing
             // about the name itself shows a link.
             return ::link(QFile::encodeName(t).constData(), QFile::encodeName(at).constData()) == 0;
         },
         "not this user's own file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const kld::test::CourseFolder fresh;
        qunsetenv(kDataPasswordVariable);
        const QString target = fresh.path() + QStringLiteral("/shared.conf");
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("DataPassword=Xy7pQw2mZa\n");
        file.close();
        // Mode 0664. Qt reports the owner's rights under both Owner and User for a file of the
        // running user, so both sets are needed for the exact comparison at the end.
        const auto mode664 = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                             | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                             | QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(target, mode664));
        // Neither way of linking replaces an existing name, so a settings file already there has
        // to go first.
        QFile::remove(settingsFilePath());
        ASSERT_TRUE(c.link(target, settingsFilePath()));

        const InstallSettings read = reloadInstallSettings();
        EXPECT_EQ(read.fileState, SettingsFileState::Unreadable);
        EXPECT_TRUE(read.fileProblem.contains(QLatin1String(c.says))) << qPrintable(read.fileProblem);
        // The target holds a well-formed password and the variable is unset, so an empty password
        // shows that nothing was taken from the refused file.
        EXPECT_TRUE(read.dataPassword.isEmpty());
        EXPECT_EQ(QFileInfo(target).permissions(), mode664);
    }
}

namespace {

// Whether the memory at address lies in a mapping that core dumps leave out ("dd" among its flags).
bool leftOutOfDumps(const void *address)
{
    // Each mapping in smaps starts with a line holding its address range, followed by its fields,
    // VmFlags among them. If the file cannot be read the answer is false, so a check that expects
    // protection fails instead of passing unseen.
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const auto at = reinterpret_cast<quintptr>(address);
    // Set by a range line and kept through the fields that follow, so it still tells at VmFlags
    // whether this mapping holds the address.
    bool inside = false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype blank = line.indexOf(' ');
        // A range line has a dash before its first blank; a field such as "Size: 4 kB" has no
        // dash.
        if (dash > 0 && blank > dash && !line.startsWith("VmFlags")) {
            bool ok1 = false, ok2 = false;
            const quintptr start = line.left(dash).toULongLong(&ok1, 16);
            // For "7f00-7f10 rw-p" the dash is at 4 and the blank at 9, so four characters from
            // position 5 give 7f10. The end is exclusive: 0x7f10 itself belongs to no part of this
            // mapping.
            const quintptr end = line.mid(dash + 1, blank - dash - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2)
                inside = at >= start && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            // Compared as a whole word among the flags, not as a piece of the line.
            return line.split(' ').contains("dd");
        }
    }
    return false;
}

} // namespace

// The password and the raw key, as read from the settings file, sit in memory that core dumps
// leave out; copies share it.
TEST_F(PathsSettings, ThePasswordAndTheKeyAreKeptOutOfCoreDumps)
{
    qunsetenv(kDataPasswordVariable);
    InstallSettings written;
    written.dataPassword = Secret::fromText(QStringLiteral("Qw3rty7Zx9"));
    written.dataKeySalt = QByteArray(16, '\x11');
    written.dataKey = Secret(QByteArray(32, '\x42'));
    ASSERT_TRUE(writeInstallSettings(written));

    // Reloaded so that the buffers examined below were filled from the file and are not those of
    // written.
    const InstallSettings read = reloadInstallSettings();
    ASSERT_EQ(read.fileState, SettingsFileState::Ok) << qPrintable(read.fileProblem);
    EXPECT_EQ(read.dataPassword.toText(), QStringLiteral("Qw3rty7Zx9"));
    EXPECT_TRUE(read.dataKey == written.dataKey);
    EXPECT_EQ(read.dataKeySalt, written.dataKeySalt);
    EXPECT_TRUE(leftOutOfDumps(read.dataPassword.data()));
    EXPECT_TRUE(leftOutOfDumps(read.dataKey.data()));
    // Equal data pointers mean that handing out settings makes no second copy of the password in
    // ordinary memory.
    const InstallSettings copy = installSettings();
    EXPECT_EQ(copy.dataPassword.data(), read.dataPassword.data()) << "a copy shares the protected buffer";
    // Guards the check itself: copy lies on the stack, so a leftOutOfDumps that said yes to
    // everything would fail here.
    EXPECT_FALSE(leftOutOfDumps(&copy)) << "the check tells ordinary memory apart";
}

TEST(Settings, GeneratedPasswordsAreTenCharactersAndDiffer)
{
    const QString a = generatePassword();
    const QString b = generatePassword();
    EXPECT_EQ(a.size(), 10);
    EXPECT_NE(a, b);
}
