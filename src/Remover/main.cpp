// Remover.lge: the uninstaller. Nothing in the course starts it; it reads no command line.
#include "remover_main.h"
#include "shared/forms/loaded_forms.h"

#include "platform/widgets/screen.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Its forms fit a small screen. It holds no open lock of the course: it tests that lock.
    kld::platform::CourseApplication app(argc, argv, kld::platform::CourseOpenLock::None);
    QApplication::setApplicationName(QStringLiteral("Remover"));
    QApplication::setQuitOnLastWindowClosed(false); // the program runs while its form is loaded
    int result = 0;
    if (kld::remover::Main() && !kld::forms::programEnded())
        result = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qDeleteAll(kld::forms::loadedForms());
    kld::remover::leaveCaptionRegistry();
    return result;
}
