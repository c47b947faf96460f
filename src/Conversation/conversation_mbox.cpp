#include "conversation_mbox.h"

#include "conversation_state.h"
#include "form_ops.h"

namespace kld::conversation {

MBox::MBox(QWidget *parent)
    : MessageBox(forms::boxes::conversation(), state().MessageText, state().LearningLanguage,
                 forms::AnswerSlot(&state().MessageAnswer), parent)
{
}

void MBox::loadPicture(QLabel *icon, const QString &name)
{
    LoadControlPicture(icon, name);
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
