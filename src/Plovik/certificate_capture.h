#pragma once
// The capture of a certificate: the window's own image, as it shows now, put on the clipboard for
// the learner to paste elsewhere. The caller hides its buttons and ornaments first. Neither the
// screen around the window nor a synthetic key press is involved.
#include <QPixmap>

class QWidget;

namespace kld::certificate {

// False when the window gives no image or there is no clipboard.
bool copyToClipboard(QWidget *form);

} // namespace kld::certificate
