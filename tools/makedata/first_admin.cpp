#include "first_admin.h"

#include "platform/runtime_error.h"
#include "shared/data/data_access.h"
#include "shared/data/first_administrator.h"

namespace kld::tools {

bool addFirstAdministrator(const QString &fullName, int learnerCode, const QString &password, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (fullName.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts).size() < 2)
        return fail(QStringLiteral("Give a first and a last name."));
    if (learnerCode < 1 || learnerCode > 4)
        return fail(QStringLiteral("The learner code is 1, 2, 3 or 4."));
    if (password.trimmed().isEmpty())
        return fail(QStringLiteral("The password is empty."));
    try {
        if (data::addFirstAdministrator(fullName.trimmed(), learnerCode, password) == 0)
            return fail(QStringLiteral("The course has an administrator already."));
        return true;
    } catch (const platform::RuntimeError &e) {
        return fail(e.message());
    }
}

bool hasAdministrator()
{
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT UserID FROM Users WHERE IsAdmin = 1"), rs);
        return rs.RecordCount() > 0;
    } catch (const platform::RuntimeError &) {
        return false;
    }
}

} // namespace kld::tools
