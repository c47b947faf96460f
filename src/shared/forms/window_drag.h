#pragma once
// Moving a borderless form by its background: from a left press there, the form follows the
// pointer while the button is held and stops with its release. The move is the form's own, not the
// window manager's: a quick click (a touchpad tap) leaves nothing going on, and moving the pointer
// with no button held, as the course's own pointer placement does, moves no window.
#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

namespace kld::forms {

class WindowDrag : public QObject {
public:
    explicit WindowDrag(QWidget *form);

    // A press on the form's background: a left one starts the move.
    void begin(const QMouseEvent *press);
    // True from that press until the button's release.
    bool dragging() const { return m_dragging; }

protected:
    // While the move lasts, the program's mouse events, whichever control the pointer is over.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void end();

    QWidget *m_form;
    bool m_dragging = false;
    QPoint m_grab; // the pointer's offset from the form's corner at the press
};

} // namespace kld::forms
