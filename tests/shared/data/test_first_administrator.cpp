// The first administrator of an installation: one row of Users, named in the one hand-over row.
#include "shared/data/data_access.h"
#include "shared/data/first_administrator.h"
#include "shared/data/passwords.h"
#include "support/data_fixture.h"

#include <gtest/gtest.h>

using namespace kld;

namespace {

// Seeds the Users and UsysPreferencesLocal tables through data::Recordset, the same path the tests
// read them back by. The helpers are static and each opens a recordset of its own, so a test and
// its helpers share nothing but the data file. The exact row counts expected below rely on both
// tables being empty before a test adds its first row.
class FirstAdministrator : public test::DataFileTest {
protected:
    // Sets just the key, the full name and the administrator flag. UserName and Password stay
    // unset, because the cases that use this helper turn on the key and the flag alone.
    static void addUser(qint64 id, const QString &name, int isAdmin)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
        rs.AddNew();
        rs["UserID"] = id;
        rs["FullName"] = name;
        rs["IsAdmin"] = isAdmin;
        rs.Update();
    }
    // Puts one name into both LastUserName and UserName, so a test can tell from either column
    // whether the row still names the earlier user.
    static void addHandOverRow(const QString &lastUser, qint64 id)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
        rs.AddNew();
        rs["LastUserName"] = lastUser;
        rs["UserName"] = lastUser;
        rs["UserID"] = id;
        rs.Update();
    }
    // The table name is joined into the SQL text because a table name cannot be a bound value, so
    // pass a literal here.
    static int rowCount(const char *table)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table), rs);
        return rs.RecordCount();
    }
};

} // namespace

TEST_F(FirstAdministrator, OnAnEmptyCourseTakes100AndIsNamedInANewHandOverRow)
{
    // An assertion rather than an expectation: the checks below all look for key 100 and mean
    // nothing if the call failed.
    ASSERT_EQ(data::addFirstAdministrator(QStringLiteral("Ann McDonald"), 3, QStringLiteral("abcd")), 100);

    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("UserID").toLongLong(), 100);
    EXPECT_EQ(rs.value("FullName").toString(), QStringLiteral("Ann McDonald"));
    EXPECT_EQ(rs.value("UserName").toString(), QStringLiteral("Ann McDonald"));
    EXPECT_EQ(rs.value("IsAdmin").toInt(), 1);
    EXPECT_EQ(rs.value("LearningLanguage").toInt(), 3);
    EXPECT_FALSE(data::isTrue(rs.value("GrammarFinished")));
    // The stored text must differ from what was typed, yet the check accepts it. "ABCD" against
    // "abcd" also shows that the check ignores case.
    EXPECT_NE(rs.value("Password").toString(), QStringLiteral("abcd"));
    EXPECT_TRUE(data::checkUserPassword(100, QStringLiteral("ABCD")));

    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("UserID").toLongLong(), 100);
    EXPECT_EQ(rs.value("UserName").toString(), QStringLiteral("Ann McDonald"));
    EXPECT_EQ(rs.value("LastUserName").toString(), QStringLiteral("Ann McDonald"));
}

TEST_F(FirstAdministrator, LearnersWithoutAnAdministratorKeepTheirRowsAndKeys)
{
    // Two learners left without an administrator must not block the course, and keep their keys.
    addUser(100, QStringLiteral("Ana Ruiz"), 0);
    addUser(101, QStringLiteral("Luis Ruiz"), 0);
    addUser(7, QStringLiteral("Eva Sol"), 0);
    addHandOverRow(QStringLiteral("Luis Ruiz"), 101);

    // The new key is one above the highest, 101 + 1 = 102. It follows neither the row added last
    // (7) nor the number of rows (3).
    ASSERT_EQ(data::addFirstAdministrator(QStringLiteral("Jo Smith"), 1, QStringLiteral("abcd")), 102);
    EXPECT_EQ(rowCount("Users"), 4);

    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    // Still one row: the hand-over row that named user 101 now names 102, and no second row stands
    // beside it.
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("UserID").toLongLong(), 102);
    EXPECT_EQ(rs.value("LastUserName").toString(), QStringLiteral("Jo Smith"));
}

TEST_F(FirstAdministrator, AnExistingAdministratorMeansNothingIsWritten)
{
    addUser(5, QStringLiteral("Admin Uno"), 1);
    addHandOverRow(QStringLiteral("Admin Uno"), 5);

    // A result of 0 means that no administrator was added. The counts and the key 5 below show
    // that neither table was touched.
    EXPECT_EQ(data::addFirstAdministrator(QStringLiteral("Jo Smith"), 1, QStringLiteral("abcd")), 0);
    EXPECT_EQ(rowCount("Users"), 1);
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("UserID").toLongLong(), 5);
}
