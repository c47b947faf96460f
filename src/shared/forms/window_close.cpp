#include "window_close.h"

#include "loaded_forms.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace kld::forms {

namespace {

// Installed after the form has registered, so that it sees a close before the form's steps defer it:
// a close the window manager sends is spontaneous, one of the program's own is not.
class WindowCloseFilter : public QObject {
public:
    WindowCloseFilter(QWidget *form, std::function<void()> leave) : QObject(form), m_leave(std::move(leave)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::Close || !event->spontaneous())
            return false;
        event->ignore();
        auto *form = static_cast<QWidget *>(parent());
        if (m_leave && !isUnloading(form) && !programEnded())
            QTimer::singleShot(0, form, m_leave);
        return true;
    }

private:
    std::function<void()> m_leave;
};

} // namespace

void leaveOnWindowClose(QWidget *form, std::function<void()> leave)
{
    if (form)
        form->installEventFilter(new WindowCloseFilter(form, std::move(leave)));
}

} // namespace kld::forms
