// Plovik.lge: the award certificate, started by the main program with the argument KLDPlovik.
#include "award_main.h"
#include "certificate_window.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    return kld::certificate::runCertificateProgram(argc, argv, QStringLiteral("Plovik"), [] {
        kld::award::installMessageHandler();
        return kld::award::Main(QCoreApplication::arguments().mid(1)) != nullptr;
    });
}
