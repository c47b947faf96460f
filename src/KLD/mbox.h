#pragma once
// MBox: the main program's message box, the course's box (shared/forms/message_box.h) with the main
// program's preset. The caller puts the text into MessageText and shows the box; a text with a "?"
// anywhere is a question (OK and Cancel), any other text gets one OK. MessageAnswer is True only
// after OK on a question; each box starts by setting it False.
#include "shared/forms/message_box.h"

namespace kld {

using forms::Modality;

class MBox : public forms::MessageBox {
    Q_OBJECT
public:
    explicit MBox(QWidget *parent = nullptr);

protected:
    // The program's pointer placement (its case 5), which keeps the last target as its other cases do.
    void placePointer() override;
};

// Shows MessageText in a new box. Modal waits until it has closed (other timers keep running);
// modeless returns at once. Returns the box while it is open (nullptr after a modal show, and when
// the program is ending, which shows no box and answers False).
MBox *ShowMBox(Modality modality);

} // namespace kld
