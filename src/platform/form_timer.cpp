#include "form_timer.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace kld::platform {

namespace {

int &holdDepth()
{
    static int depth = 0;
    return depth;
}

std::vector<QPointer<FormTimer>> &heldTimers()
{
    static std::vector<QPointer<FormTimer>> timers;
    return timers;
}

} // namespace

TickHold::TickHold()
{
    ++holdDepth();
}

TickHold::~TickHold()
{
    if (--holdDepth() > 0)
        return;
    // The held ticks run after the step that waited, from the event loop, never inside it.
    std::vector<QPointer<FormTimer>> timers;
    timers.swap(heldTimers());
    for (const QPointer<FormTimer> &timer : timers) {
        if (timer)
            QMetaObject::invokeMethod(timer.data(), [t = timer] { if (t) t->firePending(); },
                                      Qt::QueuedConnection);
    }
}

bool TickHold::active()
{
    return holdDepth() > 0;
}

FormTimer::FormTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer); // step machines count on their intervals
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::fire);
}

void FormTimer::setInterval(int ms)
{
    m_pending = false; // re-armed or stopped: a held tick of the old arming is void
    m_interval = std::max(ms, 0);
    m_timer.stop(); // a new interval counts from now
    update();
}

void FormTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        m_pending = false;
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
    if (TickHold::active()) {
        if (!m_pending) {
            m_pending = true;
            heldTimers().emplace_back(this);
        }
        return;
    }
    m_inTick = true;
    const QPointer<FormTimer> alive(this); // a handler may unload the form and its timer
    emit tick();
    if (alive)
        m_inTick = false;
}

void FormTimer::firePending()
{
    if (!m_pending)
        return;
    if (TickHold::active()) { // held again meanwhile: after that hold
        heldTimers().emplace_back(this);
        return;
    }
    m_pending = false;
    if (m_enabled && m_interval > 0)
        fire();
}

} // namespace kld::platform
