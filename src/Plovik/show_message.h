#pragma once
// ShowMessage: the award program's message box, a standard one titled "Dravel Services The Quorvin
// Method". The style chooses buttons and icon:
//
//   1         OK and Cancel, question icon, Cancel the default   the text and three blanks  OK -> true
//   36, 292   Yes and No, question icon (292: No the default)    the text and three blanks  Yes -> true
//   16        OK, critical icon                                  the text                   false
//   other     OK, warning icon                                   the text                   false
//
// Esc answers Cancel or No. A box closed because the program ended answers false.
#include <QString>

#include <functional>

class QMessageBox;

namespace kld::award {

bool ShowMessage(const QString &text, int style);

// Runs the box and returns the standard button chosen; QMessageBox::exec() unless a test answers.
using MessageBoxRunner = std::function<int(QMessageBox &box)>;
MessageBoxRunner setMessageBoxRunner(MessageBoxRunner runner);

} // namespace kld::award
