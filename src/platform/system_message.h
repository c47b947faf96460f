#pragma once
// The system's own message box (OK only, titled with the program's name), as procedures use it to
// report a failure. Qt Core cannot show a window, so a program with widgets installs a handler at start
// (kld_platform_widgets does); without one the text goes to standard error. Tests install their own.
#include <QString>

#include <functional>

namespace kld::platform {

using SystemMessageHandler = std::function<void(const QString &text, const QString &title)>;

void showSystemMessage(const QString &text);
// The same box with a title of its own (a service names itself in it).
void showSystemMessage(const QString &text, const QString &title);
// Returns the previous handler so that a test can put it back.
SystemMessageHandler setSystemMessageHandler(SystemMessageHandler handler);

} // namespace kld::platform
