/*
 * Runs a query through SQLite, copies its whole result into memory and turns later edits into
 * INSERT, UPDATE and DELETE statements that find the row by its row id. Open prepares and binds a
 * Statement, and Impl::load fills columns, rows and rowIds, where rows[i] and rowIds[i] belong
 * together. Assigned values wait in pending, which value() reads before the stored row, until
 * Update hands them to writePending; the Move methods and AddNew call Update first when an edit is
 * under way. If that write throws, the edit and the position stay as they were.
 */
#include "recordset.h"

#include "connection.h"
#include "query_shape.h"
#include "platform/runtime_error.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <sqlite3.h>

#include <optional>
#include <vector>

namespace kld::data {

using platform::RuntimeError;
namespace err = platform::err;

namespace {

// Added after the caller's columns so that an edited row can be found again; hidden from callers.
const QString kRowIdAlias = QStringLiteral("kld_rowid_");

// In SELECT FullName AS N, name is "N" and origin is "FullName". Callers look fields up by name,
// while readRow and writePending must build their SQL from origin, because the alias is no column
// of the table.
struct Column {
    QString name;    // as the query names it (an alias, or the column)
    QString origin;  // the table column behind it, empty for an expression
};

using Row = std::vector<QVariant>;

// Owns one prepared statement and finalizes it when it goes out of scope, also when an exception
// passes. A refused text does not throw here: callers test ok() first, which lets Open fall back
// to a second query.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        m_rc = sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // For empty text or a mere comment SQLite returns SQLITE_OK with a null statement, so the
    // return code alone is not enough.
    bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// The message belongs to the connection's latest failed call, so call this before anything else
// uses the connection.
[[noreturn]] void throwQueryError(sqlite3 *db)
{
    throw RuntimeError(err::QueryFailed, QString::fromUtf8(sqlite3_errmsg(db)));
}

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, value.toBool() ? -1 : 0);   // Yes/No: True is -1
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy at once; bytes, like the temporary texts
        // bound below, is gone before the statement is stepped.
        sqlite3_bind_blob(stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        sqlite3_bind_text(stmt, index, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        break;
    case QMetaType::QDateTime: {
        const QString text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        sqlite3_bind_text(stmt, index, text.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    }
}

void bindAll(sqlite3_stmt *stmt, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bindValue(stmt, i + 1, values[i]);
}

// The type is that of the stored value, not the column's declared one, so one column may give
// different QVariant types in different rows. A Yes/No value written as true comes back as the
// number -1.
QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
            sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant();
    }
}

} // namespace

struct Recordset::Impl {
    std::shared_ptr<Connection> connection;
    std::vector<Column> columns;
    std::vector<Row> rows;
    std::vector<qint64> rowIds;
    QString table;            // set when the rows can be edited
    QString readOnlyReason;   // why they cannot, otherwise
    int position = 0;         // rows.size() is end of file, -1 beginning of file
    bool currentDeleted = false;
    // Changing comes with at least one entry in pending, since setValue sets both; Adding may have
    // none.
    enum class Edit { None, Changing, Adding } edit = Edit::None;
    QHash<int, QVariant> pending;

    sqlite3 *db() const { return connection->handle(); }
    bool editable() const { return !table.isEmpty(); }
    bool onRow() const { return position >= 0 && position < int(rows.size()) && !currentDeleted; }

    // The first match wins when two columns share a name. It throws rather than return -1, so
    // callers can use the result as an index unchecked.
    int columnIndex(const QString &name) const
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        throw RuntimeError(err::ItemNotFound);
    }

    void requireOpen() const
    {
        if (!connection)
            throw RuntimeError(err::ObjectClosed);
    }

    void requireEditable() const
    {
        if (!editable())
            throw RuntimeError(err::UpdateNotSupported,
                               QStringLiteral("Current Recordset does not support updating: %1.")
                                   .arg(readOnlyReason));
    }

    void load(sqlite3_stmt *stmt, bool hasRowId);
    Row readRow(qint64 rowId);
    void writePending();
};

// With a row id column, count leaves out that last one: SELECT Name, Age is run with three columns
// and count is 2. The rows are editable only if each visible column and the row id come from the
// same table; Name, Age + 1 fails this, because SQLite names no table for an expression.
void Recordset::Impl::load(sqlite3_stmt *stmt, bool hasRowId)
{
    const int count = sqlite3_column_count(stmt) - (hasRowId ? 1 : 0);
    QString commonTable;
    bool allFromOneTable = hasRowId;
    for (int i = 0; i < count; ++i) {
        const char *origin = sqlite3_column_origin_name(stmt, i);
        const char *tableName = sqlite3_column_table_name(stmt, i);
        columns.push_back({QString::fromUtf8(sqlite3_column_name(stmt, i)),
                           origin ? QString::fromUtf8(origin) : QString()});
        const QString thisTable = tableName ? QString::fromUtf8(tableName) : QString();
        if (thisTable.isEmpty() || (!commonTable.isEmpty() && thisTable != commonTable))
            allFromOneTable = false;
        commonTable = thisTable;
    }
    const char *rowIdTable = hasRowId ? sqlite3_column_table_name(stmt, count) : nullptr;
    if (allFromOneTable && rowIdTable && QString::fromUtf8(rowIdTable) == commonTable)
        table = commonTable;
    else if (hasRowId)
        readOnlyReason = QStringLiteral("its columns are not all stored columns of one table");

    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row.push_back(columnValue(stmt, i));
        rows.push_back(std::move(row));
        rowIds.push_back(hasRowId ? sqlite3_column_int64(stmt, count) : 0);
    }
    // An error halfway through throws, and Open then drops this Impl, so a partly read result is
    // never shown.
    if (rc != SQLITE_DONE)
        throwQueryError(db());
}

