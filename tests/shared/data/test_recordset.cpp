// Recordsets over the data file: finding rows, editing them, and what a wrong step raises.
#include "platform/runtime_error.h"
#include "shared/data/data_access.h"
#include "shared/data/query_shape.h"
#include "support/data_fixture.h"

#include <QDir>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace kld;
using data::GetRS;
using data::Recordset;

namespace {

// Starts each test with four users whose keys 1 to 4 follow the order of the names in SetUp: John
// Smith 1, O'Brien Smith 2, José Pérez 3, Ann "Nan" Lee 4. The tests below use these numbers
// directly, so a change to the list changes their expected results.
class RecordsetTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the query that follows already needs the data file.
        DataFileTest::SetUp();
        Recordset rs;
        GetRS(QStringLiteral("SELECT UserID, FullName, IsAdmin FROM Users"), rs);
        int id = 1;
        // The names cover an apostrophe, accents and double quotes, which are the characters that
        // matter once a name meets SQL text.
        for (const char *name : {"John Smith", "O'Brien Smith", "José Pérez", "Ann \"Nan\" Lee"}) {
            rs.AddNew();
            rs["UserID"] = id++;
            rs["FullName"] = QString::fromUtf8(name);
            rs["IsAdmin"] = 0;
            rs.Update();
        }
    }

    // Gives an empty string both when no row matches and when several do, so an unexpected second
    // match fails a test just as a miss does. The typed name is bound to the question mark and
    // never becomes part of the SQL text.
    QString fullNameFound(const QString &typed)
    {
        Recordset rs;
        GetRS(QStringLiteral("SELECT * FROM Users WHERE FullName = ?"), rs, {typed});
        return rs.RecordCount() == 1 ? rs.value("FullName").toString() : QString();
    }
};

