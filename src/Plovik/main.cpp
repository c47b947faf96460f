// Plovik.lge: the award certificate, started by the main program with the argument KLDPlovik.
#include "award_main.h"
#include "platform/widgets/screen.h"
#include "shared/forms/loaded_forms.h"
#include "yeehaa.h"

#include <QApplication>

int main(int argc, char **argv)
{
    kld::platform::CourseApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plovik"));
    QApplication::setQuitOnLastWindowClosed(false); // the program runs while its form is loaded
    kld::award::installMessageHandler();
    int result = 0;
    if (kld::award::Main(app.arguments().mid(1)) && !kld::forms::programEnded())
        result = app.exec();
    // Unloads what is still loaded (the music stops with its form).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qDeleteAll(kld::forms::loadedForms());
    return result;
}
