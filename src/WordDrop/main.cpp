// KLDWD, the word-drop game: the learner drags the matching word onto each picture.
#include "utilities.h"

#include "shared/forms/loaded_forms.h"
#include "shared/forms/system_message_box.h"

#include "platform/widgets/screen.h"

#include <QApplication>

int main(int argc, char **argv)
{
    kld::platform::CourseApplication app(argc, argv); // its forms fit a small screen
    QApplication::setApplicationName(QStringLiteral("KLDWD"));
    // The program runs while one of its forms is loaded, shown or hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    kld::forms::installSystemMessageBox();
    if (!kld::worddrop::Main())
        return 0;
    return app.exec();
}
