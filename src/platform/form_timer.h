#pragma once
// The timer of the forms: an Interval in milliseconds, Enabled, and a Tag that the forms' state
// machines use to name their next step. It ticks while it is enabled and its interval is above 0.
// The tick handlers are plain methods of the forms, connected to tick(), so tests call them directly.
//
// While a TickHold lives (a program waiting on another program without running its handlers), a
// tick that comes due is held back: it runs once after the last hold has gone, as a timer message
// that waited in the queue would, unless the timer was re-armed or stopped meanwhile.
#include <QObject>
#include <QString>
#include <QTimer>

namespace kld::platform {

class FormTimer : public QObject {
    Q_OBJECT
public:
    explicit FormTimer(QObject *parent = nullptr);

    int interval() const { return m_interval; }
    void setInterval(int ms); // 0 (or less) stops it; a new interval starts counting anew

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    bool isRunning() const { return m_timer.isActive(); }
    int remainingTime() const { return m_timer.remainingTime(); } // -1 when stopped

signals:
    void tick();

private:
    friend class TickHold;
    void update();
    void fire();
    void firePending();

    QTimer m_timer;
    QString m_tag;
    int m_interval = 0;
    bool m_enabled = true;
    bool m_inTick = false;
    bool m_pending = false; // a tick came due while ticks were held
};

// Holds every form timer's ticks for as long as it lives (holds nest).
class TickHold {
public:
    TickHold();
    ~TickHold();
    TickHold(const TickHold &) = delete;
    TickHold &operator=(const TickHold &) = delete;

    static bool active();
};

} // namespace kld::platform
