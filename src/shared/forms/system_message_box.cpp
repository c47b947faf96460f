/*
 * Hands the platform layer a handler that shows each system message in a Qt box, its icon
 * translated by boxIcon().
 */
#include "system_message_box.h"

#include "platform/system_message.h"

#include <QMessageBox>

namespace kld::forms {

namespace {
QMessageBox::Icon boxIcon(platform::SystemMessageIcon icon)
{
    switch (icon) {
    case platform::SystemMessageIcon::Exclamation:
        return QMessageBox::Warning;
    case platform::SystemMessageIcon::Critical:
        return QMessageBox::Critical;
    case platform::SystemMessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}
} // namespace

void installSystemMessageBox()
{
    platform::setSystemMessageHandler(
        [](const QString &text, const QString &title, platform::SystemMessageIcon icon) {
            QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok);
            // Blocks the caller until the box is dismissed, but in a nested event loop, so timers
            // and other queued events still run meanwhile.
            box.exec();
        });
}

} // namespace kld::forms
