#pragma once
// Loading and unloading the program's forms by name.
#include "shared/forms/loaded_forms.h"

#include <QString>
#include <QWidget>

namespace kld::conversation {

// Registers a form of the program when it is made: it is loaded from now on.
void registerProgramForm(QWidget *form);

// The loaded form of that name, or a new Form (whose constructor names and registers it).
template <typename Form>
Form *loadProgramForm(const QString &name)
{
    for (QWidget *form : forms::loadedForms()) {
        if (form->objectName() == name) {
            if (auto *loaded = dynamic_cast<Form *>(form))
                return loaded;
        }
    }
    return new Form;
}

// Withdraws the form at once (hidden, no longer loaded, its caption gone) and deletes it later.
void unloadProgramForm(QWidget *form);

} // namespace kld::conversation
