#pragma once
// Test, the dictation test and the form the program opens on. A level's five sentences are spoken
// and typed one word per box, twice: in phase 1 in the order of the level text with the sentence
// shown, in phase 2 in a shuffled order and only heard. The first box is checked for its opening
// mark and capital when it is left, the last box for its end mark and then the whole sentence. Five
// right answers in phase 2 pass the level: the progress is stored and the next level starts; a
// wrong answer shows the right words and Next starts the level again. Level 20 ends the course.
//
// Its state machines (the form's timers, each armed with a Tag and an interval):
//   Timer1 "Startup"     1000 ms after the load: the form shows itself
//          "ResetTimer"  after a button click: nothing
//   Timer2 "PlayWave"    1000 ms after a sentence is chosen: its words and boxes, disabled
//          "FieldsShow"  100 ms later: the boxes enabled and the sentence spoken
//   Timer3 "New_Level"   1500 ms after a level is passed: the next level
//   Timer4               Close, Esc (100 ms) and the end of the course (4000 ms): back to the menu
//
// The files: test_form.cpp (controls, loading, timers, the sentence sequence), test_words.cpp
// (word boxes and the answer check), test_keys.cpp (keys), test_buttons.cpp (buttons, hints,
// header and speech).
#include "conversation_state.h"
#include "lesson_form.h"
#include "word_check.h"

#include <QString>

#include <array>

class QInputMethodEvent;
class QLineEdit;

namespace kld::platform {
class FormTimer;
}

namespace kld::conversation {

class Test : public LessonForm {
    Q_OBJECT
public:
    explicit Test(QWidget *parent = nullptr);
    ~Test() override;

    // --- Loading, timers, the sentence sequence ---
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    // "Start" begins the phase at sentence 1; "GetNextRecord" goes on after a right answer.
    void GoToRecord(const QString &action);
    void ShowRecord();
    void PopulateCurrentRecord_Test();
    void SplitSentenceNotes();
    void StartNextLevel();
    void ResetLevel();
    bool IsLastItem() const;
    void ShowAllDone();

    // --- Word boxes and the answer check ---
    void ParseWords();
    void EnableWordBoxes(bool enable);
    void ResetWordBoxes();
    void ClearWordBoxes();
    // Checks box index (1 to 7) as it is left or Enter is pressed in it; true: the box keeps the focus.
    bool Word_Validate(int index);
    void Word_GotFocus(int index);
    void ShowWrongAnswer();

    // --- Keys ---
    // Every key pressed on the form or its controls, before the control has it; true swallows it.
    bool Form_KeyDown(QKeyEvent *event) override;
    // The key-down code and the typed character of a key (shared/forms/keys.h); true discards it.
    bool KeyDown(int keyCode, int shift);
    bool KeyPress(int character);
    // Esc or Close: back to the menu once no step runs; while a recording plays the hint line says so.
    void askToLeave(bool recordingPlays);
    // The special character of function key n (1 to 12) into the current box.
    void InsertSpecialCharacter(int functionKey);

    // --- Buttons, hints, header, speech ---
    void BtnRestart_Click(int index) override;
    void BtnRestart_MouseMove(int index) override;
    void FormPic_MouseMove() override;
    void Speaker_MouseMove(int index) override;
    void Word_MouseMove(int index);
    void SetTestButtons(const QString &mode);
    void ShowLabMain(bool show);
    void ShowTestInstruction();
    void ShowTestHeader();
    void SetHeaderCaptions(const QString &mode);
    void ShowNoteArrow();
    void HideNoteArrow();
    void PlayTestHelp();
    // Speaks the current sentence by the learner code; "None" also its translation in phase 1 for
    // learners who get translations. True when a translation was wanted.
    bool SpeakPhrase(const QString &language) override;

    // Controls beyond the lesson form's: the word boxes Word(1) to Word(7) at index 0 to 6, Timer4.
    std::array<QLineEdit *, kWords> Word{};
    platform::FormTimer *Timer4 = nullptr;

    // The form's Tag: "Error Has Occurred" while a wrong answer is on show.
    QString Tag;

    // State of the sentence on show.
    int WordCount = 0;
    int CurrentBox = 0;
    bool MarkMismatch = false;
    bool EndMarkWrong = false;
    bool SkipLevelNumber = false;

    // The level's five lines of each language, notes cut off, and the notes (entries 1 to 5); in
    // phase 2 in the shuffled order.
    std::array<QString, kSentencesPerLevel + 1> EnglishLines{};
    std::array<QString, kSentencesPerLevel + 1> SpanishLines{};
    std::array<QString, kSentencesPerLevel + 1> EnglishNotes{};
    std::array<QString, kSentencesPerLevel + 1> SpanishNotes{};

    QLineEdit *word(int index) const { return index >= 1 && index <= kWords ? Word[index - 1] : nullptr; }
    // The index (1 to 7) of a word box, 0 for anything else.
    int wordIndexOf(const QObject *object) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTestControls();
    void placeHeader(int firstRowTop);
    int number(const QLabel *label) const;
    int phase() const { return number(Phase); }
    int sortOrder() const { return number(SortOrder); }
    // False once the form is unloading, leaving or the program ends: a step stops there.
    bool goesOn() const;
    // Moves the focus as the check itself does: the box it leaves is not checked again.
    void moveFocus(int index);
    void focusLeaving(int index);
    void setBoxColour(QLineEdit *box, const QColor &colour);
    bool inputMethodCommit(QInputMethodEvent *event);
    // A special character into the current box, where the function keys put it.
    void insertCharacter(const QString &character);
    void speak(const char *player, const QString &key);
    QString sentenceAt(int index) const;

    SpecialCharacterKeys m_specialKeys;
    bool m_checkMovesFocus = false;
    bool m_validating = false;
    bool m_leaveAsked = false;
    const char *m_lastPlayer = nullptr;
};

} // namespace kld::conversation
