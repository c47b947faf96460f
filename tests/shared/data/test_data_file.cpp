// The data file: built from data/, encrypted, readable only with the installation password.
#include "data_file_builder.h"
#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"
#include "platform/system_message.h"
#include "shared/data/data_access.h"
#include "support/data_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
    // Selecting everything and then looking for names reports each missing column on its own,
    // where a query naming them all would stop at the first. Names are compared without regard to
    // case.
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
    // The only field the test sets; the values checked below were filled in without its help, and
    // none may be null.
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
    // The plain command-line tool is given no password, so it must fail to read even the table
    // names. It has to be installed: if it cannot start, the assertion below stops the test.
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
    // Taken once, before a case touches the file. Restoring opens for writing, which truncates
    // whatever a case left there and creates the file again if it was removed.
    const QByteArray original = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    auto restore = [&] { QFile f(path); f.open(QIODevice::WriteOnly); f.write(original); };
    // Each case spoils one thing and gives the exact message expected. Damage inside the encrypted
    // file is reported in the same words as a wrong password, while a file of another kind or an
    // empty one gets a message of its own.
    const std::vector<Case> cases = {
        {"wrong password", [] { qputenv(platform::kDataPasswordVariable, "WrongPass1"); },
         QStringLiteral("Error # -2147217843 Not a valid password. Procedure: GetConn")},
        {"missing file", [&] { QFile::remove(path); },
         QStringLiteral("Error # -2147467259 Could not find file '%1'. Procedure: GetConn").arg(path)},
        {"damaged file",
         [&] {
             QFile f(path);
             // Opened for reading and writing so that the rest survives: only the 4096 bytes from
             // offset 100 are overwritten. Write-only would empty the file first.
             f.open(QIODevice::ReadWrite);
             f.seek(100);
             f.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("Error # -2147217843 Not a valid password. Procedure: GetConn")},
        {"a plain SQLite file",
         [&] {
             // Removed first so that the tool creates a new unencrypted database rather than
             // trying to open the encrypted one.
             QFile::remove(path);
             QProcess sqlite;
             sqlite.start(QStringLiteral("sqlite3"), {path, QStringLiteral("CREATE TABLE Users(UserID);")});
             sqlite.waitForFinished(10000);
         },
         QStringLiteral("Error # -2147467259 The file '%1' is not a data file of this course. Procedure: GetConn")
             .arg(path)},
        {"random bytes",
         [&] {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             // A fixed formula, starting 13, 151, so the bytes look irregular but are the same on
             // every run.
             for (int i = 0; i < 5000; ++i)
                 f.putChar(char((i * 7919 + 13) % 251));
         },
         QStringLiteral("Error # -2147467259 The file '%1' is not a data file of this course. Procedure: GetConn")
             .arg(path)},
        {"empty file", [&] { QFile f(path); f.open(QIODevice::WriteOnly); },
         QStringLiteral("Error # -2147467259 Unrecognized database format '%1'. Procedure: GetConn").arg(path)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before GetConn is called, so the count of one below covers this case alone.
        systemMessages.clear();
        c.breakIt();
        EXPECT_EQ(data::GetConn(), nullptr);
        ASSERT_EQ(systemMessages.size(), 1);
        EXPECT_EQ(systemMessages.first(), c.expected);

        data::Recordset rs;
        // GetConn reports by message and a null result; GetRS, needing a connection, must raise
        // instead. Coming back without an exception is therefore a failure too.
        try {
            data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
            ADD_FAILURE() << "GetRS without a connection did not raise";
        } catch (const platform::RuntimeError &e) {
            EXPECT_EQ(e.number(), platform::err::ConnectionUnusable);
        }
        // Both the password and the file are put back after every case, whichever was spoiled, so
        // that no case starts from the damage of the one before.
        qputenv(platform::kDataPasswordVariable, test::kTestPassword.toUtf8());
        restore();
    }
}

TEST_F(DataFileTest, AnExistingFileIsKeptUnlessReplaced)
{
    // Marks the file with a value the source folder does not hold, so that a kept file can be told
    // from a rebuilt one.
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysSec"), rs);
    rs["PrefsTableName"] = QStringLiteral("Changed");
    rs.Update();

    QString error;
    // With replacing off, an existing file makes the build return false, and the query below must
    // still find the mark.
    EXPECT_FALSE(tools::buildDataFile(KLD_SOURCE_DATA_DIR, platform::dataFilePath(), test::kTestPassword,
                                      false, &error));
    data::GetRS(QStringLiteral("SELECT * FROM UsysSec"), rs);
    EXPECT_EQ(rs.value("PrefsTableName").toString(), QStringLiteral("Changed"));

    EXPECT_TRUE(tools::buildDataFile(KLD_SOURCE_DATA_DIR, platform::dataFilePath(), test::kTestPassword,
                                     true, &error));
    // The test has already queried the old file, so this also shows that a later query reads the
    // replacement and not what was open before.
    data::GetRS(QStringLiteral("SELECT * FROM UsysSec"), rs);
    EXPECT_EQ(rs.value("PrefsTableName").toString(), QStringLiteral("Preferences"));
}

TEST(Tsv, FieldsUnescapeAndNullIsKept)
{
    // In the text itself, backslash t becomes a tab, backslash N a null, and a doubled backslash
    // one backslash, so the n after it stays a letter. The first line ends in a carriage return
    // and line feed, which must not stick to column C. The blank line gives no row, leaving two.
    const auto table = tools::parseTsv(QStringLiteral("A\tB\tC\r\nx\\ty\t\\N\tl\\\\n\n\nlast\n"));
    ASSERT_EQ(table.columns, (QStringList{"A", "B", "C"}));
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0][0].toString(), QStringLiteral("x\ty"));
    EXPECT_TRUE(table.rows[0][1].isNull());
    EXPECT_EQ(table.rows[0][2].toString(), QStringLiteral("l\\n"));
    EXPECT_EQ(table.rows[1][0].toString(), QStringLiteral("last"));
    // The last row has a single field, yet its third column can be read and gives empty text.
    EXPECT_EQ(table.rows[1][2].toString(), QString());
}

