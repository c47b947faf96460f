#pragma once
// The forms a program has loaded. A program runs while at least one of its forms is loaded, hidden
// or not, as the course's programs expect; each form registers itself when it is made.
#include <QList>
#include <QString>

class QWidget;

namespace kld::forms {

// Registers a top-level form: it counts as loaded until it is destroyed, and its caption is published
// for the other programs from now on.
void registerForm(QWidget *form);

QList<QWidget *> loadedForms();
// True when a loaded form has exactly this objectName.
bool isFormLoaded(const QString &name);

// Ends the program: every loaded form is closed and the event loop, if it runs, stops. A program's
// main() does not start its event loop after this.
void endProgram(int exitCode = 0);
bool programEnded();
// For tests: forget an earlier end.
void resetProgramEnded();

} // namespace kld::forms
