/*
 * Starts the course's other programs and waits for them within a bound. A start that fails with a
 * RuntimeError comes back as an empty optional, so callers test the result. Each wait holds a
 * WaitScope, and the depth these scopes share tells the rest of the game that a wait is on.
 */
#include "players.h"

#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/wait.h"
#include "shared/forms/loaded_forms.h"

namespace kld::worddrop {

std::optional<platform::StartedProgram> startCourseProgram(const QString &program, const QString &argument,
                                                           platform::WindowStyle style)
{
    if (forms::programEnded())
        return std::nullopt;
    try {
        return platform::startProgram(platform::programPath(program), {argument}, style);
    } catch (const platform::RuntimeError &) {
        return std::nullopt;
    }
}

std::optional<platform::StartedProgram> runCourseProgram(const QString &program, const QString &argument,
                                                         platform::WindowStyle style, int boundMs)
{
    auto started = startCourseProgram(program, argument, style);
    if (started)
        waitForCourseProgram(*started, boundMs);
    return started;
}

void waitForCourseProgram(const platform::StartedProgram &program, int boundMs)
{
    const WaitScope waiting;
    platform::waitForExit(program, boundMs);
}

bool endedNormally(const platform::StartedProgram &program)
{
    // The exit code is read only after the exit, so a program still running past its bound counts
    // as not ended normally.
    return program.hasExited() && program.exitCode() == 0;
}

namespace {
int &waitDepth()
{
    // A count, not a flag: when an inner scope of two ends, the depth is still 1 and active()
    // stays true.
    static int depth = 0;
    return depth;
}
} // namespace

WaitScope::WaitScope()
{
    ++waitDepth();
}

WaitScope::~WaitScope()
{
    --waitDepth();
}

bool WaitScope::active()
{
    return waitDepth() > 0;
}

} // namespace kld::worddrop
