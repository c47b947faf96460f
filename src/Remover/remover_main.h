#pragma once
// Remover, the uninstaller: it lists what it will remove (the course's own in the course folder)
// and what it leaves in place, asks, removes the course's own and nothing else, and says truthfully
// what happened. Its form and list follow the learner code of the course's first administrator
// (above 2: Spanish), its question and reports that code above 3.
#include "course_removal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kld::remover {

// The program's shared values.
struct RemoverState {
    long LearnerCode = 0;   // the first administrator's; 0 until read, and without data file or administrator
    QString MessageText;    // the text of the next message box
    int MessageAnswer = 0;  // the box's answer: 1 = OK of the question, else 0
    RemovalPlan Plan;       // what the form lists; the removal follows it
};
RemoverState &state();

// The folder the uninstaller removes: the course folder, or, when it is named by a relative path,
// that path as it stands (and it is refused).
QString removalFolder();

// The first administrator's learner code: the lowest UserID with IsAdmin = 1. 0 when the course
// folder, the data file or such a row is missing; shows nothing. The recordset is closed on return.
long readAdministratorCode();

// The window captions' registry (platform/captions.h) as a path inside the course folder, where it
// lies on a desktop without a runtime folder; empty when it lies elsewhere. Its files change while
// the uninstaller runs (its own captions among them): the removal takes them as they are then.
QByteArray captionRegistryIn(const QString &courseFolder);

// True while a program of the course in `folder` runs: it holds the course folder's open lock
// (platform/course_lock.h), whatever its environment. A lock that cannot be tested counts as open.
bool courseIsOpen(const QString &folder);

// At the end of the program: when the course folder stays (something in it was not the course's)
// and the captions' registry lies in it, the registry is closed and its folder, empty now, goes.
void leaveCaptionRegistry();

// Shows state().MessageText in the uninstaller's message box and returns once it has closed.
void ShowMBox();

class Uninstall;

// The start: reads the administrator's learner code, plans the removal and shows the form with
// what it will remove. Nothing is shown for a missing course folder; a folder that may not be
// removed gets the message why. Then the program ends, and the result is nullptr.
Uninstall *Main();

// Uninstall's button: asks, and removes on OK.
void ConfirmUninstall();
// Removes the course folder by the plan and reports; the program then ends.
void RunUninstall();

} // namespace kld::remover
