/*
 * Lists forms as loaded and withdraws them; the delete waits for the event loop, so a form's own
 * handler may unload it.
 */
#include "form_lifecycle.h"

#include "platform/widgets/published_caption.h"

namespace kld::conversation {

void registerProgramForm(QWidget *form)
{
    forms::registerForm(form);
}

void unloadProgramForm(QWidget *form)
{
    if (!form)
        return;
    form->hide();
    form->setObjectName(QString());
    form->setParent(nullptr);
    form->deleteLater();
}

} // namespace kld::conversation
