// The data file: built from data/, encrypted, readable only with the installation password.
#include "data_file_builder.h"
#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"
#include "shared/data/data_access.h"
#include "support/data_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>

using namespace kld;
using kld::test::DataFileTest;

namespace {

// Every column each program reads or writes.
const std::map<QString, QStringList> kSchema = {
    {"Users",
     {"UserID", "FullName", "UserName", "Password", "IsAdmin", "IsOwner", "LearningLanguage",
      "AllowCompliments", "AutoShutDown", "IdleMinutes", "AutoRepetitions", "PictureColor",
      "SkipRewards", "ShowTenses", "REZStartLevel", "REZLastLevelFinished", "REZScore",
      "REZMaxScorePossible", "MaxTenseAllowed", "MaxTenseDone", "NextTense", "NextSetNumber",
      "GrammarFinished", "DateFinished", "ConvStartLevel", "ConvLastLevelFinished",
      "WordDropStartLevel", "WordDropLevelFinished", "WordDropHelpShown", "MaxWordDropLevel",
      "StartLevel", "LastLevelFinished", "LetterDropLevelFinished", "CourseCompleted",
      "LastLogonDate", "Gender", "Age", "Score"}},
    {"UsysPreferencesLocal",
     {"LastUserName", "UserID", "UserName", "GrammarFinished", "MaxLevelNoAllowed",
      "MaxVocLevelNoAllowed", "MaxTenseAllowed"}},
    {"Tenses", {"SortOrder", "Tense", "TenseTranslation"}},
    {"V1", {"GrammarLevel", "SortOrder", "Data", "DataOther"}},
    {"Levels", {"Level"}},
    {"WordDrop", {"Level", "ID", "English", "OtherLanguage", "PicFileName"}},
    {"Alphabet",
     {"SyntacticCategory", "ID", "English", "EnglishPic", "EnglishTranslation", "OtherLanguage",
      "OtherLanguageTranslation", "OtherWaveFile", "OtherFilePic"}},
    {"UsysFiles", {"Number", "FileName"}},
    {"UsysSec", {"PrefsTableName"}},
};

} // namespace

TEST_F(DataFileTest, EveryTableAndColumnIsReadable)
{
    for (const auto &[table, columns] : kSchema) {
        data::Recordset rs;
        ASSERT_NO_THROW(data::GetRS(QStringLiteral("SELECT * FROM ") + table, rs)) << table.toStdString();
        for (const QString &column : columns)
            EXPECT_TRUE(rs.fieldNames().contains(column, Qt::CaseInsensitive))
                << table.toStdString() << "." << column.toStdString();
    }
    EXPECT_TRUE(systemMessages.isEmpty());
}

TEST_F(DataFileTest, ANewLearnerStartsWithNonNullFreshValues)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["FullName"] = QStringLiteral("Ana Ruiz");
    rs.Update();
    for (const QString &column : kSchema.at("Users"))
        EXPECT_FALSE(rs.value(column).isNull()) << column.toStdString();
    EXPECT_EQ(rs.value("REZStartLevel").toInt(), 1);
    EXPECT_EQ(rs.value("REZLastLevelFinished").toInt(), 0);
    EXPECT_EQ(rs.value("DateFinished").toString(), QStringLiteral("Not Completed"));
    EXPECT_FALSE(data::isTrue(rs.value("GrammarFinished")));
    EXPECT_TRUE(data::isTrue(rs.value("AllowCompliments")));
    EXPECT_EQ(rs.value("MaxTenseAllowed").toInt(), 16);
}

TEST_F(DataFileTest, FileIsEncryptedAndNoUserIsShipped)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {platform::dataFilePath(), QStringLiteral(".tables")});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_NE(sqlite.exitCode(), 0);
    EXPECT_TRUE(sqlite.readAllStandardError().contains("file is not a database"));

    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT UserID FROM Users"), rs);
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(DataFileTest, UnusableFilesGiveTheGetConnMessageAndNoConnection)
{
    struct Case {
        const char *name;
        std::function<void()> breakIt;
        QString expected;
    };
    const QString path = platform::dataFilePath();
    const QByteArray original = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    auto restore = [&] { QFile f(path); f.open(QIODevice::WriteOnly); f.write(original); };
    const std::vector<Case> cases = {
        {"wrong password", [] { qputenv(platform::kDataPasswordVariable, "WrongPass1"); },
         QStringLiteral("Error # -2147217843 Not a valid password. Procedure: GetConn")},
        {"missing file", [&] { QFile::remove(path); },
         QStringLiteral("Error # -2147467259 Could not find file '%1'. Procedure: GetConn").arg(path)},
        {"damaged file",
         [&] {
             QFile f(path);
             f.open(QIODevice::ReadWrite);
             f.seek(100);
             f.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("Error # -2147217843 Not a valid password. Procedure: GetConn")},
        {"empty file", [&] { QFile f(path); f.open(QIODevice::WriteOnly); },
         QStringLiteral("Error # -2147467259 Unrecognized database format '%1'. Procedure: GetConn").arg(path)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        systemMessages.clear();
        c.breakIt();
        EXPECT_EQ(data::GetConn(), nullptr);
        ASSERT_EQ(systemMessages.size(), 1);
        EXPECT_EQ(systemMessages.first(), c.expected);

        data::Recordset rs;
        try {
            data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
            ADD_FAILURE() << "GetRS without a connection did not raise";
        } catch (const platform::RuntimeError &e) {
            EXPECT_EQ(e.number(), platform::err::ConnectionUnusable);
        }
        qputenv(platform::kDataPasswordVariable, test::kTestPassword.toUtf8());
        restore();
    }
}

TEST_F(DataFileTest, AnExistingFileIsKeptUnlessReplaced)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysSec"), rs);
    rs["PrefsTableName"] = QStringLiteral("Changed");
    rs.Update();

    QString error;
    EXPECT_FALSE(tools::buildDataFile(KLD_SOURCE_DATA_DIR, platform::dataFilePath(), test::kTestPassword,
                                      false, &error));
    data::GetRS(QStringLiteral("SELECT * FROM UsysSec"), rs);
    EXPECT_EQ(rs.value("PrefsTableName").toString(), QStringLiteral("Changed"));

    EXPECT_TRUE(tools::buildDataFile(KLD_SOURCE_DATA_DIR, platform::dataFilePath(), test::kTestPassword,
                                     true, &error));
    data::GetRS(QStringLiteral("SELECT * FROM UsysSec"), rs);
    EXPECT_EQ(rs.value("PrefsTableName").toString(), QStringLiteral("Preferences"));
}

TEST(Tsv, FieldsUnescapeAndNullIsKept)
{
    const auto table = tools::parseTsv(QStringLiteral("A\tB\tC\r\nx\\ty\t\\N\tl\\\\n\n\nlast\n"));
    ASSERT_EQ(table.columns, (QStringList{"A", "B", "C"}));
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0][0].toString(), QStringLiteral("x\ty"));
    EXPECT_TRUE(table.rows[0][1].isNull());
    EXPECT_EQ(table.rows[0][2].toString(), QStringLiteral("l\\n"));
    EXPECT_EQ(table.rows[1][0].toString(), QStringLiteral("last"));
    EXPECT_EQ(table.rows[1][2].toString(), QString());
}
