#include "data_file_builder.h"

#include "platform/runtime_error.h"
#include "shared/data/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace kld::tools {

namespace {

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

void fill(const QString &dataDir, const QString &path, const QString &password)
{
    auto connection = data::Connection::create(path, password);
    connection->execute(QStringLiteral("BEGIN;"));
    connection->execute(readText(dataDir + QStringLiteral("/schema.sql")));
    const QDir contentDir(dataDir + QStringLiteral("/content"));
    for (const QFileInfo &file : contentDir.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        insertRows(*connection, file.completeBaseName(), parseTsv(readText(file.filePath())));
    connection->execute(QStringLiteral("COMMIT;"));
}

} // namespace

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
            row << (field == QLatin1String("\\N") ? QVariant() : QVariant(unescape(field)));
        }
        table.rows << row;
    }
    return table;
}

bool buildDataFile(const QString &dataDir, const QString &path, const QString &password,
                   bool replace, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (password.isEmpty())
        return fail(QStringLiteral("No data-file password is set."));
    if (QFileInfo::exists(path) && !replace)
        return fail(QStringLiteral("%1 already exists; it holds the learners' progress.").arg(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    try {
        fill(dataDir, building, password);
    } catch (const platform::RuntimeError &e) {
        QFile::remove(building);
        return fail(e.description());
    }
    QFile::remove(path);
    if (!QFile::rename(building, path)) {
        QFile::remove(building);
        return fail(QStringLiteral("Cannot move the new data file to %1").arg(path));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace kld::tools
