// KLDP, the word-drop game's picture player: writes one picture into the temporary file, from
// which the game loads it, and ends.
#include "shared/players/picture_player.h"
#include "shared/players/player_frame.h"

int main(int argc, char **argv)
{
    return kld::players::runPlayer(argc, argv, kld::players::serveTemporaryPicture);
}
