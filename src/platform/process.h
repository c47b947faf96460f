#pragma once
// Starting another program of the course: an absolute path and an argument list, never a shell or a
// joined command line, so no argument can change what is run. The caller's window style travels to
// the child in an environment variable; the child reads it with startupWindowStyle().
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kld::platform {

inline constexpr const char *kWindowStyleVariable = "KLD_WINDOW_STYLE";

// How the started program should show its first window.
enum class WindowStyle {
    Hidden,
    NormalFocus,
    MinimizedFocus,
    MaximizedFocus,
    NormalNoFocus,
    MinimizedNoFocus,
};

QString windowStyleName(WindowStyle style);
std::optional<WindowStyle> windowStyleFromName(const QString &name); // case ignored

// The style this program was started with; NormalFocus when started otherwise (from the desktop).
WindowStyle startupWindowStyle();

// A started child. The child outlives this object and its parent; the object only tells whether
// it has ended (and reaps it, so no zombie is left behind).
class StartedProgram {
public:
    StartedProgram() = default; // no program
    qint64 pid() const;
    bool hasExited() const;
    // The exit code once it ended normally; empty while it runs or when a signal ended it.
    std::optional<int> exitCode() const;

    struct State;

private:
    friend StartedProgram startProgram(const QString &, const QStringList &, WindowStyle);
    std::shared_ptr<State> m_state;
};

// Starts the program at the absolute `path` with exactly these arguments and returns at once.
// Throws RuntimeError 53 (File not found) for a relative, missing or non-file path, 70 (Permission
// denied) when it may not be run.
StartedProgram startProgram(const QString &path, const QStringList &arguments,
                            WindowStyle style = WindowStyle::NormalFocus);

} // namespace kld::platform
