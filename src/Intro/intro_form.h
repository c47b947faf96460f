#pragma once
// The narrated introduction: a hidden form whose timer speaks the narration while the logon screen
// waits for a password.
//
// The first tick plays the chime "S0"; two seconds later the second tick speaks the sixteen parts,
// each followed by a short pause, looking before each part whether the logon screen still waits:
// once it does not (the learner has logged on, or the main program has ended) the program ends.
// After the sixteenth part the program ends 100 ms later. The form is loaded, never shown, so its
// "Stop" label never takes a click.
#include "platform/form_timer.h"

#include <QWidget>

class QLabel;

namespace kld::intro {

class Intro : public QWidget {
    Q_OBJECT
public:
    explicit Intro(bool english, QWidget *parent = nullptr);

    // Event handlers, callable from tests.
    void Timer1_Timer();

    bool isEnglish() const { return m_english; }

    QLabel *Label1 = nullptr;
    platform::FormTimer *Timer1 = nullptr;

private:
    const bool m_english;
};

} // namespace kld::intro
