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
