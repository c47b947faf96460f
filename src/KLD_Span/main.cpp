// KLDS: says one Spanish sentence, word or sentence recording, then ends.
#include "spanish_speaker.h"

int main(int argc, char **argv)
{
    return kld::players::runPlayer(argc, argv, kld::spanish::serve);
}
