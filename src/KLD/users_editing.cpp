// The user administration's editing side: what counts as a change, adding and deleting a user,
// the name check, and leaving with or without saving.
#include "users.h"

#include "learner_code.h"
#include "logon.h"
#include "name_checks.h"
#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "program_messages.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared_state.h"
#include "system_services.h"
#include "texts.h"
#include "user.h"
#include "user_prefs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kld {

using platform::RuntimeError;

namespace {

// The full name a user's row holds now; empty when there is no such row.
QString storedFullName(qint64 userId)
{
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT FullName FROM Users WHERE UserID = ?"), rs, {userId});
        return rs.RecordCount() > 0 ? rs.value(QStringLiteral("FullName")).toString() : QString();
    } catch (const RuntimeError &) {
        return {};
    }
}

const QString kStartup = QStringLiteral("Startup");
const QString kNewRecord = QStringLiteral("NewRecord");
const QString kChangedMark = QStringLiteral("New Record");

long code()
{
    return state().LearnerCode;
}

bool ask(const QString &text)
{
    program_messages::show(text, true);
    return state().MessageAnswer;
}

void tell(const QString &text)
{
    program_messages::show(text, true);
}

} // namespace

// --- Touching a field -------------------------------------------------------------------------

void Users::MarkRecordChanged()
{
    if (IsNotStartup())
        setTag(BtnRestart[2], kChangedMark);
}

void Users::Administrator_Click()
{
    MarkRecordChanged();
}

void Users::cLanguage_Click()
{
    MarkRecordChanged();
    if (cLanguage->currentIndex() >= 0)
        state().LearnerCode = long(cLanguage->currentData().toLongLong());
}

void Users::MaxTenseAllowed_Click()
{
    if (MaxTenseAllowed->currentIndex() >= 0)
        MaxTense->setText(QString::number(MaxTenseAllowed->currentData().toInt()));
    MarkRecordChanged();
}

// --- The buttons --------------------------------------------------------------------------------

void Users::BtnRestart_Click(int index)
{
    const forms::Step step(this, kUserStep);
    if (!step.started())
        return;
    switch (index) {
    case 1:
        if (BtnRestart[1]->isEnabled() && tagOf(this) != kNewRecord)
            DeleteUser();
        break;
    case 2:
        AddUser();
        break;
    case 3:
        Leave();
        break;
    default:
        break;
    }
}

void Users::AddUser()
{
    if (!ask(texts::AddUserQuestion.forCode(code())))
        return;
    MarkRecordChanged();
    Lab[9]->setText(texts::LastUser.forCode(code()));
    QPalette white = cUserName->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    cUserName->setPalette(white);
    cUserName->setEnabled(false);
    if (!forms::letEventsRun(this))
        return;
    setTag(UserName, UserName->text());
    setTag(this, kNewRecord);

    // The blank record of a fresh learner, who starts at the first level.
    UserName->clear();
    UserName->setCursorPosition(0);
    NextTense->setText(QStringLiteral("Present"));
    Score[0]->setText(QStringLiteral("0"));
    Password->clear();
    ConvLastLevelFinished->setText(QStringLiteral("0"));
    state().CurrentLevel = 1;
    NextLevel->setText(QStringLiteral("1"));
    m_shownUserIsAdmin = false;
    Administrator->setEnabled(true);
    selectEntry(Administrator, Administrator->findText(QString::fromLatin1(texts::No)));
    UserID->setText(QStringLiteral("0"));
    // A record being added is no one's to delete.
    setDeleteEnabled(false);

    UserName->setFocus();
    MovePointerTo(this, 6);
}

void Users::DeleteUser()
{
    const QString name = UserName->text();
    const long learnerCode = code();
    const QString question = texts::DeleteQuestion.forCode(learnerCode).arg(name);
    const auto id = data::parseId(UserID->text());
    try {
        // The stored right decides, whatever the list shows: the only administrator stays.
        data::Recordset shown;
        data::GetRS(QStringLiteral("SELECT IsAdmin, (SELECT Count(UserID) FROM Users WHERE IsAdmin = 1) AS Admins "
                                   "FROM Users WHERE UserID = ?"),
                    shown, {id.value_or(-1)});
        const bool admin = shown.RecordCount() > 0 && shown.value(QStringLiteral("IsAdmin")).toInt() == 1;
        if (admin && shown.value(QStringLiteral("Admins")).toInt() < 2) {
            tell(texts::DeleteRefused.forCode(learnerCode).arg(name));
            return;
        }
    } catch (const RuntimeError &e) {
        // A guard that cannot be checked (the file busy or unreadable) refuses.
        tell(texts::DeleteNotChecked.forCode(learnerCode).arg(name, e.description()));
        return;
    }
    if (ask(question)) {
        try {
            data::Recordset row;
            data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), row, {id.value_or(-1)});
            if (row.RecordCount() > 0)
                row.Delete();
        } catch (const RuntimeError &) {
        }
        // Showing the next user is the form's own filling, no change to that user's record.
        setTag(this, kStartup);
        ShowNewestUser();
    }
    PopulateUserName();
    UpdateUserButtons();
}

