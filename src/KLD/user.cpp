#include "user.h"

#include "name_checks.h"
#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "program_messages.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "shared/data/person_name.h"
#include "shared/forms/controls.h"
#include "shared_state.h"
#include "texts.h"
#include "user_prefs.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace kld {

using platform::RuntimeError;
namespace err = platform::err;

namespace {

const QString kUserById = QStringLiteral("SELECT * FROM Users WHERE UserID = ?");
// Raised for a control that has no caption to set (a text box or a list in place of a label).
constexpr int kNoCaption = 438;

// A text column that must not be Null.
QString textOf(const QVariant &value)
{
    if (value.isNull())
        throw RuntimeError(err::InvalidUseOfNull);
    return value.toString();
}

std::uint8_t byteOf(const QVariant &value)
{
    const long number = wholeNumber(value);
    if (number < 0 || number > 255)
        throw RuntimeError(err::Overflow);
    return std::uint8_t(number);
}

QDateTime dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString text = textOf(value);
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isValid())
        throw RuntimeError(err::TypeMismatch);
    return date;
}

void report(const RuntimeError &e)
{
    program_messages::show(e.message(), false);
}

void refuse(const QString &text)
{
    program_messages::show(text, true);
}

bool ask(const QString &text)
{
    program_messages::show(text, true);
    return state().MessageAnswer;
}

// The right is granted by the explicit yes entry only, never by an unexpected text.
bool grantsAdministrator(const QString &choice)
{
    return choice == QString::fromUtf8(texts::Yes.english) || choice == QString::fromUtf8(texts::Yes.spanish);
}

// The name's short form as the UserName column keeps it: up to and including its last space.
QString shortName(const QString &fullName)
{
    const qsizetype lastSpace = fullName.lastIndexOf(QLatin1Char(' '));
    return lastSpace < 0 ? QString() : fullName.left(lastSpace + 1);
}

// The grammar start level the box asks for; a level can be lowered on this form, never raised above
// the level in force when the save began (the shown user's).
int requestedLevel(QWidget *form, int levelInForce)
{
    const QString box = forms::controlValue(form, QStringLiteral("NextLevel")).trimmed();
    bool numeric = false;
    const double asked = box.toDouble(&numeric);
    if (!numeric) {
        // Reported as the comparison's failure; the level then starts again at 1.
        report(RuntimeError(err::TypeMismatch));
        return 1;
    }
    if (asked > levelInForce) {
        forms::setControlValue(form, QStringLiteral("NextLevel"), QString::number(levelInForce));
        // The administrator is told, rather than left to think the raise was saved.
        program_messages::show(texts::startLevelNotRaised(levelInForce, state().LearnerCode), true);
        return levelInForce;
    }
    return std::max(1, int(asked));
}

// The tense reached, by its name among the tense names (TensesDone keeps its value otherwise).
void noteTenseReached(const QString &tenseName)
{
    auto &s = state();
    s.TensesDoneName = tenseName;
    if (s.StudiedLanguageName != QLatin1String("English"))
        SetTenseArray();
    for (int i = 1; i <= 16; ++i) {
        if (s.TenseNames[i] == tenseName) {
            s.TensesDone = i;
            break;
        }
    }
}

} // namespace

QString FullNameRefusal(const QString &fullName, long userId)
{
    const long code = state().LearnerCode;
    if (const auto problem = data::personNameProblem(fullName); problem != data::PersonNameProblem::None)
        return data::personNameProblemText(problem, code >= 3);
    if (IsFullNameTaken(fullName, userId))
        return texts::NameExists.forCode(code).arg(fullName.toUpper());
    return {};
}

bool IsFullNameTaken(const QString &fullName, long exceptUserId)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT UserID FROM Users WHERE TRIM(FullName) = ? COLLATE %1 AND UserID <> ?")
                    .arg(QString::fromLatin1(data::kNameCollation)),
                rs, {fullName.trimmed(), qlonglong(exceptUserId)});
    return rs.RecordCount() > 0;
}

std::uint8_t User::GetMaxLevelVoc()
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT Max(Levels.Level) as VocMaxLevel FROM Levels;"), rs);
    return rs.RecordCount() > 0 ? byteOf(rs.value(QStringLiteral("VocMaxLevel"))) : 0;
}

