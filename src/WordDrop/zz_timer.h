#pragma once
// zzTimer: the word-drop game's idle monitor. Loaded while the learner's automatic shut-down is on,
// it counts the learner's idle minutes with a click each minute, then runs a last countdown of about
// a minute: the sleeping picture in the game's picture box, snores, the seconds left on screen and
// two warnings, and at its end it says that the game was inactive and ends the program (the main
// program is not started). The game unloads it on the learner's activity and restarts it.
//
// A small frameless window of the game form (above it, without a task-bar entry), below the middle
// of the screen, shown only during the countdown. Its timer Tmr runs the phases by its Tag.
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace kld::platform {
class FormTimer;
}

namespace kld::worddrop {

class System;
class WordDrop;

class ZzTimer : public QWidget {
    Q_OBJECT
public:
    // Loads the monitor for the game form and starts its minute phase.
    explicit ZzTimer(WordDrop *game);
    ~ZzTimer() override;

    void Form_Load();
    void Tmr_Timer();
    // The game restarts the count: the minute phase, the minutes left as they were.
    void restart();

    // Plays W with the English interface, else WOther.
    void SpeakPrompt(const QString &W, const QString &WOther, long Async = 1);

    platform::FormTimer *Tmr = nullptr;
    QLabel *LabSecsLeft = nullptr;
    QLabel *SecsLeft = nullptr;
    QLabel *UserID = nullptr;
    QLabel *IdleMinutes = nullptr;
    // "Quit": end the program at the first tick of the countdown, silently.
    QString Tag;

    int MinutesLeft = 0;
    int SecondCounter = 0;
    int SecondsLeft = 0;

private:
    void BindToGameForm();
    void ShowSleepingPicture();
    void countdownTick();

    QPointer<WordDrop> m_game;
    std::unique_ptr<System> m_system;
};

} // namespace kld::worddrop
