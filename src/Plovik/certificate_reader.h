#pragma once
// The certificates' one-value reads of the shared data file: who logged on last, and a number of
// that learner's row. Both open a fresh connection, bind their values, and release the recordset
// before they return. Nothing is written.
//
// A database error is shown through the system message box (platform/system_message.h: "<number>
// <description>"), and the read then comes back with no row, as a read of an empty table does.
#include <QString>

namespace kld::certificate {

// The certificates' GetConn words a failure to open the data file "<number> <description> Procedure:
// GetConn" and shows it through the system message box, which each certificate routes to its own
// message routine.
void installConnectionFailureReport();

template <typename T>
struct FieldRead {
    enum class Status {
        Value,  // the row's value
        Null,   // the row holds Null (only a read that keeps Null returns it)
        NoRow,  // no row, or the read failed: neither Null nor a value
    };
    Status status = Status::NoRow;
    T value{};

    bool isNull() const { return status == Status::Null; }
    bool hasRow() const { return status != Status::NoRow; }
};

// UsysPreferencesLocal's LastUserName of the first row, Null kept as Null.
FieldRead<QString> readLastUserName();

// A number column of the Users row whose FullName is fullName (compared as the name columns
// compare); a Null or empty value reads as 0.
FieldRead<qint64> readUserNumber(const QString &column, const QString &fullName);

} // namespace kld::certificate
