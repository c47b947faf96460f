// Diploma.lge: the diploma of the first administrator who finished all 80 levels of the verb drill.
// No program of the course starts it; it takes no command line.
#include "certificate_window.h"
#include "diploma_main.h"

int main(int argc, char **argv)
{
    return kld::certificate::runCertificateProgram(argc, argv, QStringLiteral("Diploma"), [] {
        kld::diploma::installMessageHandler();
        return kld::diploma::Main() != nullptr;
    });
}
