/*
 * Holds the one shared GameState, built on the first call to state().
 */
#include "word_drop_state.h"

namespace kld::worddrop {

GameState &state()
{
    static GameState game;
    return game;
}

} // namespace kld::worddrop