// --- Leaving and saving ---------------------------------------------------------------------------

void Users::Leave()
{
    if (tagOf(BtnRestart[2]) == kChangedMark && ask(texts::SaveQuestion.forCode(code()))) {
        // A refused save keeps the form, so that the record can be completed or left unsaved.
        if (!SaveUser() || !forms::letEventsRun(this))
            return;
    }
    for (QWidget *form : forms::loadedForms()) {
        if (form->objectName() == QLatin1String("Logon")) {
            if (auto *logon = qobject_cast<Logon *>(form))
                logon->RefreshUserList();
            form->show();
            form->raise();
            form->activateWindow();
        }
    }
    // After a new user the form's timer ends the program two seconds after the save: the form only
    // hides until then.
    if (Timer1->tag() == QLatin1String("NewUserAdded") && Timer1->isRunning())
        hide();
    else
        forms::unloadForm(this);
}

bool Users::SaveUser()
{
    if (IsRecordIncomplete()) {
        tell(texts::RecordIncomplete.forCode(code()));
        return false;
    }
    const auto id = data::parseId(UserID->text());
    const QString storedName = id ? storedFullName(*id) : QString();
    const User::SaveResult result = m_user->UserInfoSet(this);
    if (result == User::SaveResult::Refused || result == User::SaveResult::Failed)
        return false;
    if (!storedName.isEmpty())
        UsysPrefsFollowRename(storedName, storedFullName(*id));
    GetRec();
    UpdateUserButtons();
    cUserName->setEnabled(true);
    PopulateUserName();
    selectShownUser();
    return forms::letEventsRun(this);
}

bool Users::IsRecordIncomplete() const
{
    const QString name = UserName->text().trimmed();
    if (name.isEmpty() || name.toLower() == QLatin1String("nuevo usuario"))
        return true;
    if (!Password->text().trimmed().isEmpty())
        return false;
    const auto id = data::parseId(UserID->text());
    try {
        return !(id && *id > 0 && data::userHasPassword(*id));
    } catch (const RuntimeError &) {
        return true;   // a password that cannot be read is none the save could keep
    }
}

// --- The name check -------------------------------------------------------------------------------

bool Users::UserName_Validate()
{
    if (IsRecordIncomplete() || tagOf(this) == kStartup)
        return false;
    const bool due = tagOf(this) != kNewRecord
        || UserName->text().compare(cUserName->currentText(), Qt::CaseInsensitive) != 0;
    UserName->setText(name_checks::ProperName(UserName->text().trimmed()));
    return due && CheckUserName();
}

bool Users::CheckUserName()
{
    const QString name = name_checks::RemoveDoubleSpaces(UserName->text().trimmed());
    if (name.isEmpty() || !name.contains(QLatin1Char(' '))) {
        SayWords(QString::fromLatin1(res::CantContinue));
        return true;
    }
    const long id = tagOf(this) == kNewRecord ? 0 : long(data::parseId(UserID->text()).value_or(0));
    QString refusal;
    try {
        refusal = FullNameRefusal(name, id);
    } catch (const RuntimeError &) {
    }
    if (!refusal.isEmpty()) {
        tell(refusal);
        return true;
    }
    if (UserName->text() == tagOf(UserName))
        return false;
    UserName->setText(name_checks::CapitalizeFirstWords(name));
    return false;
}

// The name box is checked when the focus leaves it for one of the lists.
void Users::onFocusChanged(QWidget *old, QWidget *now)
{
    const bool toList = now == cUserName || now == Administrator || now == cLanguage || now == MaxTenseAllowed;
    if (m_validating || old != UserName || !toList || !isVisible())
        return;
    QPointer<QComboBox> list = static_cast<QComboBox *>(now);
    QTimer::singleShot(0, this, [this, list] {
        const forms::Step step(this, kUserStep);
        if (m_validating || !step.started())
            return;
        m_validating = true;
        if (list)
            list->hidePopup();
        if (UserName_Validate()) {
            // Back from the message: the name box keeps the focus, in the form that is active again.
            activateWindow();
            UserName->setFocus();
        }
        m_validating = false;
    });
}

} // namespace kld
