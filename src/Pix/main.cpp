// PIX, the second build of the picture player: writes one picture of its set to "<name>.jpg" in the
// temporary folder and ends.
#include "shared/players/picture_player.h"
#include "shared/players/player_frame.h"

int main(int argc, char **argv)
{
    return kld::players::runPlayer(argc, argv, kld::players::servePictureTarget);
}
