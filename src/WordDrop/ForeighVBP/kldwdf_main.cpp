// KLDWDF, the word-drop game's word speaker: says one word of the game, by its English name in
// English, with "_S" in Spanish, and ends.
#include "shared/players/player_frame.h"
#include "shared/players/word_speaker.h"

int main(int argc, char **argv)
{
    return kld::players::runPlayer(argc, argv, kld::players::serveWordRequest);
}
