#pragma once
// The forms a program has loaded. A program runs while at least one of its forms is loaded, hidden
// or not, as the course's programs expect; each form registers itself when it is made.
//
// Loading and unloading:
//   - A form is loaded from the moment it registers (in its constructor) until it is unloaded or
//     destroyed. loadForm<Form>(name) gives the loaded form of that name, or makes one.
//   - unloadForm(form) withdraws the form at once: it is hidden, no longer loaded (isFormLoaded()
//     is false, a later loadForm() makes a fresh one) and its caption is gone for other programs.
//     The object itself is deleted later, once no step runs on it (steps.h): a step that is running
//     on it sees shouldStop() and stops at its next yield. Unloading does not run the form's
//     closeEvent; what a form does when it goes (its "Unload" work) belongs in its destructor or in
//     the routine that unloads it.
//   - close() on a form, by its own code, a key, a click or the window manager, is deferred while a
//     step runs on it (steps.h), then takes effect as usual (a form with Qt::WA_DeleteOnClose goes).
#include <QList>
#include <QString>

class QWidget;

namespace kld::forms {

// Registers a top-level form: it counts as loaded until it is unloaded or destroyed, and its caption
// is published for the other programs from now on.
void registerForm(QWidget *form);

QList<QWidget *> loadedForms();
// True when a loaded form has exactly this objectName.
bool isFormLoaded(const QString &name);
// The loaded form with this objectName; nullptr when none is loaded.
QWidget *loadedForm(const QString &name);

// The loaded form of that name, or a new Form made with args (whose constructor registers it under
// that name). Loading a loaded form returns it as it is, as loading a loaded form does nothing.
template <typename Form, typename... Args>
Form *loadForm(const QString &name, Args &&...args)
{
    if (auto *loaded = dynamic_cast<Form *>(loadedForm(name)))
        return loaded;
    return new Form(static_cast<Args &&>(args)...);
}

// Withdraws the form now and deletes it once no step runs on it (see above). Does nothing for a
// form already unloading.
void unloadForm(QWidget *form);
// True from unloadForm() on, for as long as the object lives.
bool isUnloading(const QWidget *form);

// Ends the program: every loaded form is unloaded, open message boxes close unanswered (False), every
// wait ends at once (platform/wait.h) and the event loop, if it runs, stops. No message box shows
// after this. A program's main() does not start its event loop after this.
void endProgram(int exitCode = 0);
bool programEnded();
// For tests: forget an earlier end.
void resetProgramEnded();

} // namespace kld::forms
