#include "startup.h"
#include "texts.h"

#include "mbox.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/widgets/screen.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"
#include "user_prefs.h"

#include <QCoreApplication>

namespace kld {

using platform::RuntimeError;

namespace {

LogonLoader &logonLoader()
{
    static LogonLoader loader;
    return loader;
}

// A running main program shows "KLD" on its windows, and "KLD_Logon" on its logon form while it
// waits for a password.
const QString kMainCaption = QStringLiteral("KLD");
const QStringList kMainProgramCaptions = {kMainCaption, QStringLiteral("KLD_Logon")};

QString searchFailure(const QString &caption)
{
    return QStringLiteral("Error finding ") + caption;
}

// Shown before any window of this program: another program's window, such as the first copy's
// logon that shows itself a moment later, must not hide the box.
void showAboveOtherWindows(const QString &text)
{
    state().MessageText = text;
    const platform::WindowsAboveOthers above;
    ShowMBox(Modality::Modal);
}

// Main's handling: errors 364 and 430 pass silently, any other shows its text without waiting; in
// every case start-up goes on with the next step.
void reportStartupError(const RuntimeError &e)
{
    if (e.number() == platform::err::ObjectUnloaded || e.number() == 430)
        return;
    state().MessageText = QStringLiteral("Main Error # %1 On Main\r\n\r\n%2").arg(e.number()).arg(e.description());
    ShowMBox(Modality::Modeless);
}

template <typename Step>
void runStep(Step step)
{
    try {
        step();
    } catch (const RuntimeError &e) {
        reportStartupError(e);
    }
}

} // namespace

void setLogonLoader(LogonLoader loader)
{
    logonLoader() = std::move(loader);
}

void StopStartup()
{
}

void Main()
{
    auto &s = state();
    if (!platform::courseFolderExists()) {
        StopStartup();
        return;
    }
    runStep([&] { s.StartupUserName = StartupInfoGet(); });
    if (forms::programEnded())
        return;

    // The test for another copy and the publishing of this copy's caption are one step: of two
    // copies started at the same moment exactly one goes on. A search that cannot be made refuses
    // too, so that a second copy never starts unnoticed.
    const platform::InstanceClaim start(kMainProgramCaptions, kMainCaption);
    if (start.outcome() != platform::InstanceClaim::Outcome::Claimed) {
        showAboveOtherWindows(start.outcome() == platform::InstanceClaim::Outcome::AnotherRuns
                                  ? texts::Refusal
                                  : searchFailure(kMainCaption));
        forms::endProgram();
        return;
    }
    runStep([] {
        if (logonLoader())
            logonLoader()();
    });
    s.SharedRecordset.Close();
}

QString StartupInfoGet()
{
    auto &s = state();
    s.SqlText = QStringLiteral("SELECT * FROM Users WHERE IsAdmin = 1;");
    data::GetRS(s.SqlText, s.SharedRecordset);
    if (s.SharedRecordset.RecordCount() == 0) {
        s.SharedRecordset.Close();
        forms::endProgram();
        return {};
    }
    s.AdminName = s.SharedRecordset.value(QStringLiteral("FullName")).toString();
    s.AdminUserID = wholeNumber(s.SharedRecordset.value(QStringLiteral("UserID")));
    s.SharedRecordset.Close();

    s.SqlText = QStringLiteral("Select * From UsysPreferencesLocal;");
    data::GetRS(s.SqlText, s.SharedRecordset);
    if (s.SharedRecordset.RecordCount() > 0) {
        s.CurrentUserName = NzStr(s.SharedRecordset.value(QStringLiteral("LastUserName")),
                                  QStringLiteral("Admin Admin"));
        s.CurrentUserID = wholeNumber(s.SharedRecordset.value(QStringLiteral("UserID")));
    }
    s.SharedRecordset.Close();

    if (s.CurrentUserID > 0) {
        s.SqlText = QStringLiteral("Select FullName, LearningLanguage FROM Users WHERE UserID = ?;");
        data::GetRS(s.SqlText, s.SharedRecordset, {qlonglong(s.CurrentUserID)});
        if (s.SharedRecordset.RecordCount() == 0) {
            s.CurrentUserName = s.AdminName;
            s.CurrentUserID = s.AdminUserID;
        } else {
            s.CurrentUserName = s.SharedRecordset.value(QStringLiteral("FullName")).toString();
            s.LearnerCode = wholeNumber(s.SharedRecordset.value(QStringLiteral("LearningLanguage")));
        }
        s.SharedRecordset.Close();
    }
    QCoreApplication::processEvents();
    return s.CurrentUserName;
}

bool IsWindowOpen(const QString &caption)
{
    return platform::captionFoundOrReported(caption, [](const QString &message) {
        state().MessageText = message;
        ShowMBox(Modality::Modal);
    });
}

bool IsFormLoaded(const QString &formName)
{
    return forms::isFormLoaded(formName);
}

} // namespace kld
