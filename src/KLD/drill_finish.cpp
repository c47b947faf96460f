// The end of a set: its score, the next level and tense, the learner's progress in Users, and the
// end of the course with the hand-over to the certificate program.
#include "drill_form.h"

#include "drill_rules.h"
#include "kld_resources.h"
#include "learner_code.h"
#include "mbox.h"
#include "pictures.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared_state.h"
#include "system_services.h"
#include "texts.h"
#include "user_prefs.h"

#include <QLabel>

#include <algorithm>

namespace kld {

namespace {

constexpr long kLastTense = 16;

// The tense of a level's verb set; five levels a tense when the set is missing.
long tenseOfLevel(int level)
{
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT SortOrder FROM V1 WHERE GrammarLevel = ?;"), rs, {level});
        if (rs.RecordCount() > 0 && !rs.value(QStringLiteral("SortOrder")).isNull())
            return wholeNumber(rs.value(QStringLiteral("SortOrder")));
    } catch (const platform::RuntimeError &) {
    }
    return drill::tenseByLevel(level);
}

long counterOfLevel(int level)
{
    return level >= 1 ? (level - 1) % 5 + 1 : 1;
}

} // namespace

// Writes the finished set into the learner's row; false when the row is not there.
static bool storeProgressOnce(S1 &form, const drill::SetOutcome &outcome)
{
    auto &s = state();
    const auto id = data::parseId(form.UserID->text());
    if (!id)
        return false;
    data::Recordset user;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?;"), user, {*id});
    if (user.RecordCount() == 0)
        return false;
    form.PreviousScore->setText(QString::number(s.SetScore));
    user[QStringLiteral("REZScore")] = s.SetScore;
    if (form.DrillFinished) {
        user[QStringLiteral("GrammarFinished")] = true;
        user[QStringLiteral("DateFinished")] = drill::finishedDate(QDate::currentDate());
    } else if (form.NewLevel) {
        SetTenseArray();
        user[QStringLiteral("NextTense")] = qlonglong(std::min(s.TensesDone + 1, kLastTense));
        user[QStringLiteral("NextSetNumber")] = qlonglong(outcome.nextSetNumber);
    }
    user[QStringLiteral("REZStartLevel")] = outcome.nextLevel;
    user[QStringLiteral("REZLastLevelFinished")] = outcome.nextLevel;
    // The highest tense done only ever rises.
    const QVariant stored = user.value(QStringLiteral("MaxTenseDone"));
    if (!stored.isNull() && wholeNumber(stored) > s.TensesDone) {
        s.TensesDone = wholeNumber(stored);
        form.MaxTenseDone->setText(QString::number(s.TensesDone));
    }
    user[QStringLiteral("MaxTenseDone")] = qlonglong(s.TensesDone);
    user.Update();
    return true;
}

// Another program may write the row between the read and the write (the highest tense done only
// ever rises): the row is read again and the set written anew, a few times before it is reported.
static bool storeProgress(S1 &form, const drill::SetOutcome &outcome)
{
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        try {
            return storeProgressOnce(form, outcome);
        } catch (const platform::RuntimeError &e) {
            if (e.number() != platform::err::RowNotFound || attempt == kAttempts)
                throw;
        }
    }
}

void S1::FinishSet()
{
    const forms::Step running(this);
    auto &s = state();
    s.DrillLevel = numberOf(Level[1]);
    NewTense = false;
    NewLevel = false;
    try {
        const drill::SetOutcome outcome = drill::finishSet(s.DrillLevel, s.TenseLimit, tenseOfLevel);
        NewLevel = outcome.newLevel;
        NewTense = outcome.newTense;
        LastTense = outcome.lastTense;
        DrillFinished = outcome.drillFinished;
        AtTenseLimit = outcome.atTenseLimit;
        s.SetScore = outcome.setScore;
        GrammarFinished->setText(DrillFinished ? QStringLiteral("True") : QStringLiteral("False"));
        if (outcome.tenseFinished > s.TensesDone) {
            s.TensesDone = outcome.tenseFinished;
            MaxTenseDone->setText(QString::number(s.TensesDone));
        }
        if (storeProgress(*this, outcome)) {
            s.DrillLevel = outcome.nextLevel;
            s.SetNumber = outcome.nextSetNumber;
            s.CurrentTenseNo = outcome.nextTense;
        } else {
            // Nothing stored: the same level follows, with its own tense.
            s.SetNumber = counterOfLevel(s.DrillLevel);
            s.CurrentTenseNo = tenseOfLevel(s.DrillLevel);
            s.MessageText = texts::ProgressNotSaved.forCode(s.LearnerCode);
            ShowMBox(Modality::Modal);
        }
        s.CurrentLevel = s.DrillLevel;
    } catch (const platform::RuntimeError &e) {
        platform::showSystemMessage(
            QStringLiteral("Error # %1 %2at Update Score").arg(e.number()).arg(e.description()));
    }
    if (DrillFinished) {
        ShowGrammarFinished();
        return;
    }
    if (!yield())
        return;
    if (!AtTenseLimit && NewTense)
        PlayDrillPrompt(QString::fromUtf8(res::NextTense), {}, QString::fromUtf8(res::NextTenseSpanish), {});
    Level[1]->setText(QString::number(s.DrillLevel));
    Phase->setText(QStringLiteral("1"));
    s.SentenceNo = 1;
    SortOrder->setText(QStringLiteral("1"));
    LabScore->setText(QStringLiteral("0"));
}

void S1::ShowGrammarFinished()
{
    if (!truthOf(GrammarFinished) && !DrillFinished)
        return;
    LoadControlPicture(this,
                       QString::fromUtf8(IsEnglishInterface() ? res::GrammarFinished : res::GrammarFinishedSpanish),
                       QStringLiteral("FormPic"));
    SetPromptVisibility(QStringLiteral("Hide"));
    for (QWidget *row : std::initializer_list<QWidget *>{T1, Infinitive[1], Speaker[0], Speaker[1]})
        row->hide();
    HideWordFields();
    BtnRestart[2]->setEnabled(false);
    LoadPicToControl(BtnRestart[0], QString::fromUtf8(res::DiplomaButton));
    BtnRestart[0]->show();
    yield();
    MovePointerTo(this, 0);
}

void S1::SaveGrammarFinished()
{
    data::Recordset prefs;
    data::GetRS(QStringLiteral("Select GrammarFinished From UsysPreferencesLocal;"), prefs);
    if (prefs.RecordCount() > 0) {
        prefs.MoveFirst();
        prefs[QStringLiteral("GrammarFinished")] = state().GrammarDone;
        prefs.Update();
    }
}

// The course is finished: the certificate program takes over and the main program ends once its
// window is up. A close asked for meanwhile waits until then; the program ends in any case.
void S1::levelFinished()
{
    try {
        SaveGrammarFinished();
    } catch (const platform::RuntimeError &) {
        // The certificate still starts.
    }
    forms::letEventsRun(this);
    StartCertificate();
    if (WaitForCertificateWindow(CertificateWaitMs) || forms::programEnded()) {
        forms::endProgram();
        return;
    }
    // The progress is stored already; say so, and go back to the logon screen.
    state().MessageText = texts::CertificateDidNotOpen.forCode(state().LearnerCode);
    ShowMBox(Modality::Modal);
    close();
}

} // namespace kld
