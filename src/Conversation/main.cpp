// KLDC, the conversation course: a dictation test, practice and listening over twenty levels.
#include "utilities.h"

#include "shared/forms/loaded_forms.h"
#include "shared/forms/system_message_box.h"

#include "platform/widgets/screen.h"

#include <QApplication>

int main(int argc, char **argv)
{
    kld::platform::CourseApplication app(argc, argv); // its forms fit a small screen
    QApplication::setApplicationName(QStringLiteral("KLDC"));
    // The program runs while one of its forms is loaded, shown or hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    kld::forms::installSystemMessageBox();
    kld::conversation::Main();
    if (kld::forms::programEnded() || kld::forms::loadedForms().isEmpty())
        return 0;
    return app.exec();
}
