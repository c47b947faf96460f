/*
 * Passes a message to the process-wide handler, or prints it to standard error as "title: text"
 * when none is installed.
 */
#include "system_message.h"

#include <QCoreApplication>

#include <cstdio>

namespace kld::platform {

namespace {
SystemMessageHandler &currentHandler()
{
    // Built on first use, so a handler can be installed even during static initialization.
    static SystemMessageHandler handler;
    return handler;
}
} // namespace

void showSystemMessage(const QString &text)
{
    showSystemMessage(text, QCoreApplication::applicationName());
}

void showSystemMessage(const QString &text, const QString &title, SystemMessageIcon icon)
{
    if (currentHandler())
        currentHandler()(text, title, icon);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
}

SystemMessageHandler setSystemMessageHandler(SystemMessageHandler handler)
{
    // An empty handler brings back the standard-error output.
    return std::exchange(currentHandler(), std::move(handler));
}

} // namespace kld::platform
