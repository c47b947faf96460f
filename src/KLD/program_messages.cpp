/*
 * Passes a text to the installed handler if there is one, otherwise to the message box; installing
 * an empty handler therefore brings the box back.
 */
#include "program_messages.h"

#include "mbox.h"
#include "shared_state.h"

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
    if (installed()) {
        installed()(text, wait);
        return;
    }
    state().MessageText = text;
    ShowMBox(wait ? Modality::Modal : Modality::Modeless);
}

} // namespace kld::program_messages
