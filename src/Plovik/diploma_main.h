#pragma once
// The diploma program's start: it finds the first administrator who has finished all 80 levels of
// the verb drill, and shows that administrator's diploma. It reads no command line and writes
// nothing to the data file.
#include <QString>
#include <QtGlobal>

namespace kld::diploma {

// The program's shared values.
struct DiplomaState {
    QString StudentName;    // the administrator's FullName
    qint32 LearnerID = 0;   // read, not used further
    qint32 LearnerCode = 0; // 1 to 4 once Main has read it; any other stored value reads as 1
    QString MessageText;    // the text of the message box
    bool MessageAnswer = false;
};
DiplomaState &state();

// Learner codes 2 and 3 study Spanish: the diploma's date, buttons and help text are Spanish.
bool studiesSpanish(qint32 learnerCode);

// Puts the text into the message text and shows the diploma's message box modally.
void ShowMBoxMessage(const QString &text);

// Routes the system message box (GetConn's and the reader's errors) to ShowMBoxMessage, and
// GetConn's failure to the certificates' wording.
void installMessageHandler();

class FrmDiploma;

// The start routine: the diploma's form, shown, or nullptr when the program ends at once (no
// administrator at level 80, no last user, an error on the way, shown through ShowMBoxMessage).
FrmDiploma *Main();

} // namespace kld::diploma
