/*
 * Moves a learner's data between the tables, the shared state and a form's named controls.
 * UsysPrefsInfoGet takes the user id from the hand-over row into the state; UserInfoToForm then
 * loads the Users row of that id, so the id has to be in place first. UserInfoToForm also sets
 * LearnerCode before it calls SetTenseArray, because that code decides which column the tense
 * names come from. Several functions share the state's one SharedRecordset, so none of them may be
 * called while a caller is still reading from it. UserInfoToForm passes run-time errors on to its
 * caller, while the other functions that query the tables turn them into a message or a default
 * result.
 */
#include "user_prefs.h"

#include "program_messages.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared/forms/steps.h"
#include "shared_state.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace kld {

using platform::RuntimeError;
namespace err = platform::err;

namespace {

const QString kUserById = QStringLiteral("Select * From Users WHERE UserID = ?;");

// Picks the column of Tenses by the LearnerCode in the state: codes 1 and 3 read Tense, any other
// code reads TenseTranslation. The code must therefore be loaded before a tense name is read.
QString tenseColumn()
{
    const long code = state().LearnerCode;
    return code == 1 || code == 3 ? QStringLiteral("Tense") : QStringLiteral("TenseTranslation");
}

// Gives a flag fixed words whatever form it is stored in, unlike ShowTenses, AutoShutDown and
// IsAdmin, which reach the form as the stored value's own text.
QString yesNoText(const QVariant &value)
{
    return data::isTrue(value) ? QStringLiteral("True") : QStringLiteral("False");
}

// The place is joined on before the numbered marks are filled, so it must not contain %1 or %2
// itself.
void showModeless(const QString &place, const RuntimeError &e)
{
    program_messages::show(place + QStringLiteral("Error # %1 %2").arg(e.number()).arg(e.description()), false);
}

// Writes the drill form's hidden labels from the user's row, in their order.
void writeDrillControls(QWidget *form, const data::Recordset &row)
{
    // The numbers come from the state and not from the row, so UserInfoToForm has to fill the
    // state from the same row before this runs.
    const auto &s = state();
    const QString level = QString::number(s.CurrentLevel);
    forms::setControlValue(form, QStringLiteral("Level(0)"), level);
    forms::setControlValue(form, QStringLiteral("Level(1)"), level);
    forms::setControlValue(form, QStringLiteral("CurrentTense"), QString::number(s.CurrentTenseNo));
    forms::setControlValue(form, QStringLiteral("ShowTenses"), row.value(QStringLiteral("ShowTenses")).toString());
    forms::setControlValue(form, QStringLiteral("MaxTenseDone"), QString::number(s.TensesDone));
    forms::setControlValue(form, QStringLiteral("MaxTenseAllowed"), QString::number(s.TenseLimit));
    // Each tense has five levels and each level five points: a limit of 3 gives 15 levels and a
    // top score of 75, on the same scale as GrammarScore.
    forms::setControlValue(form, QStringLiteral("MaxLevelAllowed"), QString::number(s.TenseLimit * 5));
    forms::setControlValue(form, QStringLiteral("REZMaxScorePossible"), QString::number(s.TenseLimit * 25));
    forms::setControlValue(form, QStringLiteral("PreviousScore"), QString::number(s.GrammarScore));
    forms::setControlValue(form, QStringLiteral("GrammarFinished"), yesNoText(row.value(QStringLiteral("GrammarFinished"))));
    forms::setControlValue(form, QStringLiteral("AutoShutDown"), row.value(QStringLiteral("AutoShutDown")).toString());
    forms::setControlValue(form, QStringLiteral("IsAdmin"), row.value(QStringLiteral("IsAdmin")).toString());
}

// An unlisted code keeps the name passed in, so the state's earlier language name survives it.
QString studiedLanguageName(long code, const QString &current)
{
    switch (code) {
    case 1: return QStringLiteral("English");
    case 2: return QStringLiteral("Spanish");
    case 3: return QStringLiteral("Español");
    case 4: return QStringLiteral("Inglés Como Segunda Lengua");
    default: return current;
    }
}

} // namespace

// Reads through the value's text, so blanks around a number are accepted, but an empty text or a
// boolean's "true" raises the type mismatch. Halves go to the even neighbour in the default
// rounding mode: 2.5 gives 2 and 3.5 gives 4.
long wholeNumber(const QVariant &value)
{
    if (value.isNull())
        throw RuntimeError(err::InvalidUseOfNull);
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError(err::TypeMismatch);
    return long(std::nearbyint(number));
}

