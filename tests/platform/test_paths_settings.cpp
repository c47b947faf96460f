#include "platform/paths.h"
#include "platform/settings.h"
#include "support/course_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kld::platform;

class PathsSettings : public kld::test::CourseTest {};

TEST_F(PathsSettings, EveryPathDerivesFromTheCourseFolder)
{
    const QString root = course.path();
    EXPECT_EQ(courseFolder(), root);
    EXPECT_EQ(dataFilePath(), root + "/SRC/KLDSDS.lge");
    EXPECT_EQ(programPath("KLDA.lge"), root + "/SRC/KLDA.lge");
    EXPECT_EQ(tempFilePath(), root + "/SRC/tmp/mytmp");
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
    ASSERT_TRUE(ensureTempFolder());
    const auto perms = QFileInfo(tempFolder()).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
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

TEST(Settings, GeneratedPasswordsAreTenCharactersAndDiffer)
{
    const QString a = generatePassword();
    const QString b = generatePassword();
    EXPECT_EQ(a.size(), 10);
    EXPECT_NE(a, b);
}
