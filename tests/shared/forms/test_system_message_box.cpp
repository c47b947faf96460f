// The system's own message box as the widget programs show it: the caller's title, text and icon.
#include "platform/system_message.h"
#include "shared/forms/system_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using kld::platform::SystemMessageIcon;

namespace {

struct Shown {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
};

// Shows the message and records the box that opens, then closes it with OK: the box waits for it.
Shown showAndRead(const QString &text, const QString &title, SystemMessageIcon icon)
{
    Shown shown;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            watch.stop();
            shown = {box->windowTitle(), box->text(), box->icon(), box->isModal()};
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start();
    kld::platform::showSystemMessage(text, title, icon);
    return shown;
}

} // namespace

TEST(SystemMessageBox, ShowsTheCallersTitleTextAndIconModally)
{
    kld::forms::installSystemMessageBox();
    const struct {
        SystemMessageIcon asked;
        QMessageBox::Icon shown;
    } cases[] = {
        {SystemMessageIcon::Information, QMessageBox::Information},
        {SystemMessageIcon::Exclamation, QMessageBox::Warning},
        {SystemMessageIcon::Critical, QMessageBox::Critical},
    };
    for (const auto &c : cases) {
        const Shown shown = showAndRead(QStringLiteral("52 Bad file name or number"),
                                        QStringLiteral("Dravel Services"), c.asked);
        EXPECT_EQ(shown.title, QStringLiteral("Dravel Services"));
        EXPECT_EQ(shown.text, QStringLiteral("52 Bad file name or number"));
        EXPECT_EQ(shown.icon, c.shown) << int(c.asked);
        EXPECT_TRUE(shown.modal);
    }
    kld::platform::setSystemMessageHandler({});
}

// A handler that shows every box alike takes no icon and still receives every message.
TEST(SystemMessageBox, AHandlerWithoutIconStillReceivesTheMessages)
{
    QStringList received;
    kld::platform::setSystemMessageHandler(
        [&](const QString &text, const QString &title) { received << title + QLatin1Char('|') + text; });
    kld::platform::showSystemMessage(QStringLiteral("5 Invalid procedure call"), QStringLiteral("KLD"),
                                     SystemMessageIcon::Critical);
    EXPECT_EQ(received, QStringList{QStringLiteral("KLD|5 Invalid procedure call")});
    kld::platform::setSystemMessageHandler({});
}
