// KLDI.lge: the course's introduction, the narration or the guided tour, chosen by the command line.
#include "intro_program.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/system_message_box.h"

#include "platform/widgets/screen.h"

#include <QApplication>

int main(int argc, char **argv)
{
    kld::platform::CourseApplication app(argc, argv); // its forms fit a small screen
    QApplication::setApplicationName(QStringLiteral("KLDI"));
    QApplication::setQuitOnLastWindowClosed(false); // the program runs while a form is loaded
    kld::forms::installSystemMessageBox();
    int result = 0;
    if (kld::intro::Main(app.arguments().mid(1)) && !kld::forms::programEnded())
        result = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qDeleteAll(kld::forms::loadedForms());
    return result;
}
