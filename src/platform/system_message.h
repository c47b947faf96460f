#pragma once
// The system's own message box (OK only, titled with the program's name), as procedures use it to
// report a failure. Qt Core cannot show a window, so a program with widgets installs a handler at start
// (kld_platform_widgets does); without one the text goes to standard error. Tests install their own.
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace kld::platform {

// The picture beside the text: a note, a warning or a failure the routine cannot get past.
enum class SystemMessageIcon { Information, Exclamation, Critical };

using SystemMessageHandler =
    std::function<void(const QString &text, const QString &title, SystemMessageIcon icon)>;

void showSystemMessage(const QString &text);
// The same box with a title of its own (a service names itself in it) and, where the routine says
// so, a warning or failure icon.
void showSystemMessage(const QString &text, const QString &title,
                       SystemMessageIcon icon = SystemMessageIcon::Information);
// Returns the previous handler so that a test can put it back.
SystemMessageHandler setSystemMessageHandler(SystemMessageHandler handler);

// A handler that shows every box alike may leave out the icon.
template <typename Handler>
    requires(!std::is_same_v<std::decay_t<Handler>, SystemMessageHandler>
             && std::is_invocable_v<Handler &, const QString &, const QString &>)
SystemMessageHandler setSystemMessageHandler(Handler handler)
{
    return setSystemMessageHandler(SystemMessageHandler(
        [shown = std::move(handler)](const QString &text, const QString &title, SystemMessageIcon) mutable {
            shown(text, title);
        }));
}

} // namespace kld::platform
