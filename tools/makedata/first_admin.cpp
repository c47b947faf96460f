#include "first_admin.h"

#include "platform/runtime_error.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "shared/data/person_name.h"

namespace kld::tools {

namespace {

constexpr qint64 kFirstAdministratorId = 100;

QString nameProblem(const QString &fullName)
{
    const auto problem = data::personNameProblem(fullName);
    if (problem != data::PersonNameProblem::None)
        return data::personNameProblemText(problem, false);
    if (fullName.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() < 2)
        return QStringLiteral("Give a first and a last name.");
    return {};
}

// The hand-over row names the new administrator, so the first logon offers that name.
void handOverTo(const std::shared_ptr<data::Connection> &connection, const QString &fullName, qint64 userId)
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), connection);
    if (rs.RecordCount() == 0)
        rs.AddNew();
    rs[QStringLiteral("UserName")] = fullName;
    rs[QStringLiteral("UserID")] = userId;
    rs.Update();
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
    if (admin.password.trimmed().isEmpty())
        return fail(QStringLiteral("The password is empty."));
    const QString hash = data::hashPassword(admin.password);
    if (hash.isEmpty())
        return fail(QStringLiteral("The password could not be stored."));
    try {
        // One transaction: two runs at once add one administrator, and a failure adds nothing.
        const auto connection = data::openDataFile();
        connection->execute(QStringLiteral("BEGIN IMMEDIATE;"));
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Users WHERE IsAdmin = 1"), connection);
        if (rs.RecordCount() > 0) {
            connection->execute(QStringLiteral("ROLLBACK;"));
            return fail(QStringLiteral("The course has an administrator already."));
        }
        rs.AddNew();
        rs[QStringLiteral("UserID")] = kFirstAdministratorId;
        rs[QStringLiteral("FullName")] = fullName;
        rs[QStringLiteral("UserName")] = fullName;
        rs[QStringLiteral("IsAdmin")] = 1;
        rs[QStringLiteral("LearningLanguage")] = admin.learnerCode;
        rs[QStringLiteral("Password")] = hash;
        rs.Update();
        handOverTo(connection, fullName, kFirstAdministratorId);
        connection->execute(QStringLiteral("COMMIT;"));
        return true;
    } catch (const platform::RuntimeError &e) {
        return fail(e.message());
    }
}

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
