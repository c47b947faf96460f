/*
 * Shows the text in state().MessageText, then sets state().MessageAnswer to false.
 */
#include "mbox.h"

#include "conversation_state.h"

#include "platform/system_message.h"

namespace kld::conversation {

void ShowMBox()
{
    platform::showSystemMessage(state().MessageText);
    state().MessageAnswer = false;
}

} // namespace kld::conversation
