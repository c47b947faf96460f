// Recordsets over the data file: finding rows, editing them, and what a wrong step raises.
#include "platform/runtime_error.h"
#include "shared/data/data_access.h"
#include "support/data_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kld;
using data::GetRS;
using data::Recordset;

namespace {

class RecordsetTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        Recordset rs;
        GetRS(QStringLiteral("SELECT UserID, FullName, IsAdmin FROM Users"), rs);
        int id = 1;
        for (const char *name : {"John Smith", "O'Brien Smith", "José Pérez", "Ann \"Nan\" Lee"}) {
            rs.AddNew();
            rs["UserID"] = id++;
            rs["FullName"] = QString::fromUtf8(name);
            rs["IsAdmin"] = 0;
            rs.Update();
        }
    }

    QString fullNameFound(const QString &typed)
    {
        Recordset rs;
        GetRS(QStringLiteral("SELECT * FROM Users WHERE FullName = ?"), rs, {typed});
        return rs.RecordCount() == 1 ? rs.value("FullName").toString() : QString();
    }
};

int expectError(const std::function<void()> &step)
{
    try {
        step();
    } catch (const platform::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace

TEST_F(RecordsetTest, NamesAreFoundThroughBoundValuesWithoutRegardToCase)
{
    const struct {
        QString typed;
        QString found;
    } cases[] = {
        {"O'Brien Smith", "O'Brien Smith"},
        {"john smith", "John Smith"},
        {"JOHN SMITH", "John Smith"},
        {"josé pérez", "José Pérez"},
        {QStringLiteral("JOSE\u0301 PE\u0301REZ"), "José Pérez"},   // decomposed accents
        {"jose perez", ""},                                         // accents still count
        {"Ann \"Nan\" Lee", "Ann \"Nan\" Lee"},
        {"x' OR '1'='1", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fullNameFound(c.typed), c.found) << c.typed.toStdString();
}

TEST_F(RecordsetTest, CountIsKnownAtOnceAndFieldsAreFoundByAnyCase)
{
    Recordset rs;
    GetRS(QStringLiteral("SELECT * FROM users ORDER BY fullname"), rs);
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value("FULLNAME").toString(), QStringLiteral("Ann \"Nan\" Lee"));
    EXPECT_EQ(rs.value("fullName"), rs.value("FullName"));
    EXPECT_EQ(rs.value("userid").toInt(), 4);

    GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
}

TEST_F(RecordsetTest, NullIsKeptAsNull)
{
    Recordset rs;
    GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    rs.AddNew();
    rs["LastUserName"] = QStringLiteral("John Smith");
    rs["UserID"] = QVariant();
    rs.Update();

    GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_TRUE(rs.value("UserID").isNull());
    EXPECT_EQ(rs.value("GrammarFinished").toInt(), 0);   // the default, not Null
    EXPECT_EQ(rs.value("LastUserName").toString(), QStringLiteral("John Smith"));
}

TEST_F(RecordsetTest, UpdateAndDeleteChangeTheStoredRows)
{
    Recordset rs;
    GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {2});
    rs["IsAdmin"] = 1;
    rs["GrammarFinished"] = true;
    rs.Update();
    EXPECT_EQ(rs.value("GrammarFinished").toInt(), -1);

    GetRS(QStringLiteral("SELECT IsAdmin, GrammarFinished FROM Users WHERE UserID = 2"), rs);
    EXPECT_EQ(rs.value("IsAdmin").toInt(), 1);
    EXPECT_TRUE(data::isTrue(rs.value("GrammarFinished")));

    GetRS(QStringLiteral("SELECT * FROM Users ORDER BY UserID"), rs);
    rs.MoveNext();   // UserID 2
    rs.Delete();
    EXPECT_EQ(expectError([&] { rs.value("UserID"); }), platform::err::NoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs.value("UserID").toInt(), 3);
    EXPECT_EQ(rs.RecordCount(), 3);

    GetRS(QStringLiteral("SELECT UserID FROM Users WHERE UserID = 2"), rs);
    EXPECT_EQ(rs.RecordCount(), 0);

    // Deleting every row in turn ends at the end of the file, without an error.
    GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    while (!rs.Eof()) {
        rs.Delete();
        rs.MoveNext();
    }
    GetRS(QStringLiteral("SELECT UserID FROM Users"), rs);
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(RecordsetTest, MovingPastTheEndAndUnknownFieldsRaise)
{
    Recordset rs;
    GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 1"), rs);
    EXPECT_EQ(expectError([&] { rs.value("NoSuchColumn"); }), platform::err::ItemNotFound);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(expectError([&] { rs.value("UserID"); }), platform::err::NoCurrentRecord);
    EXPECT_EQ(expectError([&] { rs.MoveNext(); }), platform::err::NoCurrentRecord);
    EXPECT_EQ(expectError([&] { rs["FullName"] = QStringLiteral("x"); }), platform::err::NoCurrentRecord);

    rs.Close();
    EXPECT_EQ(expectError([&] { rs.RecordCount(); }), platform::err::ObjectClosed);
    EXPECT_NE(expectError([&] { GetRS(QStringLiteral("SELECT * FROM NoSuchTable"), rs); }), 0);
}

TEST_F(RecordsetTest, AggregatesAndJoinsAreReadOnly)
{
    Recordset rs;
    GetRS(QStringLiteral("SELECT Max(UserID) AS Highest FROM Users"), rs);
    EXPECT_EQ(rs.value("Highest").toInt(), 4);
    EXPECT_NE(expectError([&] { rs["Highest"] = 5; }), 0);

    GetRS(QStringLiteral("SELECT DISTINCT IsAdmin FROM Users"), rs);
    EXPECT_EQ(rs.RecordCount(), 1);

    GetRS(QStringLiteral("SELECT u.FullName, p.UserID FROM Users u JOIN UsysPreferencesLocal p"), rs);
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_NE(expectError([&] { rs.AddNew(); }), 0);
}

TEST_F(RecordsetTest, ConnectionsCloseWithTheirRecordsets)
{
    const int before = openDescriptors();
    for (int i = 0; i < 40; ++i) {
        Recordset rs;
        GetRS(QStringLiteral("SELECT * FROM Users"), rs);
        rs.Close();
    }
    EXPECT_LE(openDescriptors(), before + 1);
}

TEST(DataValues, YesNoAndIdsReadStrictly)
{
    EXPECT_TRUE(data::isTrue(-1));
    EXPECT_TRUE(data::isTrue(1));
    EXPECT_TRUE(data::isTrue(QStringLiteral("True")));
    EXPECT_FALSE(data::isTrue(0));
    EXPECT_FALSE(data::isTrue(QVariant()));
    EXPECT_FALSE(data::isTrue(QStringLiteral("0")));

    EXPECT_EQ(data::parseId(QStringLiteral(" 100 ")), 100);
    for (const char *bad : {"", "12a", "-1", "1 OR 1=1", "1.5", "0x10", "99999999999999999999"})
        EXPECT_FALSE(data::parseId(QString::fromLatin1(bad)).has_value()) << bad;
}