// Returns the error number the step raised, or 0 if it raised none, so comparing with a number
// also proves that something was raised. Any other kind of exception passes through and fails the
// test.
int expectError(const std::function<void()> &step)
{
    try {
        step();
    } catch (const platform::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

// Counts the entries of /proc/self/fd, where Linux lists the open descriptors of the process. Use
// it to compare two moments; the number by itself carries no meaning.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace

TEST_F(RecordsetTest, NamesAreFoundThroughBoundValuesWithoutRegardToCase)
{
    // An empty found means that no single row may match. Pasted into the SQL text, the apostrophe
    // in O'Brien would end the literal early; as a bound value it is an ordinary character. The
    // comparison ignores case beyond ASCII too (É and é), and treats a letter with a combining
    // accent like the composed letter.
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
    // Table and column are in lower case on purpose. Sorted by name, Ann comes first, and hers is
    // key 4.
    GetRS(QStringLiteral("SELECT * FROM users ORDER BY fullname"), rs);
    // The count is complete before the recordset has moved at all; no walk to the last row is
    // needed first.
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value("FULLNAME").toString(), QStringLiteral("Ann \"Nan\" Lee"));
    EXPECT_EQ(rs.value("fullName"), rs.value("FullName"));
    EXPECT_EQ(rs.value("userid").toInt(), 4);

    GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    EXPECT_EQ(rs.RecordCount(), 0);
    // Eof and Bof true together mark a recordset without rows. Filling rs again also replaces all
    // that the earlier query left in it.
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
}

TEST_F(RecordsetTest, NullIsKeptAsNull)
{
    Recordset rs;
    GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    rs.AddNew();
    rs["LastUserName"] = QStringLiteral("John Smith");
    // An empty QVariant is an explicit Null. GrammarFinished is not assigned at all, so it takes
    // the column's default, and the two must come back different.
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
    // True is stored as -1, not 1, and the recordset shows the stored form right after Update,
    // without a new query. Code that reads such a column should therefore use data::isTrue instead
    // of comparing with 1.
    EXPECT_EQ(rs.value("GrammarFinished").toInt(), -1);

    GetRS(QStringLiteral("SELECT IsAdmin, GrammarFinished FROM Users WHERE UserID = 2"), rs);
    EXPECT_EQ(rs.value("IsAdmin").toInt(), 1);
    EXPECT_TRUE(data::isTrue(rs.value("GrammarFinished")));

    GetRS(QStringLiteral("SELECT * FROM Users ORDER BY UserID"), rs);
    rs.MoveNext();   // UserID 2
    rs.Delete();
    // After Delete the recordset stays at the place of the deleted row, where there is no current
    // record. MoveNext then leads to user 3, not past it to 4, and the count has dropped from 4 to
    // 3.
    EXPECT_EQ(expectError([&] { rs.value("UserID"); }), platform::err::NoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs.value("UserID").toInt(), 3);
    EXPECT_EQ(rs.RecordCount(), 3);

    GetRS(QStringLiteral("SELECT UserID FROM Users WHERE UserID = 2"), rs);
    EXPECT_EQ(rs.RecordCount(), 0);

    // Deleting every row in turn ends at the end of the file, without an error.
    GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    // MoveNext is needed after each Delete because deleting does not move on by itself. After the
    // last row it must reach Eof quietly, though no rows are left.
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
    // The first step past the only row is allowed and sets Eof. From there reading, assigning and
    // moving again all raise NoCurrentRecord.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(expectError([&] { rs.value("UserID"); }), platform::err::NoCurrentRecord);
    EXPECT_EQ(expectError([&] { rs.MoveNext(); }), platform::err::NoCurrentRecord);
    EXPECT_EQ(expectError([&] { rs["FullName"] = QStringLiteral("x"); }), platform::err::NoCurrentRecord);

    rs.Close();
    // A closed recordset has an error of its own, different from that of one without a current
    // row.
    EXPECT_EQ(expectError([&] { rs.RecordCount(); }), platform::err::ObjectClosed);
    // Just the fact of an error is checked, not its number. GetRS is given the closed recordset
    // again here, as closing does not end its use.
    EXPECT_NE(expectError([&] { GetRS(QStringLiteral("SELECT * FROM NoSuchTable"), rs); }), 0);
}

TEST_F(RecordsetTest, OnlyAPlainQueryOfOneTableCanBeChanged)
{
    // The reason is a fragment that the refusal's description must contain. UsysPreferencesLocal
    // is empty in this fixture, so "OR 1" and the LEFT JOIN with "ON 1" are there to make those
    // queries return users all the same; the row check below needs them.
    const struct {
        const char *sql;
        const char *reason;
    } readOnly[] = {
        {"SELECT IsAdmin, Max(UserID) AS Highest FROM Users GROUP BY IsAdmin", "groups rows"},
        {"SELECT UserID FROM Users GROUP BY UserID HAVING UserID > 0", "groups rows"},
        {"SELECT UserID, FullName FROM Users UNION SELECT UserID, UserName FROM Users", "combines"},
        {"SELECT UserID FROM Users WHERE UserID IN (SELECT UserID FROM UsysPreferencesLocal) OR 1",
         "sub-select"},
        {"SELECT * FROM (SELECT * FROM Users)", "sub-select"},
        {"SELECT Users.UserID FROM Users, Tenses", "more than one table"},
        {"SELECT u.FullName FROM Users u LEFT JOIN UsysPreferencesLocal p ON 1", "more than one table"},
        {"SELECT DISTINCT UserID FROM Users", "distinct"},
        {"SELECT UserID, Max(UserID) AS Highest FROM Users", "not all stored columns"},
    };
    for (const auto &c : readOnly) {
        SCOPED_TRACE(c.sql);
        Recordset rs;
        ASSERT_NO_THROW(GetRS(QString::fromLatin1(c.sql), rs));
        // With at least one row there is a current record, so a refused edit or delete can be put
        // down to the shape of the query and not to an empty result.
        ASSERT_GT(rs.RecordCount(), 0);
        // Runs a step that must be refused and returns the description of the error. A step that
        // goes through yields "not refused", which contains none of the expected reasons, so the
        // caller's check fails.
        const auto refusal = [&](const std::function<void()> &step) {
            try {
                step();
            } catch (const platform::RuntimeError &e) {
                EXPECT_EQ(e.number(), platform::err::UpdateNotSupported);
                return e.description();
            }
            return QStringLiteral("not refused");
        };
        EXPECT_TRUE(refusal([&] { rs.AddNew(); }).contains(QString::fromLatin1(c.reason)));
        // The first field is taken by position because the queries name their columns differently.
        EXPECT_TRUE(refusal([&] { rs.setValue(rs.fieldNames().first(), 7); }).contains(QString::fromLatin1(c.reason)));
        EXPECT_TRUE(refusal([&] { rs.Delete(); }).contains(QString::fromLatin1(c.reason)));
    }
    Recordset rs;
    GetRS(QStringLiteral("SELECT UserID FROM Users"), rs);
    // Counts in the table itself, since a refused call must also have left the stored rows alone.
    EXPECT_EQ(rs.RecordCount(), 4);   // nothing was changed or deleted

    // The SQLite under SQLCipher 3 knows no window functions yet; a newer one must not make them editable.
    const auto window = data::queryShape(QStringLiteral("SELECT UserID, row_number() OVER (ORDER BY FullName) FROM Users"));
    // queryShape judges the text without running it, which is what lets this be checked on an
    // SQLite that could not execute the query.
    EXPECT_FALSE(window.editable);
    EXPECT_TRUE(window.readOnlyReason.contains(QStringLiteral("window")));

    // Keywords inside texts, quoted names and comments do not count.
    GetRS(QStringLiteral("SELECT \"FullName\" /* GROUP BY */ FROM Users -- UNION\n"
                         "WHERE FullName <> 'x GROUP BY (SELECT 1)' AND UserID = 1"), rs);
    // The line comment ends at the line break, so the WHERE part still applies and the edit
    // reaches user 1 alone.
    rs["FullName"] = QStringLiteral("John Smyth");
    rs.Update();
    GetRS(QStringLiteral("SELECT FullName FROM Users WHERE UserID = 1"), rs);
    EXPECT_EQ(rs.value("FullName").toString(), QStringLiteral("John Smyth"));
}

TEST_F(RecordsetTest, ColumnNumbersInOrderByAreTheQuerysOwn)
{
    // Joins the values of one field in the order the rows arrive, so a whole sort order can be
    // compared as a single string.
    const auto column = [](const QString &sql, const QString &field) {
        Recordset rs;
        GetRS(sql, rs);
        QStringList values;
        for (; !rs.Eof(); rs.MoveNext())
            values << rs.value(field).toString();
        return values.join(QLatin1Char(','));
    };
    // Column 2 is UserID here. Were a helper column put in front of the query's own columns, 2
    // would mean FullName instead and the result would be 2,3,1,4.
    EXPECT_EQ(column(QStringLiteral("SELECT FullName, UserID FROM Users ORDER BY 2 DESC"), "UserID"),
              QStringLiteral("4,3,2,1"));
    // With * the number refers to the stored column order. 4,1,3,2 is the order of the names: Ann,
    // John, José, O'Brien.
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM Users ORDER BY 2"), "UserID"), QStringLiteral("4,1,3,2"));
    EXPECT_EQ(column(QStringLiteral("SELECT IsAdmin, UserID FROM Users GROUP BY UserID ORDER BY 2 DESC"), "UserID"),
              QStringLiteral("4,3,2,1"));

    // The ordered rows stay editable, and an edit reaches the row it was made on.
    Recordset rs;
    GetRS(QStringLiteral("SELECT FullName, UserID FROM Users ORDER BY 2 DESC"), rs);
    // The rows come as 4,3,2,1, so one step leads to user 3.
    rs.MoveNext();
    rs["FullName"] = QStringLiteral("Third Row");
    rs.Update();
    GetRS(QStringLiteral("SELECT FullName FROM Users WHERE UserID = 3"), rs);
    EXPECT_EQ(rs.value("FullName").toString(), QStringLiteral("Third Row"));
}

TEST_F(RecordsetTest, ARowDeletedByAnotherProgramIsNotUpdatedOrDeletedSilently)
{
    // Both recordsets read the row while it still exists; the delete through the second leaves the
    // first holding a copy of a row that is gone.
    Recordset stale;
    GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 2"), stale);
    Recordset other;
    GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 2"), other);
    other.Delete();

    stale["FullName"] = QStringLiteral("Back Again");
    // The assignment above is accepted, because the stored row is not looked at until Update.
    EXPECT_EQ(expectError([&] { stale.Update(); }), platform::err::RowNotFound);
    // Drops the pending edit, so that the Delete below starts without one and fails for the
    // missing row.
    stale.CancelUpdate();
    EXPECT_EQ(expectError([&] { stale.Delete(); }), platform::err::RowNotFound);

    Recordset rs;
    // Searching by the new name as well catches an Update that had put the row back under another
    // key.
    GetRS(QStringLiteral("SELECT UserID FROM Users WHERE UserID = 2 OR FullName = 'Back Again'"), rs);
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(RecordsetTest, WritersOfDifferentColumnsOfOneRowLoseNothing)
{
    // Each writer reads the row, counts its own column up by one and saves, 100 times, on connections
    // of its own while the other does the same: a save that wrote back the other column as it was read
    // would lose the other's counts.
    const auto writer = [](const char *column) {
        for (int i = 0; i < 100; ++i) {
            Recordset rs;
            GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 1"), rs);
            rs[QString::fromLatin1(column)] = rs.value(QString::fromLatin1(column)).toInt() + 1;
            rs.Update();
        }
    };
    {
        Recordset rs;
        GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 1"), rs);
        // Both counters start at a known 0, so the totals must be exactly 100. The braces end this
        // recordset before the threads start.
        rs["REZScore"] = 0;
        rs["WordDropLevelFinished"] = 0;
        rs.Update();
    }
    // The writer catches nothing. An error raised inside a thread would end the whole test
    // program, so a conflict between writers of different columns cannot pass unnoticed.
    std::thread drill(writer, "REZScore");
    std::thread game(writer, "WordDropLevelFinished");
    drill.join();
    game.join();

    Recordset rs;
    GetRS(QStringLiteral("SELECT REZScore, WordDropLevelFinished FROM Users WHERE UserID = 1"), rs);
    EXPECT_EQ(rs.value("REZScore").toInt(), 100);
    EXPECT_EQ(rs.value("WordDropLevelFinished").toInt(), 100);
    // The counts alone do not show whether a message was reported along the way, so the fixture's
    // list of messages must be empty too.
    EXPECT_TRUE(systemMessages.isEmpty()) << systemMessages.join('\n').toStdString();
}

// A column another program changed since it was read is not overwritten with a stale result.
TEST_F(RecordsetTest, AColumnChangedSinceItWasReadIsNotOverwritten)
{
    // Reads the row before the other recordset changes it, so its REZScore is out of date by the
    // time it saves.
    Recordset stale;
    GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 1"), stale);
    Recordset other;
    GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 1"), other);
    other["REZScore"] = 40;
    other.Update();

    stale["REZScore"] = 5;
    // The same number as for a deleted row: the row as it was read can no longer be found. A
    // caller that gets RowNotFound must read again to learn which of the two happened.
    EXPECT_EQ(expectError([&] { stale.Update(); }), platform::err::RowNotFound);
    Recordset rs;
    GetRS(QStringLiteral("SELECT REZScore FROM Users WHERE UserID = 1"), rs);
    EXPECT_EQ(rs.value("REZScore").toInt(), 40);

    // Read again, the same change goes through.
    GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 1"), stale);
    // Built on the fresh value, 40 + 5 = 45, where the refused save would have left 5.
    stale["REZScore"] = stale.value("REZScore").toInt() + 5;
    stale.Update();
    GetRS(QStringLiteral("SELECT REZScore FROM Users WHERE UserID = 1"), rs);
    EXPECT_EQ(rs.value("REZScore").toInt(), 45);
}

// Eight writers count one column up 100 times each, on connections of their own: every count either
// lands or is refused as a conflict, and a writer that reads again and retries loses none.
TEST_F(RecordsetTest, EightWritersOfOneCounterLoseNoCount)
{
    {
        Recordset rs;
        GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 1"), rs);
        rs["REZScore"] = 0;
        rs.Update();
    }
    // Atomic because eight threads count into these two at the same time.
    std::atomic<int> conflicts{0};
    std::atomic<int> otherErrors{0};
    const auto writer = [&] {
        for (int i = 0; i < 100; ++i) {
            // Repeats one count until it is saved. The recordset is created inside the loop so
            // that each try starts from the value stored now; saving the old result again would
            // meet the same conflict.
            for (;;) {
                try {
                    Recordset rs;
                    GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 1"), rs);
                    rs["REZScore"] = rs.value("REZScore").toInt() + 1;
                    rs.Update();
                    break;
                } catch (const platform::RuntimeError &e) {
                    // The conditional picks which of the two counters goes up. A conflict leads to
                    // another try, while another error gives this count up, so a lasting failure
                    // cannot keep the loop running forever.
                    ++(e.number() == platform::err::RowNotFound ? conflicts : otherErrors);
                    if (e.number() != platform::err::RowNotFound)
                        break;
                }
            }
        }
    };
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i)
        writers.emplace_back(writer);
    // The threads use the counters above by reference, so all must have ended before the totals
    // are read.
    for (std::thread &t : writers)
        t.join();

    Recordset rs;
    GetRS(QStringLiteral("SELECT REZScore FROM Users WHERE UserID = 1"), rs);
    EXPECT_EQ(otherErrors.load(), 0);
    // 8 writers with 100 counts each. A single overwritten count would leave 799 or less.
    EXPECT_EQ(rs.value("REZScore").toInt(), 800);
    std::printf("eight writers: 800 counts, %d conflicts seen and retried\n", conflicts.load());
}

TEST_F(RecordsetTest, ConnectionsCloseWithTheirRecordsets)
{
    // Taken before the loop as the base for comparison. One descriptor left open by each recordset
    // would put the later count 40 above it, far beyond the 1 allowed.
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
    // Both -1 and 1 count as true, as does the text "True". Null and the text "0" are false, so a
    // non-empty text is not enough.
    EXPECT_TRUE(data::isTrue(-1));
    EXPECT_TRUE(data::isTrue(1));
    EXPECT_TRUE(data::isTrue(QStringLiteral("True")));
    EXPECT_FALSE(data::isTrue(0));
    EXPECT_FALSE(data::isTrue(QVariant()));
    EXPECT_FALSE(data::isTrue(QStringLiteral("0")));

    EXPECT_EQ(data::parseId(QStringLiteral(" 100 ")), 100);
    // Spaces around the number are allowed, but the rest must be decimal digits alone. The last
    // entry consists of digits, yet with 20 of them it exceeds the largest 64-bit number, about
    // 9.2 x 10^18, and must be refused rather than wrapped.
    for (const char *bad : {"", "12a", "-1", "1 OR 1=1", "1.5", "0x10", "99999999999999999999"})
        EXPECT_FALSE(data::parseId(QString::fromLatin1(bad)).has_value()) << bad;
}
