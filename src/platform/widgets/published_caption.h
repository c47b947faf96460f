#pragma once
// Forms and the caption registry: a loaded top-level form is found by its caption from the
// moment it is made until it is destroyed, shown or not, under the caption it carries now.
//
// The caption is the programs' signal to each other ("KLD", "KLD_Logon", "KLDAPP", "Certificate",
// ...). It is kept apart from the window title that people see in the task bar, window list and
// Alt+Tab: every published form is titled with the course's name in the learner's language.
#include "platform/process.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kld::platform {

// Publishes `form`'s caption and follows its changes until the form is destroyed (or stops being a
// top-level window), and titles the window with the course's name. Call it in the form's
// constructor. The publisher belongs to the form; a second call returns the first publisher.
QObject *publishCaption(QWidget *form);

// The caption other programs find the form by; publishes the form when it was not yet.
void setFormCaption(QWidget *form, const QString &caption);
QString formCaption(const QWidget *form);

// Stops publishing the form's caption for good (the form is being unloaded): other programs no
// longer find it, whatever caption the form is given afterwards.
void withdrawCaption(QWidget *form);

// The course's name as people read it: "The Quorvin Method", or "El Método Quorvin" for the Spanish
// interface. Changing the language retitles every published form of the program.
QString courseTitle();
void setCourseTitleSpanish(bool spanish);

// Shows a form the way the window style the program was started with asks; Hidden leaves it
// hidden (it is still loaded, so its caption is still found).
void showWithStyle(QWidget *form, WindowStyle style = startupWindowStyle());

} // namespace kld::platform
