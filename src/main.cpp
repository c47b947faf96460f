// KLD, the main program of the course.
#include "drill_form.h"
#include "kld_resources.h"
#include "logon.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/system_message_box.h"
#include "startup.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KLD"));
    // The program runs while one of its forms is loaded, shown or hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    kld::forms::installSystemMessageBox();
    if (kld::platform::hasResource(QString::fromLatin1(kld::res::ProgramIcon))) {
        QPixmap icon;
        icon.loadFromData(kld::platform::loadResource(QString::fromLatin1(kld::res::ProgramIcon)));
        QApplication::setWindowIcon(icon);
    }

    kld::Logon::drillFormFactory() = [] { return kld::forms::loadForm<kld::S1>(QStringLiteral("S1")); };
    kld::setLogonLoader([] { new kld::Logon; });
    kld::Main();
    if (kld::forms::programEnded() || kld::forms::loadedForms().isEmpty())
        return 0;
    return app.exec();
}
