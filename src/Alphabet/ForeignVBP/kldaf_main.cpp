// KLDAF, the alphabet player: says one letter, word or prompt of the alphabet program and ends.
#include "shared/players/player_frame.h"
#include "shared/players/word_speaker.h"

int main(int argc, char **argv)
{
    return kld::players::runPlayer(argc, argv, kld::players::serveWordRequest);
}
