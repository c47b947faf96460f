#pragma once
// The course's first administrator: the one row of Users that an installation starts with.
#include <QString>

namespace kld::data {

// The key the first administrator takes when it is free; otherwise the next free one above it.
inline constexpr qint64 kFirstAdministratorId = 100;

// Adds the first administrator and names them in the hand-over row (UsysPreferencesLocal: its one
// row is updated, or added when the table is empty; never a second row). "No administrator yet" is
// checked in the same transaction as the insert, so two set-ups at once cannot both add one.
// The password is stored as a salted hash only (passwords.h).
//
// Returns the new administrator's UserID, or 0 when the course has an administrator already (then
// nothing is written). The caller checks the name and the password first. Throws
// platform::RuntimeError when the data file cannot be opened or written; nothing is then written.
qint64 addFirstAdministrator(const QString &fullName, long learnerCode, const QString &password);

} // namespace kld::data
