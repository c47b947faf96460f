#pragma once
// zzTimer, the idle monitor: a hidden form (caption "Timer Monitor") that StartIdleTimer loads while
// the program waits for the learner, when the learner's AutoShutDown is on. It watches one form of
// the program (the first loaded of "Conversation", "Practice", "Test" and "Menu"), lets the learner's
// idle minutes pass, then counts the last minute down on that form (its LabzzTimer marker, the seconds
// left in its LabMain, spoken warnings and snores) and at its end hands back to the main program and
// ends the conversation program. Activity unloads it (StopIdleTimer); the next StartIdleTimer loads a
// fresh one, whose count starts again.
//
// Its timer T ticks through plain methods, so tests run the ticks themselves. Ticks never run inside
// a wait on another program, so the prompts it plays lengthen the countdown.
#include <QPointer>
#include <QWidget>

class QLabel;

namespace kld::platform {
class FormTimer;
}

namespace kld::conversation {

class ZzTimer : public QWidget {
    Q_OBJECT
public:
    // The minute ticks, and the pause before the countdown's first second.
    static constexpr int kMinuteMs = 59000;
    static constexpr int kSecondMs = 1000;

    explicit ZzTimer(QWidget *parent = nullptr);

    void Form_Load();
    void T_Timer();
    // The monitor's unloading: when the watched form shows the countdown's marker, the marker is
    // hidden and "$SpeechOff" closes the countdown; the monitor is then no longer loaded.
    void Unload();

    // The form watched (nullptr once it is gone).
    QWidget *watchedForm() const { return m_watched; }

    platform::FormTimer *T = nullptr; // Tag "start" (idle minutes) or "continue" (the last minute)
    QLabel *FormName = nullptr;
    QLabel *UserID = nullptr;
    QLabel *SecsLeft = nullptr;
    QLabel *LabSecsLeft = nullptr;

    int MinutesLeft = 0;
    int SecondCounter = 0;
    int SecondsLeft = 0;

private:
    void startCountdown();
    void countdownTick();
    void endProgram();

    QPointer<QWidget> m_watched;
    bool m_unloaded = false;
};

} // namespace kld::conversation