// Dates are written with English month names; files written on a Spanish system have Spanish ones.
bool readsAsDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // The numeric form with slashes is month first, so 12/25/2020 is a date and 25/12/2020 is not.
    // The Spanish attempt gets the text in lower case, as Spanish month names are written.
    for (const char *format : {"MMMM, d, yyyy", "MMMM d, yyyy", "MMMM d yyyy", "M/d/yyyy", "yyyy-MM-dd",
                               "d MMMM yyyy"}) {
        if (english.toDate(trimmed, QString::fromLatin1(format)).isValid()
            || spanish.toDate(trimmed.toLower(), QString::fromLatin1(format)).isValid())
            return true;
    }
    // Catches ISO texts that carry a time of day, such as 2020-05-01T10:00:00, which the formats
    // above do not match.
    return QDateTime::fromString(trimmed, Qt::ISODate).isValid();
}

// Fills the state field by field, so an error part of the way leaves it half replaced: a Null
// MaxTenseAllowed raises 94 when the learner code, names and current level are already the new
// ones. The form is written only in the mode "Startup", after all the reads have succeeded.
QString UserInfoToForm(QWidget *form, const QString &mode)
{
    auto &s = state();
    data::Recordset user;
    data::GetRS(kUserById, user, {qlonglong(s.CurrentUserID)});
    if (user.RecordCount() == 0)
        return QStringLiteral("0");

    s.LearnerCode = wholeNumber(user.value(QStringLiteral("LearningLanguage")));
    s.StudiedLanguageName = studiedLanguageName(s.LearnerCode, s.StudiedLanguageName);
    s.CurrentUserName = user.value(QStringLiteral("Username")).toString();
    const long lastLevelFinished = wholeNumber(user.value(QStringLiteral("REZLastLevelFinished")));
    s.ComplimentsAllowed = data::isTrue(user.value(QStringLiteral("AllowCompliments")));
    s.CurrentLevel = int(wholeNumber(user.value(QStringLiteral("REZStartLevel"))));
    s.TenseLimit = wholeNumber(user.value(QStringLiteral("MaxTenseAllowed")));
    // Five points for each finished level: last level 7 gives 35.
    s.GrammarScore = int(lastLevelFinished * 5);
    s.TensesDone = wholeNumber(user.value(QStringLiteral("MaxTenseDone")));
    s.SetNumber = wholeNumber(user.value(QStringLiteral("NextSetNumber")));

    data::Recordset level;
    data::GetRS(QStringLiteral("SELECT V1.* FROM V1 WHERE V1.GrammarLevel = ? ORDER BY V1.GrammarLevel;"),
                level, {s.CurrentLevel});
    // A level without a row in V1 leaves the tense number of the earlier call in place.
    if (level.RecordCount() > 0)
        s.CurrentTenseNo = wholeNumber(level.value(QStringLiteral("SortOrder")));
    level.Close();

    // Has to come after LearnerCode is set and before TensesDoneName is picked from the array. It
    // reports its own run-time errors and returns, so the lookup below goes on even then.
    SetTenseArray();
    // The names sit in slots 1 to 16. A higher number is stopped here before it can index the
    // array; 0 or less takes the name in slot 1.
    if (s.TensesDone > 16)
        throw RuntimeError(err::SubscriptOutOfRange);
    s.TensesDoneName = s.TenseNames[s.TensesDone >= 1 ? s.TensesDone : 1];

    if (mode == QLatin1String("Startup")) {
        s.MessageText.clear();
        forms::setControlValue(form, QStringLiteral("UserID"), QString::number(s.CurrentUserID));
        if (form && form->objectName() == QLatin1String("S1"))
            writeDrillControls(form, user);
    }
    return {};
}

// Looks the user up by the id shown on the form, not by CurrentUserID. An unreadable id, a missing
// row or a run-time error gives false and leaves GrammarDone as it was; CurrentLevel changes as
// soon as the row has been read.
bool IsGrammarFinished(const QWidget *form)
{
    auto &s = state();
    try {
        const auto id = data::parseId(forms::controlValue(form, QStringLiteral("UserID")));
        if (!id)
            return false;
        data::Recordset user;
        data::GetRS(kUserById, user, {*id});
        if (user.RecordCount() == 0)
            return false;
        s.CurrentLevel = int(wholeNumber(user.value(QStringLiteral("REZStartLevel"))));
        const QVariant date = user.value(QStringLiteral("DateFinished"));
        const QVariant finished = user.value(QStringLiteral("GrammarFinished"));
        const QVariant last = user.value(QStringLiteral("REZLastLevelFinished"));
        const QVariant allowed = user.value(QStringLiteral("MaxTenseAllowed"));
        // The last finished level must be exactly five times the allowed tenses: with 3 tenses
        // allowed, 15 counts as finished and 14 does not. The Null tests stand before wholeNumber,
        // which would raise 94 and skip the assignment.
        s.GrammarDone = !date.isNull() && readsAsDate(date.toString()) && !finished.isNull()
            && data::isTrue(finished) && !last.isNull() && !allowed.isNull()
            && wholeNumber(last) == wholeNumber(allowed) * 5;
        return s.GrammarDone;
    } catch (const RuntimeError &) {
        return false;
    }
}