long User::GetNewUserID()
{
    m_sql = QStringLiteral("Select Max(UserID) as MaxID From Users;");
    data::Recordset rs;
    data::GetRS(m_sql, rs);
    const QVariant highest = rs.value(QStringLiteral("MaxID"));
    m_rowKey = !highest.isNull() && wholeNumber(highest) > 0 ? wholeNumber(highest) + 1 : 1;
    return m_rowKey;
}

void User::UserInfoClassPopulate(const QString &fullName)
{
    m_lastUser = fullName;
    m_sql = QStringLiteral("SELECT * FROM Users WHERE FullName = ?");
    data::GetRS(m_sql, m_rs, {fullName});
    if (m_rs.RecordCount() > 0) {
        const auto column = [this](const char *name) { return m_rs.value(QString::fromLatin1(name)); };
        m_currUser = textOf(column("FullName"));
        m_userId = wholeNumber(column("UserID"));
        m_score = column("REZScore").isNull() ? 0 : int(wholeNumber(column("REZScore")));
        const QVariant lastLevel = column("REZLastLevelFinished");
        m_lastLevelCJDone = lastLevel.isNull() ? 0 : byteOf(lastLevel);
        m_wordDropLevelFinished = byteOf(column("WordDropLevelFinished"));
        m_maxWordDropLevel = byteOf(column("MaxWordDropLevel"));
        m_wordDropStartLevel = byteOf(column("WordDropStartLevel"));
        const QVariant allowed = column("MaxTenseAllowed");
        m_cjDone = m_lastLevelCJDone > 0 && !allowed.isNull() && m_lastLevelCJDone >= wholeNumber(allowed) * 5;
        const QVariant startLevel = column("REZStartLevel");
        m_startLevel = !startLevel.isNull() && wholeNumber(startLevel) > 0 ? byteOf(startLevel) : 1;
        m_courseCompleted = int(wholeNumber(column("CourseCompleted")));
        m_lastLogonDate = dateOf(column("LastLogonDate"));
        m_password = textOf(column("Password"));
        m_langPref = QString::number(state().LearnerCode);
    }
    m_rs.Close();
}

void User::UserInfoPreferencesGet(QWidget *form, const QString &fullName)
{
    try {
        UserInfoClassPopulate(fullName);
    } catch (const RuntimeError &e) {
        report(e);
    }
    const long code = state().LearnerCode;
    // The stored password is a hash: the form learns only whether there is one.
    const QString password = m_password.isEmpty() ? QString() : QStringLiteral("********");
    const QString admin = m_isAdmin ? texts::Yes.forCode(code) : QString::fromLatin1(texts::No);
    for (const auto &[name, caption] : {std::pair{QStringLiteral("Password"), password},
                                        std::pair{QStringLiteral("Administrator"), admin}}) {
        if (auto *label = qobject_cast<QLabel *>(forms::control(form, name)))
            label->setText(caption);
        else
            report(RuntimeError(kNoCaption, QStringLiteral("Object doesn't support this property or method")));
    }
}

