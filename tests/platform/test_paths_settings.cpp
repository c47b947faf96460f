#include "platform/paths.h"
#include "platform/settings.h"
#include "support/course_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace kld::platform;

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
    qunsetenv(kCourseDirVariable);
    qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
    EXPECT_EQ(courseFolder(), QStringLiteral("/tmp/xdg-data/kld"));
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(PathsSettings, TempFolderIsPrivate)
{
    QFile::setPermissions(programFolder(), QFileDevice::Permissions(0x7755));
    ASSERT_TRUE(QDir().mkdir(tempFolder()));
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
        std::function<void(const QString &elsewhere)> spoil;
    } cases[] = {
        {"tmp is a link", [](const QString &elsewhere) { QFile::link(elsewhere, tempFolder()); }},
        {"tmp is a file", [](const QString &) { QFile(tempFolder()).open(QIODevice::WriteOnly); }},
        {"SRC is a link",
         [](const QString &elsewhere) {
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
        const kld::test::CourseFolder fresh;
        const QString elsewhere = fresh.path() + QStringLiteral("/elsewhere");
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        c.spoil(elsewhere);
        QString error;
        EXPECT_FALSE(ensureTempFolder(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/tmp")));
        EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/SRC/tmp")));
    }
}

TEST_F(PathsSettings, SettingsFileIsPrivateAndEnvironmentOverridesIt)
{
    qunsetenv(kDataPasswordVariable);
    InstallSettings written;
    written.dataPassword = QStringLiteral("Ab3=déf ghi");
    written.developerComputerNames = {QStringLiteral("DEVBOX"), QStringLiteral("studio-2")};
    ASSERT_TRUE(writeInstallSettings(written));

    const auto perms = QFileInfo(settingsFilePath()).permissions();
    EXPECT_EQ(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    InstallSettings read = installSettings();
    EXPECT_EQ(read.dataPassword, written.dataPassword);
    EXPECT_EQ(read.developerComputerNames, written.developerComputerNames);

    qputenv(kDataPasswordVariable, "fromenv");
    qputenv(kDeveloperComputersVariable, " one , two ");
    read = installSettings();
    EXPECT_EQ(read.dataPassword, QStringLiteral("fromenv"));
    EXPECT_EQ(read.developerComputerNames, (QStringList{"one", "two"}));
    qunsetenv(kDeveloperComputersVariable);
}

TEST_F(PathsSettings, SettingsAreReadOncePerProcessUntilReloaded)
{
    InstallSettings written;
    written.dataPassword = QStringLiteral("Xy7pQw2mZa");
    written.developerComputerNames = {QStringLiteral("FIRST")};
    ASSERT_TRUE(writeInstallSettings(written));
    EXPECT_EQ(installSettings().developerComputerNames, QStringList{"FIRST"});

    // Another program rewrites the file: this process keeps what it read until it reloads.
    QFile file(settingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("DataPassword=Xy7pQw2mZa\nDeveloperComputerNames=SECOND\n");
    file.close();
    EXPECT_EQ(installSettings().developerComputerNames, QStringList{"FIRST"});
    EXPECT_EQ(reloadInstallSettings().developerComputerNames, QStringList{"SECOND"});
    EXPECT_EQ(installSettings().fileState, SettingsFileState::Ok);
}

TEST(Settings, GeneratedPasswordsAreTenCharactersAndDiffer)
{
    const QString a = generatePassword();
    const QString b = generatePassword();
    EXPECT_EQ(a.size(), 10);
    EXPECT_NE(a, b);
}