// Reads one row back after a write, so that memory holds what the database stored, defaults and
// converted values included. It needs an editable recordset, where each column has an origin; the
// SELECT lists them in the order of columns, so the indexes agree.
Row Recordset::Impl::readRow(qint64 rowId)
{
    QStringList names;
    for (const Column &column : columns)
        names << quoteIdentifier(column.origin);
    Statement stmt(db(), QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?")
                             .arg(names.join(QStringLiteral(", ")), quoteIdentifier(table)));
    if (!stmt.ok())
        throwQueryError(db());
    sqlite3_bind_int64(stmt.get(), 1, rowId);
    Row row;
    if (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        for (size_t i = 0; i < columns.size(); ++i)
            row.push_back(columnValue(stmt.get(), int(i)));
    } else {
        row.resize(columns.size());
    }
    return row;
}

// Builds the SQL from pending and runs it. Changing only Score from 5 to 6 gives SET Score = ?
// WHERE _rowid_ = ? AND Score IS ?, bound as 6, the row id, 5. The loops over pending must visit
// it in one order, which holds as long as it is not altered between them.
void Recordset::Impl::writePending()
{
    QStringList names;
    QVariantList values;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        names << quoteIdentifier(columns[it.key()].origin);
        values << it.value();
    }
    QString sql;
    if (edit == Edit::Adding) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        // Written only while each changed column still holds what this recordset read: a change
        // another program made meanwhile (a score counted up) is reported, never overwritten unseen.
        QStringList unchanged;
        // IS rather than =, because = with Null is never true, and a column that was read as Null
        // could then not be changed.
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            unchanged << quoteIdentifier(columns[it.key()].origin) + QStringLiteral(" IS ?");
        for (QString &name : names)
            name += QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ? AND %3")
                  .arg(quoteIdentifier(table), names.join(QStringLiteral(", ")),
                       unchanged.join(QStringLiteral(" AND ")));
        values << rowIds[position];
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            values << rows[position][it.key()];
    }
    Statement stmt(db(), sql);
    if (!stmt.ok())
        throwQueryError(db());
    bindAll(stmt.get(), values);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        throwQueryError(db());
    // An UPDATE that matches no row is still a success to SQLite, so the count has to tell. A row
    // given the value it already had counts as 1.
    if (edit == Edit::Changing && sqlite3_changes(db()) == 0)
        throw RuntimeError(err::RowNotFound);   // another program changed or deleted the row meanwhile

    if (edit == Edit::Adding) {
        const qint64 rowId = sqlite3_last_insert_rowid(db());
        rows.push_back(readRow(rowId));
        rowIds.push_back(rowId);
        position = int(rows.size()) - 1;
    } else {
        rows[position] = readRow(rowIds[position]);
    }
}

QVariant FieldRef::value() const
{
    return m_recordset.value(m_name);
}

FieldRef &FieldRef::operator=(const QVariant &value)
{
    m_recordset.setValue(m_name, value);
    return *this;
}

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;
// A moved-from Recordset has no Impl, and its other methods would dereference null until Open,
// Close or an assignment gives it one.
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

void Recordset::Open(const QString &sql, std::shared_ptr<Connection> connection,
                     const QVariantList &parameters)
{
    // Closing comes first and d is replaced only at the end, so a failure in between leaves the
    // recordset closed, not on the old query.
    Close();
    if (!connection)
        throw RuntimeError(err::ConnectionUnusable);
    auto impl = std::make_unique<Impl>();
    impl->connection = std::move(connection);

    // An editable query gets the row id as a hidden last column; a table without one (a view)
    // leaves the query as written, and read-only.
    const QueryShape shape = queryShape(sql);
    impl->readOnlyReason = shape.readOnlyReason;
    bool hasRowId = false;
    std::unique_ptr<Statement> stmt;
    if (shape.editable) {
        stmt = std::make_unique<Statement>(impl->db(), withRowIdColumn(sql, shape, kRowIdAlias));
        hasRowId = stmt->ok();
        if (!hasRowId)
            impl->readOnlyReason = QStringLiteral("its table has no row ids");
    }
    if (!hasRowId)
        stmt = std::make_unique<Statement>(impl->db(), sql);
    if (!stmt->ok())
        throwQueryError(impl->db());
    bindAll(stmt->get(), parameters);
    impl->load(stmt->get(), hasRowId);
    d = std::move(impl);
}

