#pragma once
// Steps of a form, and the yield at its event points.
//
// A step is anything that runs on a form and may let events run meanwhile: a timer's tick, a click
// or key handler that plays, waits or shows a message box. Events that run inside a step could
// otherwise close or delete the form under its own feet. So, while at least one step runs on a form:
//   - close() of the form (its own call, Esc, an exit button, a queued click, the window manager's
//     close or Alt+F4) is deferred until the outermost step returns, and then takes place as usual;
//   - deleting the form (unloadForm(), deleteLater()) is deferred the same way;
//   - the step learns that it should stop early: Step::shouldStop() and letEventsRun() tell it.
//
// A handler marks itself with a Step for as long as it runs:
//
//     void Drill::Timer2_Timer()
//     {
//         const forms::Step step(this);
//         ...
//         if (!forms::letEventsRun(this))   // the queued clicks and keys run here
//             return;                       // the form is closing or unloading: stop now
//         ...
//     }   // a close asked for meanwhile takes effect here
//
// A step with a key is exclusive: while a step with the same key runs on the form, a second one is
// refused and its handler returns at once. Input that arrives while a handler waits (a second click
// on the same button, Enter on a list) therefore never starts the same work twice:
//
//     void Logon::LabStart_Click(int index)
//     {
//         const forms::Step step(this, "LessonChoice");
//         if (!step.started())
//             return;                       // the lesson choice is already under way
//         ...
//     }
//
// Everything runs on the program's one user-interface thread.
#include <QPointer>
#include <QWidget>

namespace kld::forms {

class Step {
public:
    // A step on form (nullptr: a step of the program as a whole, which only the end can stop).
    explicit Step(QWidget *form, const char *key = nullptr);
    ~Step();
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;

    // False when a step with the same key already runs on the form: this one does nothing.
    bool started() const { return m_started; }
    // True once the form is unloading or asked to close, or the program is ending.
    bool shouldStop() const;

private:
    QPointer<QWidget> m_form;
    bool m_hasForm;
    const char *m_key;
    bool m_started = false;
};

// The yield of the event points: runs the queued events now (clicks, keys, timer ticks, painting),
// then says whether the step on form should go on: false once the form is unloading, asked to close
// or gone, or the program is ending. Runs nothing once the program is ending.
bool letEventsRun(const QWidget *form);

// Whether a step runs on the form now.
bool stepRunning(const QWidget *form);
// What Step::shouldStop() says for a step on the form.
bool shouldStop(const QWidget *form);

} // namespace kld::forms
