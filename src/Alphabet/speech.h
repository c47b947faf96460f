#pragma once
// The alphabet player's requests: every letter, word, translation and prompt the learner hears is
// one run of KLDAF, started hidden with the recording's name as its one argument.
//
// Requests are heard one after another: each first waits (at most kPlayerWaitMs) for the player
// started last to end, then starts its own player and returns. No user input is handled during the
// wait (it is served afterwards), and no timer step of the program runs inside it: a tick that comes
// due meanwhile runs once the wait is over (runOutsideWaits).
#include <QString>

#include <functional>

namespace kld::platform {
class FormTimer;
}

namespace kld::alphabet::speech {

inline constexpr int kPlayerWaitMs = 15000;

// Starts KLDAF for the recording once the player started before has ended. Nothing is started once
// the program is ending; a missing player is silent.
void PlayWaveForeign(const QString &wav);

// True while a request waits for the player before it.
bool waiting();

// Runs the timer's tick now, or, when it comes due while a request waits, once the wait is over
// (from the event loop, and only if the timer still runs then). A tick deferred twice runs once.
void runOutsideWaits(platform::FormTimer *timer, const std::function<void()> &tick);

// For tests and benchmarks: requests go to the recorder instead of starting KLDAF (nothing is
// waited for then); an empty recorder starts the player again. Returns the previous one.
using Recorder = std::function<void(const QString &request)>;
Recorder setRecorder(Recorder recorder);
// For tests: the bound of the wait on the player before (kPlayerWaitMs); returns the previous one.
int setWaitBound(int ms);
// For tests: forget the player started last.
void forgetLastPlayer();

} // namespace kld::alphabet::speech
