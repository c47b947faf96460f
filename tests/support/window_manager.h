#pragma once
// The window manager's close of a form (its close button, Alt+F4, the task bar's Close: the
// WM_DELETE_WINDOW message under X11), as the toolkit's platform delivers it: a close handed to the
// form's window, which closes the form as a spontaneous close. Then what the close ran from the
// event loop.
#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>

namespace kld::test {

inline void closeFromWindowManager(QWidget *form)
{
    form->winId();   // the form's native window, which the message goes to
    QCloseEvent close;
    QApplication::sendEvent(form->windowHandle(), &close);
    QApplication::processEvents();
}

} // namespace kld::test