// Unsaved assignments are dropped, not written, and this recordset's share of the connection is
// released.
void Recordset::Close()
{
    d = std::make_unique<Impl>();
}

bool Recordset::isOpen() const
{
    return bool(d->connection);
}

int Recordset::RecordCount() const
{
    d->requireOpen();
    return int(d->rows.size());
}

bool Recordset::Eof() const
{
    d->requireOpen();
    return d->position >= int(d->rows.size());
}

bool Recordset::Bof() const
{
    d->requireOpen();
    return d->position < 0 || d->rows.empty();
}

void Recordset::MoveFirst()
{
    d->requireOpen();
    if (d->edit != Impl::Edit::None)
        Update();
    d->position = 0;
    d->currentDeleted = false;
}

void Recordset::MoveLast()
{
    d->requireOpen();
    if (d->edit != Impl::Edit::None)
        Update();
    d->position = d->rows.empty() ? 0 : int(d->rows.size()) - 1;
    d->currentDeleted = false;
}

void Recordset::MoveNext()
{
    d->requireOpen();
    // Deleting the last row leaves position at the row count, so Eof is already true; the flag
    // still allows this one move, which then stays at the end.
    if (Eof() && !d->currentDeleted)
        throw RuntimeError(err::NoCurrentRecord);
    if (d->edit != Impl::Edit::None)
        Update();
    if (!d->currentDeleted)   // after a delete the next row has already moved into place
        ++d->position;
    d->currentDeleted = false;
}

void Recordset::MovePrevious()
{
    d->requireOpen();
    if (d->position < 0)
        throw RuntimeError(err::NoCurrentRecord);
    if (d->edit != Impl::Edit::None)
        Update();
    --d->position;
    d->currentDeleted = false;
}

QStringList Recordset::fieldNames() const
{
    QStringList names;
    for (const Column &column : d->columns)
        names << column.name;
    return names;
}

QVariant Recordset::value(const QString &field) const
{
    d->requireOpen();
    const int index = d->columnIndex(field);
    // Assigned values win over stored ones, and a new row's other fields read as Null, even if the
    // database will fill in a default on Update.
    if (d->pending.contains(index))
        return d->pending.value(index);
    if (d->edit == Impl::Edit::Adding)
        return QVariant();
    if (!d->onRow())
        throw RuntimeError(err::NoCurrentRecord);
    return d->rows[d->position][index];
}

void Recordset::setValue(const QString &field, const QVariant &value)
{
    d->requireOpen();
    const int index = d->columnIndex(field);
    d->requireEditable();
    // Only the first assignment needs a current row; later ones, and those after AddNew, just add
    // to pending, where a second value for a field replaces the first.
    if (d->edit == Impl::Edit::None) {
        if (!d->onRow())
            throw RuntimeError(err::NoCurrentRecord);
        d->edit = Impl::Edit::Changing;
    }
    d->pending.insert(index, value);
}

void Recordset::AddNew()
{
    d->requireOpen();
    d->requireEditable();
    if (d->edit != Impl::Edit::None)
        Update();
    d->edit = Impl::Edit::Adding;
    d->pending.clear();
}

void Recordset::Update()
{
    d->requireOpen();
    if (d->edit == Impl::Edit::None)
        return;
    d->writePending();
    CancelUpdate();
}

void Recordset::CancelUpdate()
{
    d->edit = Impl::Edit::None;
    d->pending.clear();
}

void Recordset::Delete()
{
    d->requireOpen();
    d->requireEditable();
    // A row being added exists only in pending, so deleting it touches neither the database nor
    // the row that was current before AddNew.
    if (d->edit == Impl::Edit::Adding) {
        CancelUpdate();
        return;
    }
    if (!d->onRow())
        throw RuntimeError(err::NoCurrentRecord);
    CancelUpdate();
    Statement stmt(d->db(), QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoteIdentifier(d->table)));
    if (!stmt.ok())
        throwQueryError(d->db());
    sqlite3_bind_int64(stmt.get(), 1, d->rowIds[d->position]);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        throwQueryError(d->db());
    if (sqlite3_changes(d->db()) == 0)
        throw RuntimeError(err::RowNotFound,
                           QStringLiteral("The row to delete cannot be located: another program may "
                                          "have deleted it."));
    // Memory follows only once the database has confirmed the delete. Both lists lose the same
    // index: with B deleted from A, B, C, position 1 now holds C, which becomes current at the
    // next MoveNext.
    d->rows.erase(d->rows.begin() + d->position);
    d->rowIds.erase(d->rowIds.begin() + d->position);
    d->currentDeleted = true;
}

} // namespace kld::data
