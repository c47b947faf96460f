#pragma once
// Remover, the uninstaller: it lists what it will remove (the course folder and everything in
// it), asks, removes the course folder and nothing else, and says truthfully what happened. Its
// texts follow the learner code of the course's first administrator.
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

// The captions by which a running program of the course is found.
inline const QStringList kCourseCaptions{QStringLiteral("KLD"), QStringLiteral("KLD_Logon"), QStringLiteral("KLDAPP"),
                                         QStringLiteral("Certificate"), QStringLiteral("Intro")};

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

// True while another process shows a window of the course. A registry that cannot be read counts as
// none open, as it does for the course's players; the main program refuses to start then.
bool courseIsOpen();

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
