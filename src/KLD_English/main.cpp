// KLDE: says one English sentence, word or sentence recording, then ends.
#include "english_speaker.h"

int main(int argc, char **argv)
{
    return kld::players::runPlayer(argc, argv, kld::english::serve);
}