User::SaveResult User::UserInfoSet(QWidget *form)
{
    auto &s = state();
    const long code = s.LearnerCode;
    const auto value = [form](const char *name) { return forms::controlValue(form, QString::fromLatin1(name)); };

    s.CurrentLevel = requestedLevel(form, std::max(1, s.CurrentLevel));
    const QString tense = value("NextTense");
    s.TensesDoneName = tense;
    if (tense.isEmpty()) {
        refuse(texts::TenseMissing);
        if (QWidget *box = forms::control(form, QStringLiteral("NextTense")))
            box->setFocus();
        return SaveResult::Refused;
    }
    m_nextTense = tense;
    s.GrammarScore = value("Score(0)").toInt();

    QString fullName = name_checks::RemoveDoubleSpaces(value("UserName").trimmed());
    // A name of one word (also "Error", which a refused name leaves in the box) gets the name
    // check's own message.
    const QString properName = name_checks::ProperName(fullName);
    if (properName == QLatin1String("Error"))
        return SaveResult::Refused;
    const QString typedPassword = value("Password");

    try {
        const long shownId = long(data::parseId(value("UserID")).value_or(0));
        m_sql = kUserById;
        data::GetRS(m_sql, m_rs, {qlonglong(shownId)});
        const bool isNew = m_rs.RecordCount() == 0;
        const long rowId = isNew ? 0 : wholeNumber(m_rs.value(QStringLiteral("UserID")));
        const bool admin = grantsAdministrator(value("Administrator"));
        noteTenseReached(s.TensesDoneName);

        if (const QString refusal = FullNameRefusal(isNew ? properName : fullName, rowId); !refusal.isEmpty()) {
            m_rs.Close();
            refuse(refusal);
            return SaveResult::Refused;
        }
        if (isNew && typedPassword.trimmed().isEmpty()) {
            m_rs.Close();
            refuse(texts::RecordIncomplete.forCode(code));
            return SaveResult::Refused;
        }
        // The only administrator keeps the right: the course needs one.
        if (!isNew && !admin && m_rs.value(QStringLiteral("IsAdmin")).toInt() == 1 && CountAdmins() < 2) {
            const QString stored = m_rs.value(QStringLiteral("FullName")).toString();
            m_rs.Close();
            refuse(texts::DemoteRefused.forCode(code).arg(stored));
            return SaveResult::Refused;
        }

        QString passwordHash;
        if (!typedPassword.trimmed().isEmpty()) {
            passwordHash = data::hashPassword(typedPassword);
            if (passwordHash.isEmpty())
                throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("The password could not be kept."));
        }

        int level = s.CurrentLevel;
        if (isNew) {
            fullName = properName;
            forms::setControlValue(form, QStringLiteral("UserName"), fullName);
            if (!ask(texts::NewUserQuestion.forCode(code).arg(fullName))) {
                m_rs.Close();
                return SaveResult::Cancelled;
            }
            m_rs.AddNew();
            m_rs[QStringLiteral("UserID")] = qlonglong(GetNewUserID());
        } else {
            m_rowKey = rowId;
            const QVariant stored = m_rs.value(QStringLiteral("REZStartLevel"));
            const int storedLevel = stored.isNull() ? 1 : std::max(1L, wholeNumber(stored));
            level = std::min(level, storedLevel);
        }

        // Only what the administrator administers; a new row takes the rest from the table's
        // defaults, those of a fresh learner.
        if (!passwordHash.isEmpty())
            m_rs[QStringLiteral("Password")] = passwordHash;
        m_rs[QStringLiteral("IsAdmin")] = admin ? 1 : 0;
        if (code >= 1 && code <= 4)
            m_rs[QStringLiteral("LearningLanguage")] = qlonglong(code);
        if (const long maxTense = value("MaxTense").toLong(); maxTense >= 1 && maxTense <= 16)
            m_rs[QStringLiteral("MaxTenseAllowed")] = qlonglong(maxTense);
        // An unchanged name leaves both name columns as they are stored.
        if (isNew || fullName != m_rs.value(QStringLiteral("FullName")).toString()) {
            m_rs[QStringLiteral("UserName")] = shortName(fullName);
            m_rs[QStringLiteral("FullName")] = fullName;
        }
        m_rs[QStringLiteral("REZStartLevel")] = std::clamp(level, 1, 255);
        m_rs.Update();
        m_rs.Close();

        forms::setControlValue(form, QStringLiteral("UserID"), QString::number(m_rowKey));
        // The hand-over row keeps naming whoever logged on: the drill and the other programs teach
        // that user. Only a new user is handed over, for the restart that follows.
        if (!isNew)
            return SaveResult::Saved;
        UsysPrefsSet(QStringLiteral("UserName"), fullName, QStringLiteral("UserID"), qlonglong(m_rowKey),
                     QStringLiteral("GrammarFinished"), 0);
        if (auto *timer = form->findChild<platform::FormTimer *>(QStringLiteral("Timer1"))) {
            timer->setTag(QStringLiteral("NewUserAdded"));
            timer->setInterval(2000);
        }
        return SaveResult::Added;
    } catch (const RuntimeError &e) {
        m_rs.Close();
        refuse(e.message() + QStringLiteral("\r\n\r\n") + texts::NothingSaved.forCode(code));
        return SaveResult::Failed;
    }
}

} // namespace kld
