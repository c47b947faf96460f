// The installer's first administrator.
#include "first_admin.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "support/data_fixture.h"

#include <gtest/gtest.h>

using namespace kld;

class FirstAdmin : public test::DataFileTest {};

TEST_F(FirstAdmin, IsAddedOnceWithAHashedPasswordAndTheHandOverRow)
{
    QString error;
    EXPECT_FALSE(tools::hasAdministrator());
    for (const auto &[name, code, password] :
         {std::tuple{"Ana", 1, "pw"}, std::tuple{"Ana Ruiz", 5, "pw"}, std::tuple{"Ana Ruiz", 1, "  "}})
        EXPECT_FALSE(tools::addFirstAdministrator(QString::fromLatin1(name), code, QString::fromLatin1(password), &error))
            << name << " " << code;

    ASSERT_TRUE(tools::addFirstAdministrator(QStringLiteral(" José Pérez "), 3, QStringLiteral("Clave1"), &error))
        << error.toStdString();
    EXPECT_TRUE(tools::hasAdministrator());
    EXPECT_TRUE(data::checkUserPassword(100, QStringLiteral("clave1")));

    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("FullName").toString(), QStringLiteral("José Pérez"));
    EXPECT_EQ(rs.value("IsAdmin").toInt(), 1);
    EXPECT_EQ(rs.value("LearningLanguage").toInt(), 3);
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("UserID").toInt(), 100);
    EXPECT_EQ(rs.value("LastUserName").toString(), QStringLiteral("José Pérez"));

    EXPECT_FALSE(tools::addFirstAdministrator(QStringLiteral("Otro Admin"), 1, QStringLiteral("x1"), &error));
}
