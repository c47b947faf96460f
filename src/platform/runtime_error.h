#pragma once
// The run-time error the programs raise and show: a number and its description, as the messages
// print them ("Error # " number, blank, description).
#include <QString>

#include <exception>
#include <string>

namespace kld::platform {

// Numbers the programs raise or test for.
namespace err {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int ResourceNotFound = 326;
inline constexpr int ObjectUnloaded = 364;
inline constexpr int InvalidArrayIndex = 381;
inline constexpr int InvalidPicture = 481;
inline constexpr int NoCurrentRecord = 3021;
// A recordset whose query cannot be edited was asked to change a row.
inline constexpr int UpdateNotSupported = 3251;
inline constexpr int ItemNotFound = 3265;
inline constexpr int ObjectClosed = 3704;
// The data file could not be opened: missing, unreadable or damaged.
inline constexpr int DataFileUnavailable = -2147467259;
// The data file refused the installation password (or is no data file of the course).
inline constexpr int NotValidPassword = -2147217843;
// A recordset was opened without a usable connection.
inline constexpr int ConnectionUnusable = 3709;
// The row being updated or deleted is no longer in the table (another program deleted it).
inline constexpr int RowNotFound = -2147217864;
// The database refused a query.
inline constexpr int QueryFailed = -2147217900;
} // namespace err

// The standard description of a number; an empty text for a number it does not know.
QString standardDescription(int number);

class RuntimeError : public std::exception {
public:
    explicit RuntimeError(int number, QString description = {});

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    // "Error # <number> <description>", the form most messages show.
    QString message() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

} // namespace kld::platform
