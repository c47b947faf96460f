// KLDSetup, the course's installer: names the first administrator of a new installation and then
// goes on as the main program. Built from the main program's sources, it uses its content (KLD.rcc
// beside it).
#include "main_program.h"
#include "platform/widgets/screen.h"
#include "platform/resources.h"
#include "setup_new_user.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    kld::platform::CourseApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty(kld::platform::kResourceBundleVariable))
        kld::platform::useResourceBundle(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KLD.rcc")));
    kld::prepareMainProgram();
    kld::StartSetup();
    return kld::runMainProgram(app);
}
