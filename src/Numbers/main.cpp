// KLDNBRE and KLDNBRS (one source, two bundles): says one number or ordinal, then ends.
#include "numbers.h"

#include "shared/players/player_frame.h"

int main(int argc, char **argv)
{
    return kld::players::runPlayer(argc, argv, kld::numbers::serve);
}
