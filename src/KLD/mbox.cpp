/*
 * Binds the shared message box to this program's state: MessageText must be set before
 * construction, and the answer returns through the slot.
 */
#include "mbox.h"

#include "shared_state.h"
#include "system_services.h"

namespace kld {

MBox::MBox(QWidget *parent)
    : forms::MessageBox(forms::boxes::mainProgram(), state().MessageText, state().LearnerCode,
                        forms::AnswerSlot(&state().MessageAnswer), parent)
{
}

void MBox::placePointer()
{
    MovePointerTo(this, 5);
}

MBox *ShowMBox(Modality modality)
{
    return static_cast<MBox *>(forms::showMessageBox(new MBox, modality));
}

} // namespace kld
