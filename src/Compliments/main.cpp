// KLDCompRES: says one compliment, then ends.
#include "compliments.h"

#include "shared/players/player_frame.h"

int main(int argc, char **argv)
{
    return kld::players::runPlayer(argc, argv, kld::compliments::serve);
}