void UsysPrefsInfoGet(QWidget *form)
{
    auto &s = state();
    try {
        s.SqlText = QStringLiteral("Select * From UsysPreferencesLocal;");
        data::GetRS(s.SqlText, s.SharedRecordset);
        auto &rs = s.SharedRecordset;
        if (rs.RecordCount() > 0) {
            // Without a last user only the name is set; CurrentUserID, GrammarDone and the form
            // stay untouched. An empty table changes none of them.
            if (rs.value(QStringLiteral("LastUserName")).isNull()) {
                s.CurrentUserName = QStringLiteral("Admin Admin");
            } else {
                s.CurrentUserName = rs.value(QStringLiteral("LastUserName")).toString();
                if (form && form->objectName() == QLatin1String("S1"))
                    forms::setControlValue(form, QStringLiteral("MaxLevel"), QStringLiteral("15"));
                s.GrammarDone = data::isTrue(rs.value(QStringLiteral("GrammarFinished")));
                s.CurrentUserID = wholeNumber(rs.value(QStringLiteral("UserID")));
                forms::setControlValue(form, QStringLiteral("UserID"), QString::number(s.CurrentUserID));
                forms::setControlValue(form, QStringLiteral("UserName"), s.CurrentUserName);
            }
        }
        s.SharedRecordset.Close();
    } catch (const RuntimeError &e) {
        s.SharedRecordset.Close();
        showModeless(QStringLiteral("Usys Prefs Info Get "), e);
    }
}

bool UsysPrefsSet(const QString &name1, const QVariant &value1, const QString &name2,
                  const QVariant &value2, const QString &name3, const QVariant &value3)
{
    auto &s = state();
    auto &rs = s.SharedRecordset;
    try {
        s.SqlText = QStringLiteral("Select * From UsysPreferencesLocal;");
        data::GetRS(s.SqlText, rs);
        // Reuses the existing row and adds one only when the table is empty, which keeps the
        // hand-over at a single row.
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        else
            rs.AddNew();
        // Each assignment is a step of its own: an unknown column is skipped, the others are written.
        const auto assign = [&rs](const QString &name, const QVariant &value) {
            try {
                // An empty name marks a pair the caller left out, as the default arguments do.
                if (!name.isEmpty())
                    rs[name] = value;
            } catch (const RuntimeError &) {
            }
        };
        assign(name1, value1);
        assign(name2, value2);
        assign(name3, value3);
        rs.Update();
    } catch (const RuntimeError &e) {
        rs.Close();
        program_messages::show(QStringLiteral("Usys Prefs Set Error # %1 %2").arg(e.number()).arg(e.description()),
                               true);
        return false;
    }
    rs.Close();
    return true;
}

void UsysPrefsFollowRename(const QString &oldName, const QString &newName)
{
    if (oldName == newName || newName.isEmpty())
        return;
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("Select * From UsysPreferencesLocal;"), rs);
        if (rs.RecordCount() == 0)
            return;
        rs.MoveFirst();
        bool renamed = false;
        // Each column is compared by itself, letter case included, so one that holds another
        // user's name keeps it. The row is written only if at least one matched.
        for (const QString &column : {QStringLiteral("UserName"), QStringLiteral("LastUserName")}) {
            if (rs.value(column).toString() == oldName) {
                rs[column] = newName;
                renamed = true;
            }
        }
        if (renamed)
            rs.Update();
    } catch (const RuntimeError &) {
    }
}

QVariant UserFieldGet(const QString &column, const QString &fullName)
{
    // Letter case is ignored, so "PASSWORD" is turned away just like "Password".
    if (column.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
        return {};
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users WHERE FullName = ?"), rs, {fullName});
        // "Startup" and "NameChange" give an empty value even when the user exists; they are not
        // looked up as columns. The caller cannot tell this from a missing user or a run-time
        // error.
        if (rs.RecordCount() == 0 || column == QLatin1String("Startup") || column == QLatin1String("NameChange"))
            return {};
        return rs.value(column);
    } catch (const RuntimeError &) {
        return {};
    }
}

