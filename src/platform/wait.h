#pragma once
// The one wait on other programs: poll a caption while or until it exists, with a bound.
#include <QString>

namespace kld::platform {

class StartedProgram;

struct CaptionWait {
    int boundMs = 0;                        // give up after this long (0: test once)
    const StartedProgram *child = nullptr;  // stop early once this child has ended
    bool processEvents = true;              // let the caller's windows paint while it waits
};

// Both return whether the condition was met when they returned. The caption is tested every
// ~50 ms, as by captionExists() (this process's own windows included).
bool waitWhileCaption(const QString &caption, const CaptionWait &wait);
bool waitUntilCaption(const QString &caption, const CaptionWait &wait);

} // namespace kld::platform