namespace {

// A course folder installed as kld-makedata does it: the password and the file's key in the private
// settings file, no test override.
class InstalledDataFile : public test::CourseTest {
protected:
    void SetUp() override
    {
        // The variable would otherwise supply the password; without it the settings file is what
        // gets used. The handler is installed last, so messages from making the course are not
        // counted in the tests.
        qunsetenv(platform::kDataPasswordVariable);
        QString error;
        ASSERT_TRUE(tools::makeCourseDataFile(KLD_SOURCE_DATA_DIR, false, &error)) << error.toStdString();
        settings = readSettings();
        platform::setSystemMessageHandler([this](const QString &text, const QString &) { messages << text; });
    }
    // The handler holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { platform::setSystemMessageHandler({}); }

    static QByteArray readSettings()
    {
        QFile file(platform::settingsFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeSettings(const QByteArray &bytes)
    {
        // Starting from a new file, the bytes are closed and made private to the owner before the
        // reload, so the platform next sees complete settings. A failed open leaves only this
        // helper, not the test that called it.
        QFile::remove(platform::settingsFilePath());
        QFile file(platform::settingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        platform::reloadInstallSettings();
    }
    // Gives the whole line, name and equals sign included but no line feed, so a caller can hand
    // it straight to replace(). Matching the equals sign keeps a longer name with the same start
    // from being taken. Empty when there is no such line.
    static QByteArray line(const QByteArray &settings, const QByteArray &name)
    {
        for (const QByteArray &l : settings.split('\n'))
            if (l.startsWith(name + '='))
                return l;
        return {};
    }
    // True when the file opens and the one-row table reads back. An unusable connection shows as
    // an exception from GetRS, not as false.
    static bool opens()
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM UsysSec"), rs);
        return rs.RecordCount() == 1;
    }

    // The settings as installed. Tests spoil copies of these bytes and write the original back, so
    // this must stay unchanged.
    QByteArray settings;
    QStringList messages;
};

} // namespace

TEST_F(InstalledDataFile, TheKeptKeyOpensTheFileAndIsKeptOnFirstUseWhenMissing)
{
    const QByteArray key = line(settings, "DataKey");
    ASSERT_FALSE(key.isEmpty());

    // The kept key alone opens the file: the password is not derived again.
    writeSettings(QByteArray(settings).replace(line(settings, "DataPassword"), "DataPassword=NotTheOne1"));
    // The password now in the settings is wrong, so only the kept key can have opened the file.
    EXPECT_TRUE(opens());

    // A course installed before keys were kept: the first program derives the key and keeps it,
    // privately; a garbled key is treated the same way.
    for (const QByteArray &withoutKey :
         {QByteArray(settings).replace(key + '\n', ""), QByteArray(settings).replace(key, "DataKey=00zz:1")}) {
        writeSettings(withoutKey);
        EXPECT_TRUE(opens());
        // The same password and the same data file must lead back to the identical key, whether it
        // was missing or garbled.
        EXPECT_EQ(line(readSettings(), "DataKey"), key);
        // The mask covers the group and other permission bits; none of them may be set once the
        // key has been written back.
        EXPECT_EQ(QFileInfo(platform::settingsFilePath()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // A data file replaced without its new key being kept: the stale key is noticed and replaced.
    QString error;
    // Builds the data file only, leaving the settings with the key of the old one. The password is
    // unchanged, yet the new file needs a different key, as the comparison below shows.
    ASSERT_TRUE(tools::buildDataFile(KLD_SOURCE_DATA_DIR, platform::dataFilePath(),
                                     platform::installSettings().dataPassword.toText(), true, &error));
    EXPECT_TRUE(opens());
    EXPECT_NE(line(readSettings(), "DataKey"), key);
    // None of these repairs may be reported to the user.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(InstalledDataFile, SettingsThatCannotBeUsedSaySoAndAreLeftAlone)
{
    const QString path = platform::settingsFilePath();
    const QString prefix = QStringLiteral("Error # -2147467259 The installation settings file '%1' ").arg(path);
    // What follows the common prefix differs by case. The FIFO has no writer, so an ordinary
    // blocking open would hang here; the kind of file has to be found out without waiting on it.
    // In the garbled case one letter is dropped from a setting's name, and the message must give
    // the line it stands on.
    const struct {
        const char *name;
        std::function<void()> spoil;
        QString said;
    } cases[] = {
        {"missing", [&] { QFile::remove(path); }, "is missing."},
        {"a FIFO", [&] { QFile::remove(path); ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         "is not a regular file."},
        {"a folder", [&] { QFile::remove(path); QDir().mkdir(path); }, "is not a regular file."},
        {"garbled", [&] { writeSettings(QByteArray(settings).replace("DataPassword=", "DataPasswrd=")); },
         "is damaged: line 2 is not a setting."},
        {"without a password", [&] { writeSettings("# nothing here\n"); },
         "is damaged: it holds no data-file password."},
        {"not text", [&] { writeSettings(QByteArray("DataPassword=\xff\xfe", 15)); }, "is damaged: it is not text."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // Several cases change the path directly instead of through writeSettings(), so the
        // settings already loaded have to be dropped here or the spoiled file would not be looked
        // at.
        platform::reloadInstallSettings();
        messages.clear();
        EXPECT_EQ(data::GetConn(), nullptr);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first(), prefix + c.said + QStringLiteral(" Procedure: GetConn"));
        // The folder needs rmdir and a file or FIFO needs remove; the call that does not fit
        // simply fails. The folder must go first because writeSettings() cannot remove one, and
        // the next case expects an ordinary file again.
        QDir().rmdir(path);
        QFile::remove(path);
        writeSettings(settings);
    }

    // One that others may read is made private before it is used.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    // Makes the next use look at the file afresh, now readable by group and others.
    platform::reloadInstallSettings();
    EXPECT_TRUE(opens());
    // The permissions are read from the disk, so the file itself must have been changed, not just
    // accepted. No setting was lost by it, since the data file has opened.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
}
