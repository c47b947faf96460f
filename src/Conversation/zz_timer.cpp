#include "zz_timer.h"

#include "shared/forms/loaded_forms.h"

#include "platform/widgets/published_caption.h"

namespace kld::conversation {

ZzTimer::ZzTimer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zzTimer"));
    platform::setFormCaption(this, QStringLiteral("Timer Monitor"));
    forms::registerForm(this);
}

} // namespace kld::conversation
