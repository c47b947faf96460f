/*
 * Builds the shared state at the first call; later calls get the same instance.
 */
#include "conversation_state.h"

namespace kld::conversation {

ConversationState &state()
{
    static ConversationState shared;
    return shared;
}

} // namespace kld::conversation
