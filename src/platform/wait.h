#pragma once
// The waits on other programs: poll a caption while or until it exists, or wait for a started
// program to exit; each with a bound. And the program's end, which cuts every wait short.
//
// Waits sleep between their looks (no CPU is spent while waiting). Once the program has been asked
// to end (requestProgramEnd(), which forms::endProgram() calls), a running wait returns at once and
// a new one returns without waiting, so a handler that was waiting winds up straight away.
#include <QString>

namespace kld::platform {

class StartedProgram;

// The program has been asked to end: every wait ends at once from now on.
void requestProgramEnd();
bool programEndRequested();
// For tests: forget an earlier request.
void clearProgramEndRequest();

struct CaptionWait {
    int boundMs = 0;                        // give up after this long (0: test once)
    const StartedProgram *child = nullptr;  // stop early once this child has ended
    bool processEvents = true;              // let the caller's windows paint while it waits
};

// Both return whether the condition was met when they returned. The caption is tested every
// ~50 ms, as by searchCaption() (this process's own windows included); a search that fails ends the
// wait at once, unmet. With processEvents, every event of the caller runs meanwhile (timers,
// painting, clicks and keys): a handler that waits keeps its screen usable, and guards itself
// against being started again (forms::Step with a key).
bool waitWhileCaption(const QString &caption, const CaptionWait &wait);
bool waitUntilCaption(const QString &caption, const CaptionWait &wait);

// Waits until the started program has exited, for at most boundMs; true when it has. The caller's
// windows keep painting, but no user input is handled meanwhile: keys and clicks wait in the queue
// and are served after the wait, in the state of that moment. Returns false at once for no program.
bool waitForExit(const StartedProgram &child, int boundMs);

// Waits ms milliseconds, never less; the caller's windows keep painting but, as in waitForExit(), no
// user input is handled meanwhile.
void waitOut(int ms);

} // namespace kld::platform
