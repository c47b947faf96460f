#pragma once
// Conversation, the listening form: the hands-free phase of the course. From the learner's current
// level on it shows and speaks the five sentences of a level in their order (with the translation
// for learners who get translations), announces the next level and goes on, and after the last
// sentence of level 20 hands back to the menu. Between two sentences the learner can pause; paused,
// the learner hears words or either sentence again, steps back a sentence, resumes or closes.
// Nothing is typed or scored, and the form's own steps write nothing to the data file.
//
// Three timers drive it by their Tags: Timer1 "Startup" (the form shown, captioned "KLD" so that the
// main program does not start meanwhile), Timer2 "PlayWave" (the sentence put on the form) and
// "FieldsShow" (spoken, the next step armed), Timer3 "NextRecord" (the next sentence or level, 4 s
// after the last one) and "IsLastItem" (back to the menu). Button 2's Tag holds its role: "BtnPause"
// (a click pauses), "BtnNext" (paused: a click resumes), "BtnListen" (resuming: input refused until
// the next sentence has been spoken).
//
// While a sentence is prepared or spoken, button and row clicks only move the pointer onto button 2
// and keys are dropped, also at the event points inside the recording routines; a timer step that
// comes due meanwhile runs once that step is over. Esc and Close are the exception: they are kept,
// and the form hands back to the menu as soon as the recording playing has ended.
#include "lesson_form.h"

namespace kld::forms {
class Step;
}

namespace kld::conversation {

class Conversation : public LessonForm {
    Q_OBJECT
public:
    static constexpr int kHeightTwips = 10005;
    // The pause window between two sentences.
    static constexpr int kNextRecordMs = 4000;

    explicit Conversation(QWidget *parent = nullptr);

    bool SpeakPhrase(const QString &language) override;
    void BtnRestart_Click(int index) override;

    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    bool Form_KeyDown(QKeyEvent *event) override;
    void BtnRestart_MouseMove(int index) override;
    void FormPic_MouseMove() override;
    void Infinitive_Click(int index) override;
    void Speaker_Click(int index) override;

    // True while a sentence step runs (or Busy is set): clicks and keys are answered as while Busy.
    bool refusesInput() const;

private:
    class SentenceStep;

    void GoToRecord(QString action);
    void ShowRecord();
    void ParseWords();
    bool IsWaiting() const;
    bool IsLastItem() const;
    void ClearHint();
    void finishCourse();
    void stepBack();
    void resume();
    void pause();
    void handBack();
    // Esc or Close: back to the menu now, or once the running sentence step is over.
    void askToLeave();
    bool leavesAsAsked();
    bool stops(const forms::Step &step) const;
    // A tick due while a sentence step runs is tried again shortly, once that step is over.
    bool deferredWhileStepRuns(platform::FormTimer *timer);

    int m_stepDepth = 0;
    bool m_leaveAsked = false;
};

} // namespace kld::conversation
