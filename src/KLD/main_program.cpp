/*
 * Prepares the process before the start routine opens its forms, then decides whether an event
 * loop is needed at all.
 */
#include "main_program.h"

#include "drill_form.h"
#include "kld_resources.h"
#include "logon.h"
#include "platform/widgets/picture_reading.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/system_message_box.h"
#include "startup.h"
#include "users.h"

#include <QApplication>
#include <QIcon>

namespace kld {

void prepareMainProgram()
{
    QApplication::setApplicationName(QStringLiteral("KLD"));
    // The program runs while one of its forms is loaded, shown or hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    forms::installSystemMessageBox();
    if (platform::hasResource(QString::fromLatin1(res::ProgramIcon))) {
        QApplication::setWindowIcon(
            platform::loadPixmapData(platform::loadResource(QString::fromLatin1(res::ProgramIcon))));
    }
    // Stored as functions, so no form is created here; loadForm runs when a factory is called.
    Logon::drillFormFactory() = [] { return forms::loadForm<S1>(QStringLiteral("S1")); };
    Logon::usersFormFactory() = [] { return forms::loadForm<Users>(QStringLiteral("Users")); };
    setLogonLoader([] { new Logon; });
}

int runMainProgram(QApplication &app)
{
    // The start routine may have ended the program or left no form loaded. Closing the last window
    // does not quit, so a loop entered then might never stop.
    if (forms::programEnded() || forms::loadedForms().isEmpty())
        return 0;
    return app.exec();
}

} // namespace kld
