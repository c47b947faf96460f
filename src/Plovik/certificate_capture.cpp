/*
 * Renders the widget into a pixmap and replaces the clipboard's content with it; on failure the
 * old content stays.
 */
#include "certificate_capture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace kld::certificate {

bool copyToClipboard(QWidget *form)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QPixmap image = form->grab();
    if (!clipboard || image.isNull())
        return false;
    clipboard->clear();
    clipboard->setPixmap(image);
    return true;
}

} // namespace kld::certificate
