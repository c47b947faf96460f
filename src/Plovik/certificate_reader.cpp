/*
 * Reads single fields from the data file and reports database errors through the system message
 * box. Each read starts as NoRow and changes its status only after the value has been fetched, so
 * an empty result and a caught error look the same to the caller.
 */
#include "certificate_reader.h"

#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"

namespace kld::certificate {

namespace {

void reportReadError(const platform::RuntimeError &e)
{
    platform::showSystemMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()));
}

} // namespace

void installConnectionFailureReport()
{
    data::setConnectionFailureReport([](const platform::RuntimeError &e) {
        platform::showSystemMessage(
            QStringLiteral("%1 %2 Procedure: GetConn").arg(e.number()).arg(e.description()));
    });
}

FieldRead<QString> readLastUserName()
{
    FieldRead<QString> read;
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT LastUserName FROM UsysPreferencesLocal"), rs);
        if (rs.RecordCount() == 0)
            return read;
        const QVariant value = rs.value(QStringLiteral("LastUserName"));
        // Null is recorded in the status because toString() turns it into an empty string, just
        // like a stored empty name.
        read.status = value.isNull() ? FieldRead<QString>::Status::Null : FieldRead<QString>::Status::Value;
        read.value = value.toString();
    } catch (const platform::RuntimeError &e) {
        reportReadError(e);
    }
    return read;
}

FieldRead<qint64> readUserNumber(const QString &column, const QString &fullName)
{
    FieldRead<qint64> read;
    try {
        data::Recordset rs;
        // A column name cannot be a bound parameter, so it is quoted into the SQL text; the
        // learner's name is bound to the question mark.
        data::GetRS(QStringLiteral("SELECT %1 FROM Users WHERE FullName = ?").arg(data::quoteIdentifier(column)),
                    rs, {fullName});
        if (rs.RecordCount() == 0)
            return read;
        const QVariant value = rs.value(column);
        read.status = FieldRead<qint64>::Status::Value;
        // Text that is not a whole number also gives 0, since toLongLong() returns 0 when
        // conversion fails.
        read.value = value.isNull() || value.toString().isEmpty() ? 0 : value.toLongLong();
    } catch (const platform::RuntimeError &e) {
        reportReadError(e);
    }
    return read;
}

} // namespace kld::certificate
