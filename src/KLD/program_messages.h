#pragma once
// The program's own message box (MBox), as the program's routines show a text in it. Tests may
// install a recorder in its place.
#include <QString>

#include <functional>

namespace kld::program_messages {

// wait: true when the caller waits for the box to be closed (a modal box).
using Handler = std::function<void(const QString &text, bool wait)>;

// Returns the previous handler so that a test can put it back.
Handler setHandler(Handler handler);
void show(const QString &text, bool wait);

} // namespace kld::program_messages
