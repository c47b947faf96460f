/*
 * Moves a form with the pointer: begin() records where it was grabbed and starts filtering the
 * whole application's events, and eventFilter() moves it until end() removes the filter.
 */
#include "window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kld::forms {

WindowDrag::WindowDrag(QWidget *form) : QObject(form), m_form(form) {}

void WindowDrag::begin(const QMouseEvent *press)
{
    if (press->button() != Qt::LeftButton || m_dragging)
        return;
    m_dragging = true;
    // Pressed at (500, 300) with the form at (420, 260), the grab is (80, 40); a pointer at (510,
    // 300) then puts the form at (430, 260).
    m_grab = press->globalPosition().toPoint() - m_form->pos();
    qApp->installEventFilter(this);
}

void WindowDrag::end()
{
    m_dragging = false;
    qApp->removeEventFilter(this);
}

bool WindowDrag::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            end(); // the release was missed: nothing is held any more
        else
            m_form->move(mouse->globalPosition().toPoint() - m_grab);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            end();
        break;
    case QEvent::ApplicationDeactivate:
        end();
        break;
    default:
        break;
    }
    // Events are only watched, so the controls still get them.
    return false;
}

} // namespace kld::forms
