#include "zz_timer.h"

#include "form_lifecycle.h"

#include "platform/widgets/published_caption.h"

namespace kld::conversation {

ZzTimer::ZzTimer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zzTimer"));
    platform::setFormCaption(this, QStringLiteral("Timer Monitor"));
    registerProgramForm(this);
}

} // namespace kld::conversation
