// KLDRES: serves one request of the conversation program (a text, a picture or a recording), then ends.
#include "resource_program.h"

int main(int argc, char **argv)
{
    return kld::kldres::run(argc, argv);
}
