// Start-up of the main program: when it runs, who it offers, and the refusal of a second copy.
#include "child_client.h"
#include "kld_fixture.h"
#include "mbox.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"
#include "startup.h"
#include "texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kld;

namespace {

// Runs the real Main, with the logon replaced by a counter, so that a start that goes through can
// be told from one that stops early.
class Startup : public test::KldTest {
protected:
    void SetUp() override
    {
        KldTest::SetUp();
        setLogonLoader([this] { ++logonLoads; });
    }
    void TearDown() override
    {
        // The loader holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        setLogonLoader({});
        KldTest::TearDown();
    }

    int logonLoads = 0;
};

} // namespace

TEST_F(Startup, MissingCourseFolderEndsSilentlyWithoutOpeningTheDataFile)
{
    // The folder named here does not exist. Main has to notice that before it touches the data
    // file, and end without a box of any kind.
    qputenv(platform::kCourseDirVariable, QFile::encodeName(course.path() + QStringLiteral("/gone")));
    Main();
    EXPECT_EQ(logonLoads, 0);
    EXPECT_TRUE(systemMessages.isEmpty());   // GetConn would have complained of the missing file
    EXPECT_TRUE(openBoxTexts().isEmpty());
}

TEST_F(Startup, NoAdministratorEndsSilently)
{
    // The user table is not empty, but its one user is no administrator, and that alone ends the
    // start.
    addUser(1, QStringLiteral("Ana Ruiz"));
    Main();
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(logonLoads, 0);
    EXPECT_TRUE(openBoxTexts().isEmpty());
}

TEST_F(Startup, StartupUserComesFromTheHandOverRow)
{
    addUser(100, QStringLiteral("Admin Uno"), true, 1);
    addUser(7, QStringLiteral("José Pérez"), false, 3);
    const struct {
        const char *name;
        QVariant lastUser;
        QVariant userId;
        QString startupName;
        long userIdAfter;
        long learnerCode;
    } cases[] = {
        {"last user found", QStringLiteral("Old Name"), 7, QStringLiteral("José Pérez"), 7, 3},
        {"Null name, id 0", QVariant(), 0, QStringLiteral("Admin Admin"), 0, 0},
        {"deleted user", QStringLiteral("Gone User"), 55, QStringLiteral("Admin Uno"), 100, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The shared state outlives a call of Main, so it is reset in each round; otherwise a name
        // or code from the case before could pass for a result.
        state() = SharedState();
        logonLoads = 0;
        setPrefs(c.lastUser, c.userId);
        Main();
        EXPECT_EQ(state().StartupUserName, c.startupName);
        EXPECT_EQ(state().CurrentUserID, c.userIdAfter);
        EXPECT_EQ(state().LearnerCode, c.learnerCode);
        EXPECT_EQ(logonLoads, 1);
        EXPECT_FALSE(forms::programEnded());
    }
}

TEST_F(Startup, EmptyHandOverRowGivesAnEmptyName)
{
    addUser(100, QStringLiteral("Admin Uno"), true);
    Main();
    EXPECT_EQ(state().StartupUserName, QString());
    EXPECT_EQ(state().CurrentUserID, 0);
    EXPECT_EQ(logonLoads, 1);
}

TEST_F(Startup, NullUserIdIsReportedWithoutBlockingAndTheLogonStillLoads)
{
    addUser(100, QStringLiteral("Admin Uno"), true);
    setPrefs(QStringLiteral("Admin Uno"), QVariant());
    Main();
    EXPECT_EQ(logonLoads, 1);
    // The row does hold a name, but the error over the Null number comes before the name is taken
    // over, so the logon starts with an empty one.
    EXPECT_EQ(state().StartupUserName, QString());
    ASSERT_EQ(openBoxTexts().size(), 1);
    EXPECT_TRUE(openBoxTexts().first().startsWith(QStringLiteral("Main Error # 94 On Main\r\n\r\nInvalid use of Null")));
}

TEST_F(Startup, AnotherProgramsKldWindowIsRefusedButOwnWindowsAreNot)
{
    addUser(100, QStringLiteral("Admin Uno"), true);
    // An error box of this very start carries "KLD": it must not refuse the start.
    setPrefs(QStringLiteral("Admin Uno"), QVariant());
    Main();
    EXPECT_EQ(logonLoads, 1);
    // The first start left its error box open, and its preferences row was faulty on purpose. Both
    // are put right here, so the refusals below can come only from the other program's window.
    test::closeAllForms();
    setPrefs(QStringLiteral("Admin Uno"), 100);

    // The search ignores capitals, and the caption of the logon window counts as a running copy as
    // well.
    for (const char *caption : {"kld", "KLD_Logon"}) {
        SCOPED_TRACE(caption);
        forms::resetProgramEnded();
        logonLoads = 0;
        test::CaptionChild other({QStringLiteral("form"), QString::fromLatin1(caption)});
        // The other window belongs to a separate process. Main must not run before it is there, or
        // it would find nothing to refuse.
        ASSERT_TRUE(other.isReady());
        boxTexts.clear();
        boxesAbove.clear();
        answerBoxes({2});
        Main();
        EXPECT_EQ(boxTexts, QStringList{texts::Refusal});
        EXPECT_EQ(boxesAbove, QList<bool>{true});   // above the other copy's logon
        EXPECT_TRUE(forms::programEnded());
        EXPECT_EQ(logonLoads, 0);
    }
}

// A caption folder that cannot be used makes every window test an error: the start ends with it,
// so that a second copy never starts unnoticed.
TEST_F(Startup, ACaptionFolderThatCannotBeUsedEndsTheStartWithTheSearchError)
{
    addUser(100, QStringLiteral("Admin Uno"), true);
    setPrefs(QStringLiteral("Admin Uno"), 100);
    const struct {
        const char *name;
        bool file;
    } spoils[] = {{"replaced by a file", true}, {"open to the group", false}};
    for (const auto &spoil : spoils) {
        SCOPED_TRACE(spoil.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("captions"));
        if (spoil.file) {
            QFile file(folder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QDir().mkdir(folder));
            // In Qt's flags each hex digit is one class: owner, user, group, others. 0x7770 gives
            // the first three full access and the others none, so it is the group's access that
            // spoils the folder.
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions(0x7770)));
        }
        qputenv(platform::kCaptionDirVariable, QFile::encodeName(folder));
        forms::resetProgramEnded();
        logonLoads = 0;
        boxTexts.clear();
        boxesAbove.clear();
        answerBoxes({2});
        Main();
        // The result is saved and the flag reset before the second search, so that the search
        // starts from a running program and the check below still sees what Main did.
        const bool ended = forms::programEnded();
        forms::resetProgramEnded();
        answerBoxes({2});
        // A search that fails outside the start shows its own box and returns false.
        const bool found = IsWindowOpen(QStringLiteral("Certificate"));
        // Restores a usable caption folder before the checks, so that later windows and tests do
        // not depend on the spoiled one, which is deleted with its temporary directory at the end
        // of the round.
        test::isolateCaptions();

        EXPECT_EQ(boxTexts, (QStringList{"Error finding KLD", "Error finding Certificate"}));
        EXPECT_EQ(boxesAbove, (QList<bool>{true, false}));   // only the start's box must beat others
        EXPECT_TRUE(ended);
        EXPECT_EQ(logonLoads, 0);
        EXPECT_FALSE(found);
    }
}
