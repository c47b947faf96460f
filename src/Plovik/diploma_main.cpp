/*
 * Looks up the person the diploma is for, keeps the program's shared values in one DiplomaState
 * and brings up the form. installMessageHandler has to run before Main, so that errors raised
 * while the administrator is looked up already reach the diploma's message box. Main fills the
 * state first, because the form takes its picture and the language of its captions from it. A null
 * result keeps the event loop from starting.
 */
#include "diploma_main.h"

#include "certificate_reader.h"
#include "frm_diploma.h"
#include "fitted_label.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/data_access.h"
#include "shared/forms/message_box.h"

namespace kld::diploma {

namespace {

// Error 366 passes the start routine silently.
constexpr int kSilentError = 366;

// The lowest UserID among the administrators who finished level 80, with the name and learner code
// of that row. False when there is none.
bool readAdministrator()
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT UserID, FullName, LearningLanguage FROM Users"
                               " WHERE IsAdmin = ? AND REZLastLevelFinished = ? ORDER BY UserID LIMIT 1"),
                rs, {1, 80});
    if (rs.RecordCount() == 0)
        return false;
    DiplomaState &s = state();
    s.StudentName = rs.value(QStringLiteral("FullName")).toString();
    s.LearnerID = rs.value(QStringLiteral("UserID")).toInt();
    const qint64 code = rs.value(QStringLiteral("LearningLanguage")).toLongLong();
    // A stored 3 stays 3, while 0, 7 or a Null, which converts to 0, becomes 1.
    s.LearnerCode = code >= 1 && code <= 4 ? qint32(code) : 1;
    return true;
}

} // namespace

DiplomaState &state()
{
    static DiplomaState values;
    return values;
}

bool studiesSpanish(qint32 learnerCode)
{
    return learnerCode == 2 || learnerCode == 3;
}

void ShowMBoxMessage(const QString &text)
{
    DiplomaState &s = state();
    s.MessageText = text;
    // The box writes its answer through the slot, so a caller that asks a question reads
    // MessageAnswer once this modal call returns.
    forms::showMessageBox(new forms::MessageBox(forms::boxes::diploma(), s.MessageText, s.LearnerCode,
                                                forms::AnswerSlot(&s.MessageAnswer)),
                          forms::Modality::Modal);
}

void installMessageHandler()
{
    platform::setSystemMessageHandler([](const QString &text, const QString &) { ShowMBoxMessage(text); });
    certificate::installConnectionFailureReport();
}

FrmDiploma *Main()
{
    try {
        if (!readAdministrator())
            return nullptr;
        platform::setCourseTitleSpanish(state().LearnerCode > 2);
        // No path here deletes the form: its constructor registers it, and runCertificateProgram
        // deletes the forms still registered at the end.
        auto *form = new FrmDiploma;
        form->Student->setText(state().StudentName);
        if (!form->Form_Load())
            return nullptr; // the form ended the program and is being unloaded
        platform::showWithStyle(form);
        return form;
    } catch (const platform::RuntimeError &e) {
        if (e.number() != kSilentError)
            ShowMBoxMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()));
        return nullptr;
    }
}

} // namespace kld::diploma
