#pragma once
// The waits on other programs: poll a caption while or until it exists, or wait for a started
// program to exit; each with a bound.
#include <QString>

namespace kld::platform {

class StartedProgram;

struct CaptionWait {
    int boundMs = 0;                        // give up after this long (0: test once)
    const StartedProgram *child = nullptr;  // stop early once this child has ended
    bool processEvents = true;              // let the caller's windows paint while it waits
};

// Both return whether the condition was met when they returned. The caption is tested every
// ~50 ms, as by searchCaption() (this process's own windows included); a search that fails ends the
// wait at once, unmet.
bool waitWhileCaption(const QString &caption, const CaptionWait &wait);
bool waitUntilCaption(const QString &caption, const CaptionWait &wait);

// Waits until the started program has exited, for at most boundMs; true when it has. The caller's
// windows keep painting, but no user input is handled meanwhile: keys and clicks wait in the queue
// and are served after the wait, in the state of that moment. Returns false at once for no program.
bool waitForExit(const StartedProgram &child, int boundMs);

} // namespace kld::platform
