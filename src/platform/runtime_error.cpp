/*
 * Turns an error number into the exception that callers throw and the text that users see. The
 * constructor takes the caller's description or, when that is empty, looks one up with
 * standardDescription(). message() joins number and description, and its result is stored once as
 * the text for what().
 */
#include "runtime_error.h"

#include <QHash>

namespace kld::platform {

QString standardDescription(int number)
{
    // Built on the first call and shared by all later ones. DataFileUnavailable and QueryFailed
    // have no row, so an error raised with either number and no description carries an empty one.
    static const QHash<int, QString> descriptions = {
        {err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")},
        {err::Overflow, QStringLiteral("Overflow")},
        {err::SubscriptOutOfRange, QStringLiteral("Subscript out of range")},
        {err::TypeMismatch, QStringLiteral("Type mismatch")},
        {err::BadFileName, QStringLiteral("Bad file name or number")},
        {err::FileNotFound, QStringLiteral("File not found")},
        {err::PermissionDenied, QStringLiteral("Permission denied")},
        {err::PathFileAccess, QStringLiteral("Path/File access error")},
        {err::PathNotFound, QStringLiteral("Path not found")},
        {err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set")},
        {err::InvalidUseOfNull, QStringLiteral("Invalid use of Null")},
        {err::ResourceNotFound, QStringLiteral("Resource with identifier not found")},
        {err::ObjectUnloaded, QStringLiteral("Object was unloaded")},
        {err::InvalidArrayIndex, QStringLiteral("Invalid property array index")},
        {err::InvalidPicture, QStringLiteral("Invalid picture")},
        {err::NoCurrentRecord,
         QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                        "Requested operation requires a current record.")},
        {err::UpdateNotSupported,
         QStringLiteral("Current Recordset does not support updating. This may be a limitation of "
                        "the provider, or of the selected locktype.")},
        {err::RowNotFound,
         QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                        "since it was last read.")},
        {err::ItemNotFound,
         QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                        "name or ordinal.")},
        {err::ConnectionUnusable,
         QStringLiteral("The connection cannot be used to perform this operation. It is either "
                        "closed or invalid in this context.")},
        {err::NotValidPassword, QStringLiteral("Not a valid password.")},
        {err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed.")},
    };
    // A number without a row yields a default-constructed, empty QString.
    return descriptions.value(number);
}

// The order of the members matters: message() reads m_number and m_description, so m_what has to
// be declared, and thereby initialised, after both. Keeping the finished text in m_what lets the
// noexcept what() return a pointer that stays valid as long as the exception lives, without
// building a string.
RuntimeError::RuntimeError(int number, QString description)
    : m_number(number),
      m_description(description.isEmpty() ? standardDescription(number) : std::move(description)),
      m_what(message().toStdString())
{
}

QString RuntimeError::message() const
{
    // The number is filled in first and the description last, so a "%1" inside a description is
    // left as it is. Number 53 with its standard description gives "Error # 53 File not found".
    return QStringLiteral("Error # %1 %2").arg(m_number).arg(m_description);
}

} // namespace kld::platform
