#pragma once
// Forms and the caption registry: a loaded top-level form is found by its caption from the
// moment it is made until it is destroyed, shown or not, under the title it carries now.
#include "platform/process.h"

#include <QObject>

class QWidget;

namespace kld::platform {

// Publishes `form`'s window title and follows its changes until the form is destroyed (or stops
// being a top-level window). Call it in the form's constructor. The publisher belongs to the form;
// a second call returns the first publisher.
QObject *publishCaption(QWidget *form);

// Shows a form the way the window style the program was started with asks; Hidden leaves it
// hidden (it is still loaded, so its caption is still found).
void showWithStyle(QWidget *form, WindowStyle style = startupWindowStyle());

} // namespace kld::platform
