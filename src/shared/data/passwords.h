#pragma once
// Learners' passwords. Only a salted hash of the trimmed, case-folded text is stored, so the check stays
// trimmed and case-insensitive while the password itself is never kept, shown or handed out.
#include <QString>

namespace kld::data {

QString hashPassword(const QString &password);
bool verifyPassword(const QString &storedHash, const QString &typed);

// The Users row's password set from a typed text: false when the user is missing or the data file
// cannot be read.
bool setUserPassword(qint64 userId, const QString &password);
// The typed text checked against the stored password: false when the user is missing or the text
// is wrong. A data file that cannot be read throws its error (platform::RuntimeError), so that it
// never reads as a wrong password.
bool checkUserPassword(qint64 userId, const QString &typed);
// Whether the user has a password at all (a user without one can never log on); throws as above.
bool userHasPassword(qint64 userId);

} // namespace kld::data
