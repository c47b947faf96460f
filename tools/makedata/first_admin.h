#pragma once
// The course ships without users: the person who installs it names the first administrator.
#include <QString>

namespace kld::tools {

// Adds the administrator with UserID 100 and the hand-over row that names them, as the course's
// set-up does, when the data file has no administrator yet. The password is stored as a hash only.
bool addFirstAdministrator(const QString &fullName, int learnerCode, const QString &password, QString *error);

bool hasAdministrator();

} // namespace kld::tools
