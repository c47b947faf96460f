/*
 * Keeps one launcher for the whole process, empty at first; start() calls it when one is set and
 * otherwise goes to startProgram(), the real start.
 */
#include "launcher.h"

#include "platform/paths.h"
#include "platform/runtime_error.h"

namespace kld::launcher {

namespace {
Launcher &current()
{
    static Launcher launcher;
    return launcher;
}
} // namespace

Launcher setLauncher(Launcher launcher)
{
    Launcher previous = std::move(current());
    current() = std::move(launcher);
    return previous;
}

platform::StartedProgram startProgram(const Start &start)
{
    try {
        return platform::startProgram(platform::programPath(start.program), start.arguments, start.style);
    } catch (const platform::RuntimeError &) {
        // Only a platform::RuntimeError ends as no program; other exceptions reach the caller.
        return {};
    }
}

platform::StartedProgram start(const Start &request)
{
    return current() ? current()(request) : startProgram(request);
}

} // namespace kld::launcher
