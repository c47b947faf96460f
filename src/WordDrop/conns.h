#pragma once
// The word-drop game's data access: its connection to the shared data file and the readers that
// bring the learner the main program's logon handed over into the game form's hidden labels.
#include <QString>

#include <memory>

class QWidget;

namespace kld::data {
class Connection;
}

namespace kld::worddrop {

// A new connection to the data file, opened with the installation's key. When the file cannot be
// opened, says "Connection problem.  File not found.", ends the program and throws
// platform::RuntimeError.
std::shared_ptr<data::Connection> GetConn(const QString &kind = QStringLiteral("Local"));

// The hand-over row: LastUserName into the form's UserName label, UserID into UserID. No row
// leaves both as they are.
void ReadLocalPreferences(QWidget *form);

// The learner's row of the table into the form's hidden labels and LearnerCode and LevelToPlay. No
// such learner: says so and ends the program. A Null counts as the column's default in the data
// file. Throws platform::RuntimeError when the data file cannot be read.
void ReadUserInfo(QWidget *form, const QString &table, const QString &mode);

// The learner flags by the learner code in the form's LabLangPref label; a code other than 1 to 4
// sets none. The windows are titled in the learner's language.
void SetLearnerFlags(QWidget *form);

} // namespace kld::worddrop
