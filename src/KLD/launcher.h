#pragma once
// How the main program starts the players of the course: a program of the course folder (SRC/) by
// its file name, with its arguments and a window style, never waited for here. Tests put a
// launcher of their own in its place, to keep a record of what was started or to start something
// else.
#include "platform/process.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kld::launcher {

struct Start {
    QString program;         // file name in SRC/, "KLDE.lge"
    QStringList arguments;
    platform::WindowStyle style = platform::WindowStyle::NormalFocus;
};

// Starts the program; an empty StartedProgram when it could not be started.
using Launcher = std::function<platform::StartedProgram(const Start &start)>;

// Puts a launcher in place and returns the one it replaces; an empty one restores the real start.
Launcher setLauncher(Launcher launcher);

// Starts a program through the launcher in place. A program that cannot be started (missing, not
// runnable) goes unnoticed: the result is then no program.
platform::StartedProgram start(const Start &start);

// The real start: SRC/<program> with the arguments.
platform::StartedProgram startProgram(const Start &start);

} // namespace kld::launcher
