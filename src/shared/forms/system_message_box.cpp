#include "system_message_box.h"

#include "platform/system_message.h"

#include <QMessageBox>

namespace kld::forms {

void installSystemMessageBox()
{
    platform::setSystemMessageHandler([](const QString &text, const QString &title) {
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
    });
}

} // namespace kld::forms
