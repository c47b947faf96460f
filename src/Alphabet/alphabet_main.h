#pragma once
// The alphabet program's frame: its start, the data file's test, the learner from the hand-over
// row, the pointer's places, the message boxes and the way back to the main program.
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace kld::alphabet {

class Alphabet;

// The start routine: ends at once (nullptr) while a window captioned KLDAPP exists, or when the data
// file cannot be opened (after its message, back to the main program); otherwise the form, loaded
// and shown, or nullptr when its loading ended the program.
Alphabet *Main();

// Opens the data file once as a test (the module GetConn's message on a failure) and sets the file
// the pictures pass through; false, after the box says why, when the temporary folder is refused.
bool OpenDataFile();

enum class LearnerRead {
    Found,
    NoLearner,   // no hand-over row, an empty name, or no Users row of that full name
    Unreadable,  // the data file failed (its message is in the state's MessageText)
};
// The learner who logged on last, found by full name, into the shared values and the form's
// labels UserID, LabLangPref and UserName.
LearnerRead LoadUserPreferences(Alphabet &form);
// The three learner flags, from the learner code in the form's LabLangPref.
void SetLearnerFlags(const Alphabet &form);

// Puts the pointer on a part of the form: 0 to 2 the picture buttons, 3 the strip's A, 4 the word,
// 5 the picture, 6 the translation, 7 the message box's left button, 8 the screen's top left
// corner; any other number the place of the target before.
void PointMouseAt(const QWidget *form, int target);
// For tests: every target PointMouseAt is called with; returns the previous observer.
using PointerObserver = std::function<void(int target)>;
PointerObserver setPointerObserver(PointerObserver observer);

// Leaving: the form's caption becomes "Finished", it is hidden, the main program is started with
// no argument, and the program ends (also when the main program cannot be started).
void ReturnToMainProgram(QWidget *form);

bool IsWindowOpen(const QString &caption);

// The course's message box with the program's MessageText, shown modally.
void ShowMBox();

// The system's message box, titled with the course's name and an OK button: the module GetConn's
// failure (critical icon) and the picture reports (no icon).
void showSystemBox(const QString &text, QMessageBox::Icon icon);
// Routes the platform's system messages (the module GetConn's) to the critical box.
void installMessageHandler();
// For tests: runs the box in place of exec(); returns the previous runner.
using SystemBoxRunner = std::function<void(QMessageBox &box)>;
SystemBoxRunner setSystemBoxRunner(SystemBoxRunner runner);

} // namespace kld::alphabet
