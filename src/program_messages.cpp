/*
 * Keeps one handler for the whole program in a function-local static, built at first use, which
 * setHandler() swaps and show() calls.
 */
#include "program_messages.h"

#include <QDebug>

namespace kld::program_messages {

namespace {
Handler &installed()
{
    static Handler handler;
    return handler;
}
} // namespace

Handler setHandler(Handler handler)
{
    return std::exchange(installed(), std::move(handler));
}

void show(const QString &text, bool wait)
{
    if (installed())
        installed()(text, wait);
    else
        qWarning().noquote() << text;
}

} // namespace kld::program_messages
