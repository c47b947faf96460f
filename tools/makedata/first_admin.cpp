#include "first_admin.h"

#include "platform/runtime_error.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"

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
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users WHERE IsAdmin = 1"), rs);
        if (rs.RecordCount() > 0)
            return fail(QStringLiteral("The course has an administrator already."));
        rs.AddNew();
        rs[QStringLiteral("UserID")] = 100;
        rs[QStringLiteral("FullName")] = fullName.trimmed();
        rs[QStringLiteral("UserName")] = fullName.trimmed();
        rs[QStringLiteral("IsAdmin")] = 1;
        rs[QStringLiteral("LearningLanguage")] = learnerCode;
        rs[QStringLiteral("Password")] = data::hashPassword(password);
        rs.Update();
        // The hand-over row names the new administrator, so the first logon offers that name.
        data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
        rs.AddNew();
        rs[QStringLiteral("UserName")] = fullName.trimmed();
        rs[QStringLiteral("UserID")] = 100;
        rs.Update();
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
