/*
 * Checks the details of a first administrator, passes them to the data layer, and can tell whether
 * the data file has an administrator. Checks run from name to code to password, and the first
 * problem found is the one reported. Errors thrown by the data layer are turned into return values
 * and a message.
 */
#include "first_admin.h"

#include "platform/runtime_error.h"
#include "shared/data/data_access.h"
#include "shared/data/first_administrator.h"
#include "shared/data/person_name.h"

namespace kld::tools {

namespace {

QString nameProblem(const QString &fullName)
{
    const auto problem = data::personNameProblem(fullName);
    if (problem != data::PersonNameProblem::None)
        return data::personNameProblemText(problem, false);
    // Skipping empty parts keeps a double space from counting as a name: "Ann " with trailing
    // blanks is still one part and is refused.
    if (fullName.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() < 2)
        return QStringLiteral("Give a first and a last name.");
    return {};
}

} // namespace

bool addFirstAdministrator(const FirstAdministrator &admin, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QString fullName = admin.fullName.trimmed();
    if (const QString problem = nameProblem(fullName); !problem.isEmpty())
        return fail(problem);
    if (admin.learnerCode < 1 || admin.learnerCode > 4)
        return fail(QStringLiteral("The learner code is 1, 2, 3 or 4."));
    // Trimming serves this check alone; the password is passed on with its outer spaces.
    if (admin.password.trimmed().isEmpty())
        return fail(QStringLiteral("The password is empty."));
    try {
        if (data::addFirstAdministrator(fullName, admin.learnerCode, admin.password) == 0)
            return fail(QStringLiteral("The course has an administrator already."));
        return true;
    } catch (const platform::RuntimeError &e) {
        return fail(e.message());
    }
}

// A failed read gives Unknown rather than Absent, so callers cannot mistake an unreadable file for
// one without an administrator.
AdministratorState administratorState(QString *error)
{
    try {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT UserID FROM Users WHERE IsAdmin = 1"), data::openDataFile());
        return rs.RecordCount() > 0 ? AdministratorState::Present : AdministratorState::Absent;
    } catch (const platform::RuntimeError &e) {
        if (error)
            *error = e.message();
        return AdministratorState::Unknown;
    }
}

} // namespace kld::tools
