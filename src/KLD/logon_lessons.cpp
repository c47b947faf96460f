// The logon screen's lesson choice: the drill, the alphabet program, the certificate of a finished
// course or a fresh start, and the buttons that end the program or open the user administration.
#include "logon.h"

#include "mbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"
#include "shared/data/recordset.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared_state.h"
#include "startup.h"
#include "shared/forms/controls.h"
#include "system_services.h"
#include "texts.h"
#include "user_prefs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

namespace kld {

using platform::RuntimeError;

namespace {

// Looks for both languages, since acceptPassword fills the list in either one. The match is exact,
// so a reworded entry in the list would no longer open the drill.
bool isDrillLesson(const QString &lesson)
{
    return lesson == QString::fromUtf8(texts::Conversation.english)
        || lesson == QString::fromUtf8(texts::Conversation.spanish);
}

bool isAlphabetLesson(const QString &lesson)
{
    return lesson == QString::fromUtf8(texts::Alphabet.english) || lesson == QString::fromUtf8(texts::Alphabet.spanish);
}

// Question and answer both travel through the shared state, so the answer has to be read before
// another message box replaces it.
bool askQuestion(const QString &text)
{
    state().MessageText = text;
    ShowMBox(Modality::Modal);
    return state().MessageAnswer;
}

} // namespace

void Logon::showDrill()
{
    // The registered factory is tested before it is called. If there is none, or it returns no
    // form, the logon screen stays visible and the learner is not left without a window.
    QWidget *drill = drillFormFactory() ? drillFormFactory()() : nullptr;
    if (!drill)
        return;
    drill->show();
    hide();
}

void Logon::Apps_Click()
{
    const forms::Step step(this, kUserStep);
    if (!step.started())
        return;
    const QString lesson = Apps->currentText();
    if (isDrillLesson(lesson)) {
        showDrill();
    } else if (isAlphabetLesson(lesson)) {
        // An alphabet program whose window is already open is not started a second time. This
        // program ends in either case, also after a failed start, once the message has been shown.
        if (!IsWindowOpen(QStringLiteral("KLDAPP"))) {
            try {
                platform::startProgram(platform::programPath(QStringLiteral("KLDA.lge")), {},
                                       platform::WindowStyle::NormalFocus);
            } catch (const RuntimeError &e) {
                platform::showSystemMessage(e.message());
            }
            QCoreApplication::processEvents();
        }
        forms::endProgram();
    }
}

void Logon::LabStart_Click(int index)
{
    const forms::Step step(this, kUserStep);
    if (!step.started())
        return;
    // Until a password has been accepted the list is empty, and an empty text matches no lesson.
    // Afterwards the conversation lesson, added first, is the current entry, so the label starts
    // it without the list being opened.
    if (index != 0 || !isDrillLesson(Apps->currentText()))
        return;
    // The offer belongs to the learner who has just logged on, whatever the hand-over row held.
    forms::setControlValue(this, QStringLiteral("UserID"), QString::number(ChosenUserID));
    if (!IsGrammarFinished(this)) {
        showDrill();
        return;
    }
    offerFinishedCourse();
}

void Logon::offerFinishedCourse()
{
    const long code = state().LearnerCode;
    if (askQuestion(texts::PrintCertificate.forCode(code))) {
        StartCertificate();
        // The program ends here only once the certificate's window has appeared. Otherwise a
        // message says so and the lesson choice remains for another try.
        if (WaitForCertificateWindow()) {
            forms::endProgram();
            return;
        }
        state().MessageText = texts::CertificateNotShown.forCode(code);
        ShowMBox(Modality::Modal);
        return;
    }
    if (!askQuestion(texts::StartAgain.forCode(code))) {
        // Declined: the lesson choice stays on screen.
        QCoreApplication::processEvents();
        return;
    }
    // Told to start again only once the fresh start is stored; otherwise told why not.
    QString failure;
    // The condition runs before either text is chosen, so the reason is already filled in when the
    // second one reads it. The program ends after both outcomes.
    state().MessageText = ResetUserProgress(failure) ? texts::StartProgramAgain.forCode(code)
                                                     : texts::ResetFailed.forCode(code).arg(failure);
    ShowMBox(Modality::Modal);
    QCoreApplication::processEvents();
    forms::endProgram();
}

bool Logon::ResetUserProgress(QString &failure)
{
    // The values in memory are reset first and are not put back if storing fails;
    // offerFinishedCourse ends the program after either result.
    auto &s = state();
    s.GrammarScore = 0;
    s.CurrentLevel = 1;
    s.TensesDone = 0;
    s.CurrentTenseNo = 1;
    s.SetNumber = 1;
    s.GrammarDone = false;
    // Pairs each column of the learner's row with its starting value: levels and running numbers
    // begin at 1, scores and finished marks at 0 or false.
    const struct {
        const char *column;
        QVariant value;
    } resets[] = {
        {"REZScore", s.GrammarScore},  {"LastLevelFinished", 0},        {"REZStartLevel", s.CurrentLevel},
        {"ConvStartLevel", 1},         {"MaxTenseDone", qlonglong(s.TensesDone)},
        {"NextTense", qlonglong(s.CurrentTenseNo)}, {"NextSetNumber", qlonglong(s.SetNumber)},
        {"REZLastLevelFinished", 0},   {"GrammarFinished", s.GrammarDone},
    };
    // The hand-over row's mark and the learner's row change together or not at all.
    const std::shared_ptr<data::Connection> connection = data::GetConn();
    if (!connection) {
        failure = RuntimeError(platform::err::ConnectionUnusable).description();
        return false;
    }
    try {
        // Takes the write lock at once, so a database locked by another writer is noticed before
        // anything has been changed.
        connection->execute(QStringLiteral("BEGIN IMMEDIATE"));
        data::Recordset prefs;
        prefs.Open(QStringLiteral("Select GrammarFinished From UsysPreferencesLocal;"), connection);
        // A table without a row is passed over, not treated as an error.
        if (prefs.RecordCount() > 0) {
            prefs[QStringLiteral("GrammarFinished")] = 0;
            prefs.Update();
        }
        data::Recordset user;
        user.Open(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), connection, {qlonglong(ChosenUserID)});
        if (user.RecordCount() > 0) {
            // A column this file lacks is skipped; the others are written.
            for (const auto &reset : resets) {
                // Caught for each column by itself, because an error that reached the outer
                // handler would roll back the whole reset.
                try {
                    user[QString::fromLatin1(reset.column)] = reset.value;
                } catch (const RuntimeError &) {
                }
            }
            user.Update();
        }
        connection->execute(QStringLiteral("COMMIT"));
        return true;
    } catch (const RuntimeError &e) {
        // If BEGIN itself failed, ROLLBACK fails too. That second error is dropped, so the caller
        // gets the description of the first.
        try {
            connection->execute(QStringLiteral("ROLLBACK"));
        } catch (const RuntimeError &) {
            // No transaction was begun.
        }
        failure = e.description();
        return false;
    }
}

void Logon::BtnRestart_Click(int index)
{
    if (index == 0) {
        forms::endProgram();
        return;
    }
    // The button is hidden from other users, but the handler can also be called directly, so the
    // logon is tested here as well. Without a registered form nothing happens.
    if (index == 2 && m_adminLoggedOn) {
        if (QWidget *users = usersFormFactory() ? usersFormFactory()() : nullptr)
            users->show();
    }
}

void Logon::BtnCancel_Click()
{
    // Ends at once, unlike Esc, which asks first.
    forms::endProgram();
}

} // namespace kld
