#include "wait.h"

#include "captions.h"
#include "process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <optional>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kld::platform {
namespace {

constexpr int kPollMs = 50;

std::atomic<bool> &endRequested()
{
    static std::atomic<bool> requested{false};
    return requested;
}

// A descriptor that becomes readable when the process ends (-1 where the kernel has none), so that
// a wait on a child wakes at its end instead of at the next look.
class ExitSignal {
public:
    explicit ExitSignal(qint64 pid) : m_fd(int(::syscall(SYS_pidfd_open, pid_t(pid), 0))) {}
    ~ExitSignal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ExitSignal(const ExitSignal &) = delete;
    ExitSignal &operator=(const ExitSignal &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Sleeps for up to `ms`, running the thread's events meanwhile when asked and possible; ends early
// when `wakeFd` (if any) becomes readable.
void pause(int ms, bool processEvents,
           QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int wakeFd = -1)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (processEvents && app && app->thread() == QThread::currentThread()) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        std::optional<QSocketNotifier> wake;
        if (wakeFd >= 0) {
            wake.emplace(qintptr(wakeFd), QSocketNotifier::Read);
            QObject::connect(&*wake, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        }
        // A loop refuses to run while the application is quitting; sleep instead of spinning.
        if (loop.exec(flags) < 0)
            QThread::msleep(ms);
    } else if (wakeFd >= 0) {
        pollfd watched{wakeFd, POLLIN, 0};
        ::poll(&watched, 1, ms);
    } else {
        QThread::msleep(ms);
    }
}

bool waitFor(const QString &caption, bool wantPresent, const CaptionWait &wait)
{
    const QDeadlineTimer deadline(std::max(wait.boundMs, 0), Qt::PreciseTimer); // never ends early
    const auto met = [&] {
        const CaptionSearch found = searchCaption(caption);
        if (found == CaptionSearch::Failed)
            return std::optional<bool>(false); // nothing can be told: the wait ends unmet
        return (found == CaptionSearch::Present) == wantPresent ? std::optional<bool>(true) : std::nullopt;
    };
    for (;;) {
        if (const auto result = met())
            return *result;
        // The child's end may have changed the caption: one more look decides.
        if (programEndRequested() || deadline.hasExpired() || (wait.child && wait.child->hasExited()))
            return met().value_or(false);
        pause(int(std::min<qint64>(kPollMs, std::max<qint64>(deadline.remainingTime(), 1))),
              wait.processEvents);
    }
}

} // namespace

void requestProgramEnd()
{
    endRequested() = true;
}

bool programEndRequested()
{
    return endRequested();
}

void clearProgramEndRequest()
{
    endRequested() = false;
}

bool waitWhileCaption(const QString &caption, const CaptionWait &wait)
{
    return waitFor(caption, false, wait);
}

bool waitUntilCaption(const QString &caption, const CaptionWait &wait)
{
    return waitFor(caption, true, wait);
}

bool waitForExit(const StartedProgram &child, int boundMs)
{
    if (child.pid() <= 0)
        return false;
    const QDeadlineTimer deadline(std::max(boundMs, 0), Qt::PreciseTimer);
    if (child.hasExited())
        return true;
    const ExitSignal exitSignal(child.pid()); // the child is not reaped yet: the pid is still its own
    for (;;) {
        if (child.hasExited())
            return true;
        if (deadline.hasExpired() || programEndRequested())
            return false;
        // The child's end wakes the pause at once where the kernel tells it; else it is looked for often.
        const int lookMs = exitSignal.fd() >= 0 ? kPollMs : kPollMs / 5;
        pause(int(std::min<qint64>(lookMs, std::max<qint64>(deadline.remainingTime(), 1))), true,
              QEventLoop::ExcludeUserInputEvents, exitSignal.fd());
    }
}

void waitOut(int ms)
{
    const QDeadlineTimer deadline(std::max(ms, 0), Qt::PreciseTimer);
    while (!deadline.hasExpired())
        pause(int(std::max<qint64>(deadline.remainingTime(), 1)), true, QEventLoop::ExcludeUserInputEvents);
}

} // namespace kld::platform
