#pragma once
// What the conversation program reads from and writes to the shared data file: the hand-over row
// that names the learner, the learner's row of Users, and the learner's conversation progress. Each
// routine opens its own recordset on a new connection and releases both before it returns; queries
// are fixed and the learner's id is always bound.
#include <QString>

#include <memory>

class QWidget;

namespace kld::data {
class Connection;
}

namespace kld::conversation {

// A new connection to the data file, or none after "Error # n description Procedure: GetConn" in the
// message box. The kind word is not examined.
std::shared_ptr<data::Connection> GetConn(const QString &kind = QStringLiteral("Local"));

// The hand-over row: the learner's name into the form's UserName label (and 20 into MaxLevel on a
// lesson form), the learner's id into UserID. No row, or a Null name, changes nothing.
void ReadLastUser(QWidget *form);

// The learner's row of Users, by mode: "Level Only" reads the level and the last level finished;
// "MenuForm" also the learner's settings; "Startup" also stores level 1 for a learner who never
// started and writes the language names of the form's rows. No row changes nothing.
void LoadUserSettings(QWidget *form, const QString &table, const QString &mode);

// After a level of a lesson form: the level in the form's Level(1) becomes the last level finished
// and the next one the start level (which stays 20 once level 20 is passed). Writes those two
// columns only; a failure, or no row written, shows "Error # n description" and the flow goes on.
void SaveUserProgress(QWidget *form);

} // namespace kld::conversation
