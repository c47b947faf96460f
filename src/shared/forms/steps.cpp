/*
 * Keeps a form open and alive while steps run on it. A FormState, attached to the form as a child,
 * counts the running steps, holds their keys and filters the form's events. A close or deferred
 * delete that arrives meanwhile is swallowed and remembered, and the Step whose end brings the
 * count to zero has settle() carry it out.
 */
#include "steps.h"

#include "form_state.h"
#include "loaded_forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kld::forms {

namespace detail {

namespace {
const QString kStateName = QStringLiteral("kld_form_state");
}

FormState::FormState(QWidget *form) : QObject(form), m_form(form)
{
    setObjectName(kStateName);
    form->installEventFilter(this);
}

FormState *FormState::of(const QWidget *form, bool create)
{
    if (!form)
        return nullptr;
    if (auto *state = form->findChild<FormState *>(kStateName, Qt::FindDirectChildrenOnly))
        return state;
    return create ? new FormState(const_cast<QWidget *>(form)) : nullptr;
}

void deleteFormLater(QWidget *form)
{
    // A fresh object's deferred deletion, which takes the form with it, keeps deleteLater()'s rule
    // of when it may run.
    auto *reaper = new QObject;
    // With the form as context object the connection dies with it, so a form destroyed earlier is
    // not deleted a second time.
    QObject::connect(reaper, &QObject::destroyed, form, [form] { delete form; });
    reaper->deleteLater();
}

void FormState::settle()
{
    if (unloading || deletePending) {
        deletePending = false;
        deleteFormLater(m_form);
    } else if (closePending) {
        // The count is already zero, so the filter lets this close through; clearing the flag
        // first keeps shouldStop() from still reporting it if the form stays open.
        closePending = false;
        m_form->close();
    }
}

bool FormState::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_form || steps == 0)
        return false;
    if (event->type() == QEvent::Close) {
        // A close event starts out accepted, so swallowing it alone would still let
        // QWidget::close() hide the form.
        event->ignore();
        closePending = true;
        return true;
    }
    if (event->type() == QEvent::DeferredDelete) {
        deletePending = true;
        return true;
    }
    return false;
}

} // namespace detail

using detail::FormState;

Step::Step(QWidget *form, const char *key) : m_form(form), m_hasForm(form != nullptr), m_key(key)
{
    FormState *state = FormState::of(form);
    if (!state) {
        m_started = true;
        return;
    }
    // A refused step leaves m_started false and the count alone, so its destructor does not free
    // the key of the step still running.
    if (key && state->keys.contains(QByteArray(key)))
        return;
    ++state->steps;
    if (key)
        state->keys.append(QByteArray(key));
    m_started = true;
}

Step::~Step()
{
    FormState *state = m_started ? FormState::of(m_form, false) : nullptr;
    if (!state)
        return;
    if (m_key)
        state->keys.removeOne(QByteArray(m_key));
    // A tick inside a click handler takes the count from 2 to 1 and settles nothing; the handler's
    // own end reaches 0.
    if (--state->steps == 0)
        state->settle();
}

bool Step::shouldStop() const
{
    if (m_hasForm && !m_form)
        return true;   // the form is gone
    return forms::shouldStop(m_form);
}

bool shouldStop(const QWidget *form)
{
    if (programEnded())
        return true;
    const FormState *state = FormState::of(form, false);
    return state && (state->unloading || state->closePending);
}

bool stepRunning(const QWidget *form)
{
    const FormState *state = FormState::of(form, false);
    return state && state->steps > 0;
}

bool letEventsRun(const QWidget *form)
{
    if (programEnded())
        return false;
    // The events may destroy the form, so this is checked before shouldStop() looks into it.
    const QPointer<const QWidget> alive(form);
    QCoreApplication::processEvents();
    if (form && !alive)
        return false;
    return !shouldStop(form);
}

} // namespace kld::forms
