#pragma once
// The current user and the shared preferences: reading a user's row into the shared state and the
// drill form, the one-row hand-over table UsysPreferencesLocal, counts and single values of Users,
// and the tense names.
#include <QString>
#include <QVariant>

class QWidget;

namespace kld {

// "0" when the current user has no row (nothing changes), else an empty text.
QString UserInfoToForm(QWidget *form, const QString &mode);
bool IsGrammarFinished(const QWidget *form);
void UsysPrefsInfoGet(QWidget *form);
// Writes the named columns of the hand-over row (an unknown column is skipped). A row that cannot be
// written is reported in the message box ("Usys Prefs Set Error # ...", waiting) and gives false:
// the next program would otherwise take the earlier learner for this one.
bool UsysPrefsSet(const QString &name1, const QVariant &value1, const QString &name2 = {},
                  const QVariant &value2 = {}, const QString &name3 = {}, const QVariant &value3 = {});
// A user renamed: the hand-over row's names that held the old name take the new one, so that the
// programs that look the learner up by name, and the next start, still find them.
void UsysPrefsFollowRename(const QString &oldName, const QString &newName);
// The column's value for the user of that full name; empty when none. The password column is never
// handed out (it holds a hash; checkUserPassword() checks a typed password).
QVariant UserFieldGet(const QString &column, const QString &fullName);
int CountUsers();
int CountAdmins();
void GetSetStatusInfo();
// The tense's name in the learner's tense column; empty when there is none. A found tense 0 turns
// the caller's number into 16.
QString GetTenseName(long &tenseNo);
void SetTenseArray();
QString NzStr(const QVariant &value, const QString &defaultText);
// Sends a key ("F4", "ESC", ...) to this program's focused widget, never to another program.
void SendKey(const QString &key);

// "MMMM, D, YYYY" and the other forms a date of the course is written in.
bool readsAsDate(const QString &text);
// A whole number from a field: Null raises 94, a text that is no number 13.
long wholeNumber(const QVariant &value);

} // namespace kld
