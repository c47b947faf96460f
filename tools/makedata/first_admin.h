#pragma once
// The course ships without users: the person who installs it names the first administrator.
#include <QString>

namespace kld::tools {

// Adds the first administrator and names them as the last user in the hand-over row, as the
// course's set-up does (data::addFirstAdministrator), when the data file has no administrator yet.
bool addFirstAdministrator(const QString &fullName, int learnerCode, const QString &password, QString *error);

bool hasAdministrator();

} // namespace kld::tools
