#pragma once
// The course ships without users: the person who installs it names the first administrator.
#include <QString>

namespace kld::tools {

struct FirstAdministrator {
    QString fullName;     // first and last name, as typed (trimmed before it is stored)
    int learnerCode = 1;  // 1..4
    QString password;     // stored as a hash only
};

// Adds the first administrator (UserID 100, or the next free one above) and names them as the last
// user in the hand-over row, as the course's set-up does (data::addFirstAdministrator), when the
// data file has no administrator yet. Refuses a name that the course's name
// check (shared/data/person_name.h) refuses, a single word, a learner code outside 1..4 and an empty
// password; the error says why.
bool addFirstAdministrator(const FirstAdministrator &admin, QString *error);

enum class AdministratorState {
    Present,
    Absent,
    Unknown,   // the data file (or the settings) cannot be read; the error says why
};
AdministratorState administratorState(QString *error = nullptr);

} // namespace kld::tools
