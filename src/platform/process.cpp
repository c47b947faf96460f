/*
 * Starts child programs with posix_spawn and reports whether and how they ended. startProgram()
 * checks the path, builds the argument and environment arrays, spawns, and puts the child's State
 * into runningChildren; the StartedProgram it returns shares that State. Later starts and
 * hasExited() calls poll the list with waitpid under childrenMutex, record how ended children
 * finished and drop them. The window style travels by name in the child's environment, where
 * startupWindowStyle() reads it back.
 */
#include "process.h"

#include "runtime_error.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kld::platform {

// Changed only under childrenMutex. Once exited is set the State has left runningChildren, so
// nothing writes it again. status has a meaning only while statusKnown is true.
struct StartedProgram::State {
    pid_t pid = 0;
    bool exited = false;
    int status = 0;
    bool statusKnown = false;
};

namespace {

// Read in both directions, so the spelling is what parent and child agree on; a style without a
// row here would reach the child as an empty value.
constexpr std::array kStyleNames{
    std::pair{WindowStyle::Hidden, "Hidden"},
    std::pair{WindowStyle::NormalFocus, "NormalFocus"},
    std::pair{WindowStyle::MinimizedFocus, "MinimizedFocus"},
    std::pair{WindowStyle::MaximizedFocus, "MaximizedFocus"},
    std::pair{WindowStyle::NormalNoFocus, "NormalNoFocus"},
    std::pair{WindowStyle::MinimizedNoFocus, "MinimizedNoFocus"},
};

// Children not yet reaped. Every start and every question reaps those that ended, so callers that
// never ask (a player started without waiting) leave no zombies behind for long.
std::mutex childrenMutex;
// Shares ownership with StartedProgram, so a child can still be reaped after its caller has
// dropped the object.
std::vector<std::shared_ptr<StartedProgram::State>> runningChildren;

// The caller holds childrenMutex.
void reapEndedChildrenLocked()
{
    std::erase_if(runningChildren, [](const std::shared_ptr<StartedProgram::State> &child) {
        int status = 0;
        // Asks for each pid by itself instead of -1, so children started by other code in this
        // process keep their exit status. WNOHANG gives 0 while the child still runs.
        const pid_t result = ::waitpid(child->pid, &status, WNOHANG);
        if (result == 0 || (result < 0 && errno == EINTR))
            return false;
        child->exited = true; // reaped now, or by someone else (ECHILD)
        // With ECHILD the result is -1: the child counts as ended, but its status stays unknown
        // and exitCode() returns empty.
        child->statusKnown = result == child->pid;
        child->status = status;
        return true;
    });
}

void checkRunnable(const QString &path)
{
    if (!path.startsWith(u'/'))
        throw RuntimeError(err::FileNotFound);
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes. Directories are refused
    // here because their execute bit would satisfy the access check below.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        throw RuntimeError(err::FileNotFound);
    if (::access(QFile::encodeName(path).constData(), X_OK) != 0)
        throw RuntimeError(err::PermissionDenied);
}

// This process's environment with the window style replaced.
std::vector<std::string> childEnvironment(WindowStyle style)
{
    const std::string prefix = std::string(kWindowStyleVariable) + '=';
    std::vector<std::string> environment;
    for (char **entry = environ; entry && *entry; ++entry) {
        // The prefix includes the '=', so a variable whose name merely begins the same way is
        // kept. An inherited entry is dropped because two entries of one name would leave it open
        // which one the child reads.
        if (std::string_view(*entry).substr(0, prefix.size()) != prefix)
            environment.emplace_back(*entry);
    }
    environment.push_back(prefix + windowStyleName(style).toStdString());
    return environment;
}

// The pointers refer into texts, which must outlive them and stay unchanged. The closing null
// marks the end of the array for posix_spawn.
std::vector<char *> pointersTo(std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Signals the child should not inherit as ignored or blocked; its own process group keeps a
// terminal's Ctrl+C for the parent from reaching it.
struct SpawnAttributes {
    posix_spawnattr_t attributes;
    SpawnAttributes()
    {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // exec resets caught signals by itself but leaves ignored ones ignored, hence the explicit
        // list.
        for (int signal : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // Group 0 makes the child the leader of a new group numbered by its own pid.
        posix_spawnattr_setpgroup(&attributes, 0);
        // Each attribute set above takes effect only when its flag is given here.
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

} // namespace

QString windowStyleName(WindowStyle style)
{
    for (const auto &[value, name] : kStyleNames) {
        if (value == style)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<WindowStyle> windowStyleFromName(const QString &name)
{
    for (const auto &[value, styleName] : kStyleNames) {
        if (name.compare(QLatin1String(styleName), Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

WindowStyle startupWindowStyle()
{
    // An unset or unknown name matches no row and falls back to NormalFocus.
    return windowStyleFromName(qEnvironmentVariable(kWindowStyleVariable))
        .value_or(WindowStyle::NormalFocus);
}

qint64 StartedProgram::pid() const
{
    return m_state ? m_state->pid : 0;
}

bool StartedProgram::hasExited() const
{
    // An object without a program counts as ended, so a loop waiting for it stops at once.
    if (!m_state)
        return true;
    std::lock_guard guard(childrenMutex);
    reapEndedChildrenLocked();
    return m_state->exited;
}

std::optional<int> StartedProgram::exitCode() const
{
    // hasExited() has to come first, since it does the reaping that fills in the status. The
    // fields can then be read without the lock because an ended State no longer changes.
    if (!hasExited() || !m_state || !m_state->statusKnown || !WIFEXITED(m_state->status))
        return std::nullopt;
    // Only the low 8 bits of the code survive: a child that calls exit(259) is reported as 3.
    return WEXITSTATUS(m_state->status);
}

StartedProgram startProgram(const QString &path, const QStringList &arguments, WindowStyle style)
{
    checkRunnable(path);
    std::vector<std::string> argumentTexts{QFile::encodeName(path).toStdString()};
    for (const QString &argument : arguments)
        argumentTexts.push_back(argument.toStdString());
    std::vector<std::string> environmentTexts = childEnvironment(style);
    // Taken only once both vectors are complete, since growing them may move the strings and leave
    // the pointers dangling.
    std::vector<char *> argv = pointersTo(argumentTexts);
    std::vector<char *> envp = pointersTo(environmentTexts);

    // Held from the spawn until the child is in the list, so no other thread reaps or changes the
    // list in between.
    std::lock_guard guard(childrenMutex);
    reapEndedChildrenLocked();
    SpawnAttributes spawn;
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], nullptr, &spawn.attributes, argv.data(), envp.data());
    // posix_spawn returns its error number instead of setting errno.
    if (error != 0)
        throw RuntimeError(error == EACCES || error == EPERM ? err::PermissionDenied : err::FileNotFound);
    StartedProgram started;
    started.m_state = std::make_shared<StartedProgram::State>();
    started.m_state->pid = pid;
    runningChildren.push_back(started.m_state);
    return started;
}

} // namespace kld::platform
