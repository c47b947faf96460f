/*
 * Writes the administrator's row and the hand-over row in one transaction, so that both are stored
 * or neither is. The write lock is taken first; the check for an existing administrator, the
 * search for a free id and the two writes then follow on the same connection. Work done on another
 * connection would fall outside the transaction.
 */
#include "first_administrator.h"

#include "data_access.h"
#include "passwords.h"
#include "platform/runtime_error.h"

namespace kld::data {

using platform::RuntimeError;

namespace {

// The lowest key from kFirstAdministratorId up that no row uses.
qint64 freeIdFromFirst(const std::shared_ptr<Connection> &connection)
{
    Recordset taken;
    taken.Open(QStringLiteral("SELECT UserID FROM Users WHERE UserID >= ? ORDER BY UserID"), connection,
               {kFirstAdministratorId});
    // The rows come in ascending order, so the first gap ends the loop. With 100, 101 and 103
    // taken, id moves to 102 and stops, because the next row holds 103.
    qint64 id = kFirstAdministratorId;
    for (; !taken.Eof() && taken.value(QStringLiteral("UserID")).toLongLong() == id; taken.MoveNext())
        ++id;
    return id;
}

void writeRows(const std::shared_ptr<Connection> &connection, qint64 id, const QString &fullName,
               long learnerCode, const QString &passwordHash)
{
    Recordset rs;
    // The id was just found free, so this opens without rows and serves to give AddNew the columns
    // of the table.
    rs.Open(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), connection, {id});
    rs.AddNew();
    rs[QStringLiteral("UserID")] = id;
    rs[QStringLiteral("UserName")] = fullName;
    rs[QStringLiteral("FullName")] = fullName;
    rs[QStringLiteral("Password")] = passwordHash;
    rs[QStringLiteral("IsAdmin")] = 1;
    rs[QStringLiteral("GrammarFinished")] = false;
    rs[QStringLiteral("LearningLanguage")] = qlonglong(learnerCode);
    rs.Update();

    rs.Open(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), connection);
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    else
        rs.AddNew();
    rs[QStringLiteral("UserName")] = fullName;
    rs[QStringLiteral("UserID")] = id;
    rs[QStringLiteral("LastUserName")] = fullName;
    rs.Update();
}

} // namespace

qint64 addFirstAdministrator(const QString &fullName, long learnerCode, const QString &password)
{
    // Hashing is slow on purpose: done before the data file is locked for writing.
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        throw RuntimeError(platform::err::DataFileUnavailable, QStringLiteral("The password could not be hashed."));
    const std::shared_ptr<Connection> connection = openDataFile();

    // IMMEDIATE takes the write lock now; a plain BEGIN would leave that to the first write, after
    // the check.
    connection->execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        Recordset admins;
        admins.Open(QStringLiteral("SELECT UserID FROM Users WHERE IsAdmin = 1"), connection);
        if (admins.RecordCount() > 0) {
            connection->execute(QStringLiteral("ROLLBACK"));
            return 0;
        }
        const qint64 id = freeIdFromFirst(connection);
        writeRows(connection, id, fullName, learnerCode, hash);
        connection->execute(QStringLiteral("COMMIT"));
        return id;
    } catch (const RuntimeError &) {
        // SQLite may already have ended the transaction after a serious error, and ROLLBACK then
        // fails. That second error is dropped so that the caller gets the first one.
        try {
            connection->execute(QStringLiteral("ROLLBACK"));
        } catch (const RuntimeError &) {
        }
        throw;
    }
}

} // namespace kld::data
