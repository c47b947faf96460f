// Learners' passwords are stored as salted hashes and checked trimmed, without regard to case.
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "support/data_fixture.h"

#include <gtest/gtest.h>

using namespace kld;

// Works on the hash functions alone, without a data file. Hashing the same text twice gives two
// different results, so hashes cannot be compared with each other; a typed password has to go
// through verifyPassword.
TEST(Passwords, CheckIsTrimmedAndCaseInsensitive)
{
    const QString hash = data::hashPassword(QStringLiteral("Señor Pass"));
    EXPECT_FALSE(hash.contains(QStringLiteral("Pass"), Qt::CaseInsensitive));
    EXPECT_NE(hash, data::hashPassword(QStringLiteral("Señor Pass")));   // salted

    for (const char *typed : {"Señor Pass", "  señor pass ", "SEÑOR PASS"})
        EXPECT_TRUE(data::verifyPassword(hash, QString::fromUtf8(typed))) << typed;
    // Accents and inner spaces still count: the trim takes spaces from the ends alone.
    for (const char *typed : {"Senor Pass", "SeñorPass", "", "Password"})
        EXPECT_FALSE(data::verifyPassword(hash, QString::fromUtf8(typed))) << typed;
    // An empty stored hash matches nothing, not even an empty password, so a row without a
    // password does not accept a blank one.
    EXPECT_FALSE(data::verifyPassword(QString(), QString()));
}

// Gives these tests a suite name of their own on top of the data file fixture.
class UserPasswords : public test::DataFileTest {};

TEST_F(UserPasswords, StoredRowHoldsAHashThatTheCheckAccepts)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["UserID"] = 100;
    rs["FullName"] = QStringLiteral("Admin Admin");
    rs.Update();

    ASSERT_TRUE(data::setUserPassword(100, QStringLiteral("Secret1")));
    // There is no user 7, so nothing can be stored and the call reports false instead of raising
    // an error. The check at the end treats the same missing key as a wrong password.
    EXPECT_FALSE(data::setUserPassword(7, QStringLiteral("Secret1")));
    data::GetRS(QStringLiteral("SELECT Password FROM Users WHERE UserID = 100"), rs);
    EXPECT_FALSE(rs.value("Password").toString().contains(QStringLiteral("Secret1"), Qt::CaseInsensitive));

    EXPECT_TRUE(data::checkUserPassword(100, QStringLiteral(" secret1")));
    EXPECT_FALSE(data::checkUserPassword(100, QStringLiteral("Secret2")));
    EXPECT_FALSE(data::checkUserPassword(7, QStringLiteral("Secret1")));
}