namespace {
// The query must name its count RECS. A run-time error also gives 0, so 0 does not prove that the
// table has no such rows.
int countOf(const QString &sql)
{
    try {
        data::Recordset rs;
        data::GetRS(sql, rs);
        return rs.RecordCount() > 0 ? int(wholeNumber(rs.value(QStringLiteral("RECS")))) : 0;
    } catch (const RuntimeError &) {
        return 0;
    }
}
} // namespace

int CountUsers()
{
    return countOf(QStringLiteral("SELECT Count(userID) as RECS FROM users;"));
}

int CountAdmins()
{
    return countOf(QStringLiteral("SELECT Count(userID) as RECS FROM Users WHERE IsAdmin=1;"));
}

// Puts an administrator's full name into CurrentUserName but leaves CurrentUserID alone. The query
// sets no order, so with several administrators the first row delivered decides; with none the
// name stays.
void GetSetStatusInfo()
{
    auto &s = state();
    try {
        s.SqlText = QStringLiteral("Select * From Users WHERE IsAdmin=1;");
        data::GetRS(s.SqlText, s.SharedRecordset);
        if (s.SharedRecordset.RecordCount() > 0)
            s.CurrentUserName = s.SharedRecordset.value(QStringLiteral("FullName")).toString();
        s.SharedRecordset.Close();
    } catch (const RuntimeError &e) {
        s.SharedRecordset.Close();
        showModeless(QStringLiteral("Get_Set_Status Info "), e);
    }
}

QString GetTenseName(long &tenseNo)
{
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("Select Tenses.* From Tenses WHERE SortOrder = ?;"), rs, {qlonglong(tenseNo)});
        if (rs.RecordCount() == 0)
            return {};
        const QString name = rs.value(tenseColumn()).toString();
        // Changed only after the row with SortOrder 0 has been read, so the name returned is that
        // row's, while the caller goes on with 16.
        if (tenseNo == 0)
            tenseNo = 16;
        return name;
    } catch (const RuntimeError &) {
        return {};
    }
}

void SetTenseArray()
{
    auto &s = state();
    try {
        const QString column = tenseColumn();
        data::Recordset rs;
        data::GetRS(QStringLiteral("Select Tenses.* From Tenses WHERE SortOrder>0 ORDER BY Sortorder;"), rs);
        // Slots follow the position of the rows, not their SortOrder, so the two agree only while
        // SortOrder runs 1, 2, 3 without gaps. With fewer than 16 rows the later slots keep their
        // old names; a 17th row raises the error after 16 names are stored.
        for (int k = 1; !rs.Eof(); ++k, rs.MoveNext()) {
            if (k > 16)
                throw RuntimeError(err::SubscriptOutOfRange);
            s.TenseNames[k] = rs.value(column).toString();
        }
        rs.Close();
        forms::letEventsRun(nullptr);
    } catch (const RuntimeError &e) {
        showModeless(QStringLiteral("Set Tense Array"), e);
    }
    // The names were read through a local recordset, yet the shared one is closed here as well,
    // after success and after a reported error.
    s.SharedRecordset.Close();
}

// Only Null is replaced; an empty text that is not Null comes back as it is.
QString NzStr(const QVariant &value, const QString &defaultText)
{
    return value.isNull() ? defaultText : value.toString();
}

void SendKey(const QString &key)
{
    auto &s = state();
    s.ScratchText = QLatin1Char('{') + key + QLatin1Char('}');
    static const QHash<QString, int> keys = {
        {QStringLiteral("F4"), Qt::Key_F4},       {QStringLiteral("ESC"), Qt::Key_Escape},
        {QStringLiteral("ENTER"), Qt::Key_Return}, {QStringLiteral("TAB"), Qt::Key_Tab},
    };
    // Names are matched without regard to case. The value 0 stands for a name not in the table,
    // which is reported and sends nothing.
    const int code = keys.value(key.toUpper(), 0);
    if (!code) {
        platform::showSystemMessage(QStringLiteral("%1 %2").arg(err::InvalidProcedureCall)
                                        .arg(platform::standardDescription(err::InvalidProcedureCall)));
        return;
    }
    // Like typed keys, the key is queued and reaches whichever of this program's widgets has the
    // focus once the current step is over.
    QTimer::singleShot(0, qApp, [code] {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            return;
        // The events can live on the stack because sendEvent delivers them before it returns and
        // does not take ownership; postEvent would need them on the heap.
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    });
}

} // namespace kld
