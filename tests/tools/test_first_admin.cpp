// The installer's first administrator.
#include "first_admin.h"
#include "platform/paths.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "support/data_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kld;
using tools::AdministratorState;

class FirstAdmin : public test::DataFileTest {};

TEST_F(FirstAdmin, IsAddedOnceWithAHashedPasswordAndTheHandOverRow)
{
    QString error;
    EXPECT_EQ(tools::administratorState(), AdministratorState::Absent);
    // Each row has one flaw: a single-word name, a language code of 5, a password of blanks, a tab
    // in the name, a right-to-left override character that would reverse the displayed name, and a
    // name of over ten million characters.
    const struct {
        QString name;
        int code;
        QString password;
    } refused[] = {
        {"Ana", 1, "pw"},
        {"Ana Ruiz", 5, "pw"},
        {"Ana Ruiz", 1, "  "},
        {"Ana\tRuiz", 1, "pw"},
        {QStringLiteral("Ana \u202EziuR"), 1, "pw"},
        {QString(10 * 1024 * 1024, QLatin1Char('a')) + QStringLiteral(" Ruiz"), 1, "pw"},
    };
    for (const auto &c : refused) {
        // Cleared for each row, so that a message left by the row before can't pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(tools::addFirstAdministrator({c.name, c.code, c.password}, &error)) << c.name.left(20).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(tools::administratorState(), AdministratorState::Absent);

    // The blanks around the name are accepted here and must be gone from both tables below.
    ASSERT_TRUE(tools::addFirstAdministrator({QStringLiteral(" José Pérez "), 3, QStringLiteral("Clave1")}, &error))
        << error.toStdString();
    EXPECT_EQ(tools::administratorState(), AdministratorState::Present);
    // The first user gets number 100. The password was set as "Clave1", so this also shows that
    // the check ignores case.
    EXPECT_TRUE(data::checkUserPassword(100, QStringLiteral("clave1")));

    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("FullName").toString(), QStringLiteral("José Pérez"));
    EXPECT_EQ(rs.value("IsAdmin").toInt(), 1);
    EXPECT_EQ(rs.value("LearningLanguage").toInt(), 3);
    // The hand-over row must name the same user as the Users table.
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("UserID").toInt(), 100);
    EXPECT_EQ(rs.value("LastUserName").toString(), QStringLiteral("José Pérez"));

    // These details would be acceptable on their own; the refusal comes from the administrator
    // already present, and the table keeps its one row.
    EXPECT_FALSE(tools::addFirstAdministrator({QStringLiteral("Otro Admin"), 1, QStringLiteral("x1")}, &error));
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(FirstAdmin, AnUnreadableDataFileIsNotTakenForACourseWithoutAdministrator)
{
    // With the file gone the answer must be Unknown: Absent would tell the caller to add an
    // administrator.
    QFile::remove(platform::dataFilePath());
    QString error;
    EXPECT_EQ(tools::administratorState(&error), AdministratorState::Unknown);
    EXPECT_TRUE(error.contains(QStringLiteral("Could not find file"))) << error.toStdString();
}
