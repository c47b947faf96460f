#pragma once
// Access to the course's one data file, as every program uses it.
//
// GetConn opens a new connection for each call (several programs share the file; each recordset owns
// its connection and closes it with itself). GetRS opens a query on a fresh connection. Values are
// always bound as parameters: no value is ever joined into the text of a query.
#include "connection.h"
#include "recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace kld::platform {
class RuntimeError;
}

namespace kld::data {

// Opens the data file (the course's own by default) with the installation's key: the raw key kept in
// the settings when it belongs to this file; otherwise the key is derived from the password and kept
// there for every later program (course folders installed before the key was kept get it on first
// use). Throws platform::RuntimeError: a missing, unreadable or damaged settings file says so.
std::shared_ptr<Connection> openDataFile(const QString &path = {});

// A new connection to the data file, or none after reporting the failure: by default "Error # n
// description Procedure: GetConn" in the system message box. The kind word is not examined.
std::shared_ptr<Connection> GetConn(const QString &kind = QStringLiteral("Local"));

// A program whose own GetConn words its report otherwise installs it here. Returns the previous
// report so that a test can put it back; an empty one restores the default.
using ConnectionFailureReport = std::function<void(const platform::RuntimeError &failure)>;
ConnectionFailureReport setConnectionFailureReport(ConnectionFailureReport report);

// Puts a new recordset for the query into rs. Throws platform::RuntimeError when there is no
// connection or the database refuses the query; the caller's own handling decides.
void GetRS(const QString &sql, Recordset &rs, const QVariantList &parameters = {});

// A Yes/No value: any non-zero number is True (True is stored as -1).
bool isTrue(const QVariant &value);

// An id typed or read from a label: whole decimal digits only (blanks around allowed), else nothing.
std::optional<qint64> parseId(const QString &text);

} // namespace kld::data
