#pragma once
// A close that comes from the window manager (a title bar's close button, Alt+F4, the task bar's
// Close) does what the form's own way out does: its close button or Esc. Without this the toolkit
// would only hide the form, and its program would go on running with no window to show for it. A
// close by the program's own code (QWidget::close()) is left as it is.
#include <functional>

class QWidget;

namespace kld::forms {

// From now on a window manager's close of the form runs leave, from the event loop, as a click on the
// form's own button would; an empty leave refuses the close (a window that has no way out of its own).
void leaveOnWindowClose(QWidget *form, std::function<void()> leave);

} // namespace kld::forms
