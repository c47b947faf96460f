#pragma once
// Inside the forms layer: what it keeps about each form (its steps, a deferred close or delete, its
// unloading). Not for the programs; they use loaded_forms.h and steps.h.
#include <QByteArrayList>
#include <QObject>

class QWidget;

namespace kld::forms::detail {

class FormState : public QObject {
public:
    explicit FormState(QWidget *form);

    // The form's state, made on first use; nullptr for no form.
    static FormState *of(const QWidget *form, bool create = true);

    int steps = 0;
    QByteArrayList keys;          // keys of the exclusive steps that run
    bool closePending = false;    // close() asked for during a step
    bool deletePending = false;   // deletion asked for during a step
    bool unloading = false;

    // After the outermost step: the deferred deletion, or else the deferred close.
    void settle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
};

// Deletes the form later, from the event loop, as deleteLater() does; also when an earlier
// deleteLater() of the form was held back during a step (Qt drops a second one then).
void deleteFormLater(QWidget *form);

} // namespace kld::forms::detail
