#pragma once
// Learners' passwords. Only a salted hash of the trimmed, case-folded text is stored, so the check stays
// trimmed and case-insensitive while the password itself is never kept, shown or handed out.
#include <QString>

namespace kld::data {

QString hashPassword(const QString &password);
bool verifyPassword(const QString &storedHash, const QString &typed);

// The Users row's password: set from a typed text, or checked against one. False when the user is
// missing, the data file cannot be read, or the text is wrong.
bool setUserPassword(qint64 userId, const QString &password);
bool checkUserPassword(qint64 userId, const QString &typed);
// Whether the user has a password at all (a user without one can never log on).
bool userHasPassword(qint64 userId);

} // namespace kld::data
