/*
 * Runs start-up as a chain of steps over one shared state object. Main needs the course folder,
 * then has StartupInfoGet read the administrator and the last user through the shared recordset,
 * looks for another running copy, and finally calls the logon loader, which must have been set
 * beforehand. RuntimeErrors are caught step by step, so a failed step does not break the chain; a
 * missing folder, an ended program or a refusal does.
 */
#include "startup.h"
#include "texts.h"

#include "mbox.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/runtime_error.h"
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
    // Built on first use, so setLogonLoader may be called at any point before Main.
    static LogonLoader loader;
    return loader;
}

// A running main program of another process: its windows carry "KLD", and its logon form
// "KLD_Logon" while it waits for a password. This program's own windows do not count.
bool anotherMainProgramRuns()
{
    using platform::CaptionScope;
    return platform::captionExists(QStringLiteral("KLD"), CaptionScope::OtherProcesses)
        || platform::captionExists(QStringLiteral("KLD_Logon"), CaptionScope::OtherProcesses);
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
    // Only RuntimeError is caught; an exception of another type leaves Main.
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

    bool refused = false;
    // If the check itself throws, refused stays false and start-up continues.
    runStep([&] { refused = anotherMainProgramRuns(); });
    if (refused) {
        s.MessageText = texts::Refusal;
        ShowMBox(Modality::Modal);
        forms::endProgram();
        return;
    }
    runStep([] {
        if (logonLoader())
            logonLoader()();
    });
    // A step that threw midway can have left the shared recordset open.
    s.SharedRecordset.Close();
}

QString StartupInfoGet()
{
    auto &s = state();
    s.SqlText = QStringLiteral("SELECT * FROM Users WHERE IsAdmin = 1;");
    data::GetRS(s.SqlText, s.SharedRecordset);
    if (s.SharedRecordset.RecordCount() == 0) {
        // Without an administrator there is no fallback user, so the program ends; Main sees this
        // through programEnded, not through the empty name.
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

    // With a UserID of 0 or less the look-up is skipped, and the name taken from the preferences
    // stands.
    if (s.CurrentUserID > 0) {
        s.SqlText = QStringLiteral("Select FullName, LearningLanguage FROM Users WHERE UserID = ?;");
        data::GetRS(s.SqlText, s.SharedRecordset, {qlonglong(s.CurrentUserID)});
        // The remembered user may no longer exist: if the preferences hold 12 and Users has no row
        // 12, the administrator takes over and LearnerCode keeps its earlier value.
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
    return platform::captionExists(caption);
}

bool IsFormLoaded(const QString &formName)
{
    return forms::isFormLoaded(formName);
}

} // namespace kld
