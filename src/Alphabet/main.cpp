// KLDA.lge: the alphabet program, started by the logon's lesson choice with no command line.
#include "alphabet_form.h"
#include "alphabet_main.h"
#include "platform/widgets/screen.h"
#include "shared/forms/loaded_forms.h"

int main(int argc, char **argv)
{
    kld::platform::CourseApplication app(argc, argv); // the form shrinks to fit a small screen
    QApplication::setApplicationName(QStringLiteral("KLDA"));
    QApplication::setQuitOnLastWindowClosed(false); // the program runs while its form is loaded
    kld::alphabet::installMessageHandler();
    int result = 0;
    if (kld::alphabet::Main() && !kld::forms::programEnded())
        result = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qDeleteAll(kld::forms::loadedForms());
    return result;
}
