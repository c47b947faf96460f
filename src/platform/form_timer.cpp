#include "form_timer.h"

#include <QPointer>

#include <algorithm>

namespace kld::platform {

FormTimer::FormTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer); // step machines count on their intervals
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::fire);
}

void FormTimer::setInterval(int ms)
{
    m_interval = std::max(ms, 0);
    m_timer.stop(); // a new interval counts from now
    update();
}

void FormTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void FormTimer::update()
{
    if (m_enabled && m_interval > 0) {
        if (!m_timer.isActive() || m_timer.interval() != m_interval)
            m_timer.start(m_interval);
    } else {
        m_timer.stop();
    }
}

// A handler that waits on another program lets events run; a tick that comes due meanwhile is
// dropped instead of running the handler inside itself.
void FormTimer::fire()
{
    if (m_inTick)
        return;
    m_inTick = true;
    const QPointer<FormTimer> alive(this); // a handler may unload the form and its timer
    emit tick();
    if (alive)
        m_inTick = false;
}

} // namespace kld::platform
