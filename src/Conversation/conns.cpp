/*
 * Moves the learner's identity, settings and progress between the data file, the shared state and
 * the labels of a form. The order of calls matters: ReadLastUser puts the learner's id into the
 * state, LoadUserSettings finds the row by that id and fills the UserID label, and
 * SaveUserProgress finds the row by the label. A RuntimeError is caught inside these routines, so
 * their callers carry on without handling it.
 */
#include "conns.h"

#include "conversation_state.h"
#include "conversation_mbox.h"
#include "texts.h"

#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"
#include "shared/data/recordset.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"

#include <QWidget>

#include <cmath>

namespace kld::conversation {

using platform::RuntimeError;

namespace {

const QString kHandOverRow = QStringLiteral("SELECT * FROM UsysPreferencesLocal");
const QString kLearnerRow = QStringLiteral("SELECT * FROM Users WHERE UserID = ?");

// Lesson forms are told by object name alone: under another name a form would get no MaxLevel and
// its progress would not be saved.
bool isLessonForm(const QWidget *form)
{
    const QString name = form->objectName();
    return name == QLatin1String("Conversation") || name == QLatin1String("Practice") || name == QLatin1String("Test");
}

void open(data::Recordset &rs, const QString &sql, const QVariantList &parameters = {})
{
    rs.Open(sql, GetConn(QStringLiteral("Local")), parameters);
}

// A number column; Null reads as 0.
int number(const data::Recordset &rs, const QString &column)
{
    const QVariant value = rs.value(column);
    // Rounds to the nearest whole number, halves away from zero, so 2.5 reads as 3.
    return value.isNull() ? 0 : int(std::lround(value.toDouble()));
}

// A whole number shown by a label of the form; 0 for an empty or other text.
int labelNumber(const QWidget *form, const QString &name)
{
    bool ok = false;
    // The text is read by C locale rules whatever the system's language: "3.0" gives 3, while
    // "3,0" is no number and gives 0.
    const double value = forms::controlValue(form, name).trimmed().toDouble(&ok);
    return ok ? int(std::lround(value)) : 0;
}

void set(QWidget *form, const QString &name, const QString &value)
{
    forms::setControlValue(form, name, value);
}

void showError(const RuntimeError &e)
{
    state().MessageText = e.message();
    ShowMBox();
}

} // namespace

std::shared_ptr<data::Connection> GetConn(const QString &)
{
    try {
        return data::openDataFile();
    } catch (const RuntimeError &e) {
        // Every later step would fail alike for want of the file, each with a box of its own: the
        // learner is told once, and the program ends.
        state().MessageText = e.message() + QStringLiteral(" Procedure: GetConn");
        ShowMBox();
        forms::endProgram();
        return nullptr;
    }
}

void ReadLastUser(QWidget *form)
{
    try {
        data::Recordset rs;
        open(rs, kHandOverRow);
        if (rs.RecordCount() == 0 || rs.value(QStringLiteral("LastUserName")).isNull())
            return;
        const QString name = rs.value(QStringLiteral("LastUserName")).toString();
        if (isLessonForm(form)) {
            set(form, QStringLiteral("UserName"), name);
            set(form, QStringLiteral("MaxLevel"), QString::number(kLastLevel));
        } else if (form->objectName() == QLatin1String("Menu")) {
            set(form, QStringLiteral("UserName"), name);
        }
        // The id is stored for a form of any name, even one that gets no label here.
        state().UserID = number(rs, QStringLiteral("UserID"));
    } catch (const RuntimeError &e) {
        showError(e);
    }
}

void LoadUserSettings(QWidget *form, const QString &, const QString &mode)
{
    auto &s = state();
    try {
        data::Recordset rs;
        open(rs, kLearnerRow, {qlonglong(s.UserID)});
        if (rs.RecordCount() == 0)
            return;
        s.LastLevelFinished = number(rs, QStringLiteral("ConvLastLevelFinished"));
        s.CurrentLevel = number(rs, QStringLiteral("ConvStartLevel"));
        set(form, QStringLiteral("Level(1)"), QString::number(s.CurrentLevel));
        // The modes are stages of one path: each named mode leaves at its own return, and any
        // other text runs to the end.
        if (mode == QLatin1String("Level Only"))
            return;

        set(form, QStringLiteral("UserID"), rs.value(QStringLiteral("UserID")).toString());
        set(form, QStringLiteral("UserName"), rs.value(QStringLiteral("FullName")).toString());
        s.AllowCompliments = data::isTrue(rs.value(QStringLiteral("AllowCompliments")));
        s.IdleMinutes = number(rs, QStringLiteral("IdleMinutes"));
        // Both conditions are needed: a flag of 1 with 0 idle minutes leaves the shutdown off.
        s.AutoShutDown = number(rs, QStringLiteral("AutoShutDown")) == 1 && s.IdleMinutes > 0;
        s.AutoRepetitions = number(rs, QStringLiteral("AutoRepetitions"));
        s.LearningLanguage = number(rs, QStringLiteral("LearningLanguage"));
        if (mode == QLatin1String("MenuForm"))
            return;

        s.MessageText.clear();
        s.ScratchText.clear();
        // The call relies on the UserID and Level(1) labels set above. Level(1) holds "0" here, so
        // on a lesson form the last level finished becomes 0 and the start level 1, and both are
        // written.
        if (s.CurrentLevel == 0)
            SaveUserProgress(form); // a learner who never started begins at level 1
        set(form, QStringLiteral("IsAdmin"), rs.value(QStringLiteral("IsAdmin")).toString());
        set(form, QStringLiteral("SkipRewards"), rs.value(QStringLiteral("SkipRewards")).toString());
        const LanguageNames names = rowLanguageNames(s.LearningLanguage);
        set(form, QStringLiteral("Infinitive(5)"), names.target);
        set(form, QStringLiteral("Infinitive(1)"), names.other);
    } catch (const RuntimeError &e) {
        // GetConn ends the program after showing its own message, so a second box for the same
        // failure is held back.
        if (!forms::programEnded())
            platform::showSystemMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()));
    }
}

void SaveUserProgress(QWidget *form)
{
    auto &s = state();
    try {
        // A label that holds no id is looked up as 0.
        const std::optional<qint64> id = data::parseId(forms::controlValue(form, QStringLiteral("UserID")));
        data::Recordset rs;
        open(rs, kLearnerRow, {qlonglong(id.value_or(0))});
        // Unlike in the reading routines, a missing row is an error here. It is thrown so that the
        // handler below shows it, and it comes before the form is examined, so a form that saves
        // nothing can raise it too.
        if (rs.RecordCount() == 0)
            throw RuntimeError(platform::err::NoCurrentRecord);
        if (!isLessonForm(form))
            return;
        s.LastLevelFinished = labelNumber(form, QStringLiteral("Level(1)"));
        // The next level is counted from the state, not from the label: with both at 7, 7 is
        // stored as finished and 8 as the start. A label that is empty or 0 sets the start to 1.
        s.CurrentLevel = s.LastLevelFinished != 0 ? s.CurrentLevel + 1 : 1;
        rs[QStringLiteral("ConvLastLevelFinished")] = s.LastLevelFinished;
        // After level 20 the state counts on to 21, but the start column is not assigned and keeps
        // its 20.
        if (s.LastLevelFinished < kLastLevel)
            rs[QStringLiteral("ConvStartLevel")] = s.CurrentLevel;
        rs.Update();
    } catch (const RuntimeError &e) {
        showError(e);
    }
}

} // namespace kld::conversation
