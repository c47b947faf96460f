/*
 * Runs one hidden player process per recording and keeps them from overlapping: PlayWaveForeign
 * waits for the process started last, then stores its own in the same shared record. While that
 * wait lasts, runOutsideWaits keeps due ticks in the record instead of running them, and the end
 * of the wait hands them to the event loop. A recorder, when set, takes the request before any
 * waiting.
 */
#include "speech.h"

#include "alphabet_texts.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/runtime_error.h"
#include "platform/wait.h"
#include "shared/forms/loaded_forms.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace kld::alphabet::speech {

namespace {

struct Deferred {
    QPointer<platform::FormTimer> timer;
    std::function<void()> tick;
};

struct Players {
    platform::StartedProgram last;
    int waitBoundMs = kPlayerWaitMs;
    bool waiting = false;
    Recorder recorder;
    std::vector<Deferred> deferred;
};

Players &players()
{
    static Players p;
    return p;
}

// The ticks that came due during the wait run from the event loop, each only while its timer runs.
void releaseDeferredTicks()
{
    // The list is swapped for an empty one first, so a stored tick is handed over once.
    std::vector<Deferred> due = std::exchange(players().deferred, {});
    for (Deferred &d : due) {
        if (!d.timer)
            continue;
        // With the timer as context object, destroying it cancels the call. The timer and the
        // program are asked again inside, since an earlier tick may have stopped either.
        QTimer::singleShot(0, d.timer.data(), [timer = d.timer, tick = std::move(d.tick)] {
            if (timer && timer->isRunning() && !forms::programEnded())
                tick();
        });
    }
}

void waitForLastPlayer()
{
    Players &p = players();
    if (p.last.pid() <= 0)
        return;
    p.waiting = true;
    platform::waitForExit(p.last, p.waitBoundMs);
    p.waiting = false;
    releaseDeferredTicks();
}

} // namespace

void PlayWaveForeign(const QString &wav)
{
    Players &p = players();
    if (forms::programEnded())
        return;
    if (p.recorder) {
        p.recorder(wav);
        return;
    }
    waitForLastPlayer();
    // Asked a second time because the program may have ended during the wait.
    if (forms::programEnded())
        return;
    try {
        p.last = platform::startProgram(platform::programPath(QString::fromLatin1(texts::AlphabetPlayer)), {wav},
                                        platform::WindowStyle::Hidden);
    } catch (const platform::RuntimeError &) {
        p.last = {}; // no player: nothing is heard
    }
}

bool waiting()
{
    return players().waiting;
}

void runOutsideWaits(platform::FormTimer *timer, const std::function<void()> &tick)
{
    Players &p = players();
    if (!p.waiting) {
        tick();
        return;
    }
    // One entry per timer: a later tick in the same wait is dropped and the first one's function
    // kept.
    for (const Deferred &d : p.deferred) {
        if (d.timer == timer)
            return;
    }
    p.deferred.push_back({timer, tick});
}

Recorder setRecorder(Recorder recorder)
{
    return std::exchange(players().recorder, std::move(recorder));
}

int setWaitBound(int ms)
{
    return std::exchange(players().waitBoundMs, ms);
}

void forgetLastPlayer()
{
    players().last = {};
}

} // namespace kld::alphabet::speech
