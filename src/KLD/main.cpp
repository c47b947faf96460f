// KLD, the main program of the course.
#include "main_program.h"
#include "platform/widgets/screen.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    kld::platform::CourseApplication app(argc, argv);
    kld::prepareMainProgram();
    kld::Main();
    return kld::runMainProgram(app);
}
