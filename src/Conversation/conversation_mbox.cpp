#include "conversation_mbox.h"

#include "conversation_state.h"
#include "form_ops.h"
#include "kldres_names.h"
#include "system.h"
#include "requests.h"

namespace kld::conversation {

MBox::MBox(QWidget *parent)
    : MessageBox(forms::boxes::conversation(), state().MessageText, state().LearningLanguage,
                 forms::AnswerSlot(&state().MessageAnswer), parent)
{
}

void MBox::loadPicture(QLabel *icon, const QString &name)
{
    // Straight from the program's own pictures, never through the temporary file: a box that reports
    // a failed picture must not fail the same way and open another box.
    forms::MessageBox::loadPicture(icon, name);
    System().PlayWave(QString::fromLatin1(kldres::Pause5));
    yieldToEvents();
}

void MBox::placePointer()
{
    PointToControl(this, 4);
}

void ShowMBox()
{
    forms::showMessageBox(new MBox, forms::Modality::Modal);
}

} // namespace kld::conversation
