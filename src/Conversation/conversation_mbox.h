#pragma once
// MBox: the conversation program's message box, the course's box (shared/forms/message_box.h) in
// this program's variant: a question mark or exclamation picture from the program's own pictures, a
// smaller box, "El Método Quorvin" and "Cancela" for the Spanish interface, the pointer on the first
// button. The caller puts the text into state().MessageText and shows the box modally; a question
// (a text with "?") answers in state().MessageAnswer: True for OK, False for Cancel, the single OK
// or Esc.
#include "shared/forms/message_box.h"

namespace kld::conversation {

class MBox : public forms::MessageBox {
    Q_OBJECT
public:
    explicit MBox(QWidget *parent = nullptr);

protected:
    void loadPicture(QLabel *icon, const QString &name) override;
    void placePointer() override;
};

// Shows state().MessageText in a new box and waits until it has closed (the program's timers keep
// running). Shows nothing once the program is ending.
void ShowMBox();

} // namespace kld::conversation
