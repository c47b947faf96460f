/*
 * Builds the one SharedState when state() is first called.
 */
#include "shared_state.h"

namespace kld {

SharedState &state()
{
    static SharedState shared;
    return shared;
}

} // namespace kld
