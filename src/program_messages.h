#pragma once
// The program's own message box, as the text routines and the verb-drill content reach it. The
// message box form installs itself here when the program starts; tests install a recorder. Without
// a handler the text goes to the log, so nothing is lost and nothing blocks.
#include <QString>

#include <functional>

namespace kld::program_messages {

// wait: true when the caller waits for the box to be closed (a modal box).
using Handler = std::function<void(const QString &text, bool wait)>;

// Returns the previous handler so that a test can put it back.
Handler setHandler(Handler handler);
void show(const QString &text, bool wait);

} // namespace kld::program_messages
