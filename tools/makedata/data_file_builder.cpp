/*
 * Turns a schema script and tab-separated table files into one encrypted SQLite file, then swaps
 * it in for any old one. makeCourseDataFile settles the password and hands buildDataFile a
 * callback that writes the settings. Text flows from readText through parseTsv to insertRows,
 * inside the transaction that fill opens. The order matters: the new file is complete before the
 * old one is locked, and the lock is held through the callback and the final rename. Failures
 * below buildDataFile travel as RuntimeError and become a false return there.
 */
#include "data_file_builder.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/runtime_error.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kld::tools {

namespace {

// A backslash consumes the character after it, so two backslashes and a t give a backslash and a
// t, not a tab. An unknown escape yields the bare character, and a lone backslash at the end is
// kept.
QString unescape(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar next = field[++i];
        out += next == QLatin1Char('t') ? QLatin1Char('\t')
             : next == QLatin1Char('n') ? QLatin1Char('\n')
                                        : next;
    }
    return out;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::RuntimeError(platform::err::FileNotFound,
                                     QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Reuses one prepared INSERT for the whole table; two columns give VALUES (?,?). Each row must be
// as long as the header, as parseTsv ensures, because a reset keeps old bindings and a missing
// cell would repeat the previous row's value.
void insertRows(data::Connection &connection, const QString &table, const TsvTable &tsv)
{
    QStringList names, marks;
    for (const QString &column : tsv.columns) {
        names << data::quoteIdentifier(column);
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(data::quoteIdentifier(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(connection.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw platform::RuntimeError(platform::err::QueryFailed,
                                     table + QStringLiteral(": ") + sqlite3_errmsg(connection.handle()));
    for (const QVariantList &row : tsv.rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (row[i].isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else {
                const QByteArray text = row[i].toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is gone before the step
                // runs. Parameters count from 1, hence i + 1. Values go in as text, and the
                // column's affinity decides whether 12 is stored as a number.
                sqlite3_bind_text(stmt, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt);
            throw platform::RuntimeError(platform::err::QueryFailed,
                                         table + QStringLiteral(": ") + sqlite3_errmsg(connection.handle()));
        }
    }
    sqlite3_finalize(stmt);
}

// One transaction covers schema and content, so schema.sql must not begin or commit one itself:
// SQLite refuses a nested BEGIN. A throw skips COMMIT and leaves the unfinished file for
// buildDataFile to discard.
void fill(const QString &dataDir, const QString &path, const QString &password, data::DataFileKey &key)
{
    auto connection = data::Connection::create(path, password, &key);
    connection->execute(QStringLiteral("BEGIN;"));
    connection->execute(readText(dataDir + QStringLiteral("/schema.sql")));
    const QDir contentDir(dataDir + QStringLiteral("/content"));
    // The file name without its last suffix is the table name: Lessons.tsv fills Lessons, which
    // schema.sql must have created. Sorting keeps the load order independent of the directory
    // listing.
    for (const QFileInfo &file : contentDir.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        insertRows(*connection, file.completeBaseName(), parseTsv(readText(file.filePath())));
    connection->execute(QStringLiteral("COMMIT;"));
}

} // namespace

// The first line that is not empty is the header and fixes the width of the rows. With three
// columns, a line of two cells is padded to three values, and a fourth cell is dropped.
TsvTable parseTsv(const QString &text)
{
    TsvTable table;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool header = true;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (header) {
            table.columns = fields;
            header = false;
            continue;
        }
        QVariantList row;
        for (int i = 0; i < table.columns.size(); ++i) {
            const QString field = i < fields.size() ? fields[i] : QString();
            // The Null marker is compared before unescaping, so a cell meant to hold that text
            // itself is written with a doubled backslash.
            row << (field == QLatin1String("\\N") ? QVariant() : QVariant(unescape(field)));
        }
        table.rows << row;
    }
    return table;
}

namespace {

QString journalOf(const QString &path)
{
    return path + QStringLiteral("-journal");
}

// Keeps every program from writing the old file while it is replaced. Opening it rolls a journal
// left by a killed writer back into it, so no journal of the old file is left for the new one to pick
// up. A file that cannot be opened (a damaged file, another password) has no writers to wait for:
// its journal is removed instead.
std::shared_ptr<data::Connection> lockOldFile(const QString &path)
{
    std::shared_ptr<data::Connection> connection;
    try {
        connection = data::openDataFile(path);
    } catch (const platform::RuntimeError &) {
        QFile::remove(journalOf(path));
        return nullptr;
    }
    try {
        // The lock lasts as long as the transaction on this connection, so the caller has to keep
        // the returned pointer until the new file is in place.
        connection->execute(QStringLiteral("BEGIN EXCLUSIVE;"));
    } catch (const platform::RuntimeError &) {
        throw platform::RuntimeError(platform::err::PathFileAccess,
                                     QStringLiteral("%1 is in use; close the course's programs and try again.").arg(path));
    }
    return connection;
}

bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error)
            *error = QStringLiteral("Cannot move the new data file to %1: %2")
                         .arg(to, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The rename reaches the disk before the tool reports success.
    const int dir = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

bool buildDataFile(const QString &dataDir, const QString &path, const QString &password,
                   const BuildOptions &options, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const auto step = [&options](PlacingStep done) {
        if (options.afterStep)
            options.afterStep(done);
    };
    if (password.isEmpty())
        return fail(QStringLiteral("No data-file password is set."));
    // exists() follows links and is false for one whose target is gone; isSymLink catches that
    // case, so such a link is not replaced without options.replace.
    const bool exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (exists && !options.replace)
        return fail(QStringLiteral("%1 already exists; it holds the learners' progress.").arg(path));
    QString folderError;
    if (!platform::makePrivatePath(QFileInfo(path).absolutePath(), &folderError))
        return fail(folderError);

    // A name in the same folder keeps both files on one file system, which rename needs to swap
    // them in one step.
    const QString building = path + QStringLiteral(".building");
    const auto discard = [&building] {
        QFile::remove(building);
        QFile::remove(journalOf(building));
    };
    discard();   // left by a build that was stopped
    data::DataFileKey key;
    try {
        fill(dataDir, building, password, key);
        // Set under the temporary name, because the rename carries the permissions along to the
        // final one.
        QFile::setPermissions(building, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        step(PlacingStep::Built);

        // Declared in this scope so that the lock outlasts beforePlacing and the rename. Without
        // an old file it is null, and the step below is reported all the same.
        const auto oldFile = exists ? lockOldFile(path) : nullptr;
        step(PlacingStep::OldFileLocked);
        QString prepareError;
        if (options.beforePlacing && !options.beforePlacing(key, &prepareError)) {
            discard();
            return fail(prepareError);
        }
        step(PlacingStep::Prepared);
        // renameOver has already filled error, so this path returns false directly instead of
        // going through fail.
        if (!renameOver(building, path, error)) {
            discard();
            return false;
        }
        step(PlacingStep::Placed);
    } catch (const platform::RuntimeError &e) {
        discard();
        return fail(e.description());
    }
    return true;
}

bool buildDataFile(const QString &dataDir, const QString &path, const QString &password,
                   bool replace, QString *error)
{
    BuildOptions options;
    options.replace = replace;
    return buildDataFile(dataDir, path, password, options, error);
}

bool makeCourseDataFile(const QString &dataDir, bool replace, QString *error,
                        const std::function<void(PlacingStep)> &afterStep)
{
    platform::InstallSettings settings = platform::installSettings();
    switch (settings.fileState) {
    case platform::SettingsFileState::Ok:
        break;
    case platform::SettingsFileState::Missing:
        // Until beforePlacing writes it, the new password exists only in this local object, so a
        // build that fails earlier writes no settings.
        settings.dataPassword = platform::Secret::fromText(platform::generatePassword());
        break;
    case platform::SettingsFileState::Unreadable:
    case platform::SettingsFileState::Damaged:
        if (error)
            *error = settings.fileProblem
                + QStringLiteral(" Nothing was changed; mend or remove the settings file first.");
        return false;
    }
    BuildOptions options;
    options.replace = replace;
    options.afterStep = afterStep;
    // settings can be captured by reference because buildDataFile runs this before it returns. A
    // failed write returns false, which discards the new file.
    options.beforePlacing = [&settings](const data::DataFileKey &key, QString *writeError) {
        settings.dataKeySalt = key.salt;
        settings.dataKey = key.key;
        return platform::writeInstallSettings(settings, writeError);
    };
    return buildDataFile(dataDir, platform::dataFilePath(), settings.dataPassword.toText(), options, error);
}

} // namespace kld::tools
