/*
 * Runs the uninstaller from start to final report, passing everything through one shared state.
 * Main reads the learner code, stores the removal plan and shows the form. ConfirmUninstall asks,
 * and RunUninstall hands that same stored plan to the removal, so what goes is bound to what was
 * listed. Messages are written to the state before ShowMBox, which also brings the answer back
 * there. leaveCaptionRegistry still needs the plan at the very end.
 */
#include "remover_main.h"

#include "platform/captions.h"
#include "platform/course_lock.h"
#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/published_caption.h"
#include "remover_texts.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/message_box.h"
#include "uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>


namespace kld::remover {

namespace {

bool spanish()
{
    return texts::spanishInterface(state().LearnerCode);
}

// The question and the reports have a language rule of their own.
bool spanishMessages()
{
    return texts::spanishMessages(state().LearnerCode);
}

} // namespace

QByteArray captionRegistryIn(const QString &courseFolder)
{
    // Both paths must be canonical, because the comparison is textual. A registry that does not
    // exist gives an empty path. The added slash keeps a sibling such as /home/u/course2 from
    // passing as inside /home/u/course.
    const QString registry = QFileInfo(platform::captionFolder()).canonicalFilePath();
    if (courseFolder.isEmpty() || registry.isEmpty() || !registry.startsWith(courseFolder + QLatin1Char('/')))
        return {};
    // Skips the folder and its slash: with /home/u/course (14 characters), /home/u/course/captions
    // gives "captions".
    return QFile::encodeName(registry.mid(courseFolder.size() + 1));
}

RemoverState &state()
{
    static RemoverState values;
    return values;
}

QString removalFolder()
{
    const QString named = qEnvironmentVariable(platform::kCourseDirVariable);
    // Handing the relative path on unchanged lets the plan's check refuse it as NotAbsolute.
    if (!named.isEmpty() && QDir::isRelativePath(named))
        return named;
    return platform::courseFolder();
}

long readAdministratorCode()
{
    if (!platform::courseFolderExists())
        return 0;
    try {
        // Declared inside the try block, so it is destroyed on every way out, before the caller
        // can go on to remove the data file.
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT LearningLanguage FROM Users WHERE IsAdmin = 1 ORDER BY UserID"), rs);
        if (rs.RecordCount() > 0) {
            bool number = false;
            // A null or non-numeric value leaves number false and yields 0, as a missing row does.
            const long code = rs.value(QStringLiteral("LearningLanguage")).toLongLong(&number);
            return number ? code : 0;
        }
    } catch (const platform::RuntimeError &) {
        // No data file, no key, no table: the texts stay English.
    }
    return 0;
}

bool courseIsOpen(const QString &folder)
{
    // Compared with Closed rather than with an open state, so a failed test also blocks the
    // removal.
    return platform::courseOpenState(folder) != platform::CourseOpenState::Closed;
}

void leaveCaptionRegistry()
{
    const RemovalPlan &plan = state().Plan;
    if (plan.changingFolder.isEmpty() || plan.check.canonicalPath.isEmpty())
        return;
    // Must come before rmdir, which fails on a folder that still holds files. That failure, or a
    // folder already gone, is ignored.
    platform::CaptionRegistry::instance().close();
    // Only an empty folder goes: another program's files would keep it.
    [[maybe_unused]] const int removed =
        ::rmdir((QFile::encodeName(plan.check.canonicalPath) + '/' + plan.changingFolder).constData());
}

void ShowMBox()
{
    forms::showMessageBox(new forms::MessageBox(forms::boxes::uninstaller(), state().MessageText, state().LearnerCode,
                                                forms::AnswerSlot(&state().MessageAnswer)),
                          forms::Modality::Modal);
}

Uninstall *Main()
{
    // The data file's errors pass silently here: without it the texts are English.
    platform::setSystemMessageHandler([](const QString &, const QString &) {});
    state().LearnerCode = readAdministratorCode();
    platform::setCourseTitleSpanish(spanish());

    state().Plan = planRemoval(removalFolder());
    // Set after planRemoval, whose result replaces the whole plan and supplies the canonical path
    // needed here.
    state().Plan.changingFolder = captionRegistryIn(state().Plan.check.canonicalPath);
    const FolderCheck &check = state().Plan.check;
    // Tested first because removable() is also false for a missing folder, which would then get a
    // refusal message without reasons.
    if (check.missing) {
        forms::endProgram();
        return nullptr;
    }
    if (!check.removable()) {
        state().MessageText = texts::refusedMessage(check.path, check.refusals, spanish());
        ShowMBox();
        forms::endProgram();
        return nullptr;
    }
    auto *form = new Uninstall;
    form->Form_Load();
    platform::showWithStyle(form);
    return form;
}

void ConfirmUninstall()
{
    if (courseIsOpen(state().Plan.check.canonicalPath)) {
        state().MessageText = texts::courseOpenMessage(spanishMessages());
        ShowMBox();
        return;
    }
    // Only an explicit OK removes.
    state().MessageAnswer = 0;
    state().MessageText = texts::Question.in(spanishMessages());
    ShowMBox();
    // The zero set before the question keeps an earlier box's answer from counting as consent.
    if (state().MessageAnswer == 1)
        RunUninstall();
}

void RunUninstall()
{
    // A program of the course started while the question was open keeps its files.
    if (courseIsOpen(state().Plan.check.canonicalPath)) {
        state().MessageText = texts::courseOpenMessage(spanishMessages());
        ShowMBox();
        return;
    }
    // Read while the data file still exists; the reports below use the stored code after the file
    // may be gone.
    state().LearnerCode = readAdministratorCode();
    const RemovalResult result = removeCourseFolder(state().Plan);
    switch (result.outcome) {
    case RemovalResult::Outcome::Missing:
        forms::endProgram();
        return;
    case RemovalResult::Outcome::Refused:
        // The reasons come from the fresh check in the result; the plan's own list was empty, or
        // no form would have been shown.
        state().MessageText = texts::refusedMessage(state().Plan.check.path, result.refusals, spanishMessages());
        break;
    case RemovalResult::Outcome::Incomplete:
        state().MessageText = texts::incompleteMessage(result.left, spanishMessages());
        break;
    case RemovalResult::Outcome::OthersKept:
        state().MessageText = texts::othersKeptMessage(result.kept, spanishMessages());
        break;
    case RemovalResult::Outcome::Removed:
        state().MessageText = texts::Removed.in(spanishMessages());
        break;
    }
    ShowMBox();
    // Every outcome of a removal ends the program, whereas the open-course message above returns
    // to the form and the button can be tried again.
    forms::endProgram();
}

} // namespace kld::remover
