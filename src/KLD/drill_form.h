#pragma once
// S1, the verb-conjugation drill of the main program. The learner sees a verb, its tense and one
// sentence of a set of five persons at a time, and types the sentence word by word into seven
// boxes; the drill speaks, checks, scores and moves from sentence to sentence, phase to phase
// (practice, then test), set to set and tense to tense until the highest tense allowed is done.
//
// The form keeps most of the drill's state in hidden labels of its own (Phase, SortOrder, Level(1),
// CurrentTense, ...), which the module routines reach by name. Its steps run from three timers
// and from its handlers; a step lets pending events run only at its event points (loading a
// sentence, enabling or locking the boxes, after a prompt, the start of the test phase, the end of
// a set). A close asked for meanwhile (Esc, the exit button, the window manager) takes effect once
// the step has returned (shared/forms/steps.h).
#include "platform/process.h"
#include "rez.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;

namespace kld::platform {
class FormTimer;
}
namespace kld::forms {
class WindowDrag;
}

namespace kld {

class System;

class S1 : public QWidget {
    Q_OBJECT
public:
    explicit S1(QWidget *parent = nullptr);
    ~S1() override;

    // --- Controls --------------------------------------------------------------------------------
    QLabel *FormPic;                        // background picture, under every other control
    std::array<QLineEdit *, 8> Word{};      // Word(1) to Word(7): the learner's answer, a word a box
    std::array<QLabel *, 8> Z{};            // Z(1) to Z(7): the words to type (practice phase)
    QLabel *T5;                             // the sentence to type
    QLabel *T1;                             // the same sentence in the other language
    std::array<QLabel *, 8> Infinitive{};   // infinitives, language names, braces, tables
    QLabel *SortOrder;                      // number 1 to 5 of the sentence on screen
    std::array<QLabel *, 11> LabHeader{};   // the headers of the information area
    QLabel *LabMain;                        // the help line
    QLabel *LabLanguage;
    QLabel *UserName;
    std::array<QLabel *, 2> Speaker{};      // beside T5 and T1
    std::array<QLabel *, 4> BtnRestart{};   // Listen / OK / diploma, exit, accent help, tense help
    platform::FormTimer *Timer1;
    platform::FormTimer *Timer2;
    platform::FormTimer *Timer3;

    // Hidden state labels (their captions are the values).
    QLabel *Phase;                          // "1" practice, "2" test
    std::array<QLabel *, 2> Level{};        // Level(0) at load, Level(1) the set's level
    QLabel *CurrentTense;
    QLabel *LabTense;
    QLabel *MaxTenseDone;
    QLabel *MaxTenseAllowed;
    QLabel *MaxLevelAllowed;
    QLabel *REZMaxScorePossible;
    QLabel *PreviousScore;
    QLabel *LabScore;
    QLabel *GrammarFinished;
    QLabel *UserID;
    QLabel *MaxLevel;
    QLabel *ShowTenses;
    QLabel *AutoShutDown;
    QLabel *IsAdmin;

    // --- Form-level state ------------------------------------------------------------------------
    std::unique_ptr<REZ> DrillContent;
    std::unique_ptr<System> DrillServices;
    bool FinishedAtStart = false;
    bool NewLevel = false;
    bool NewTense = false;
    bool LastTense = false;
    bool AtTenseLimit = false;
    bool DrillFinished = false;
    int LastWordBox = 0;
    int LastSpecialKey = 0;
    bool KeepFocusOnLastBox = false;
    bool PendingCapErr = false;       // the first box failed the capital test
    bool PendingPunctErr = false;     // the last box's end mark differed
    QString Tag;                      // "Error Has Occurred" while a wrong answer is on display

    static constexpr const char *kErrorShown = "Error Has Occurred";
    // The smallest letters of the conjugation tables on a form scaled down (8 points).
    static constexpr int kTableMinimumPixels = 11;

    // Bounds of the waits: the speaker started last, before the next request of a sentence, and
    // the certificate window at the end of the course.
    int SpeakerWaitMs = 10000;
    int CertificateWaitMs = 20000;

    // --- Events (tests call them as the toolkit would) -------------------------------------------
    void Form_Load();
    void Form_Unload();
    void Form_MouseMove();
    void FormPic_MouseMove();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    // The key handlers with the key preview's codes: true when the key is dropped.
    bool Form_KeyDown(int keyCode, int shift);
    bool Form_KeyPress(int keyAscii);
    void Word_GotFocus(int index);
    void Word_Validate(int index);
    void BtnRestart_Click(int index);
    void BtnRestart_MouseMove(int index);
    void Infinitive_Click(int index);
    void Infinitive_MouseMove(int index);
    void Z_Click(int index);
    void Z_MouseMove(int index);
    void Speaker_Click(int index);
    void Speaker_MouseMove(int index);
    void T1_Click();
    void T5_Click();
    void T1_MouseMove();
    void T5_MouseMove();

    // --- The sentence flow -----------------------------------------------------------------------
    // "Start" and "IsNewLevel" start a set, "GetNextRecord" moves on after a right sentence; the
    // step word it moves on to is written back.
    void NextDrillStep(QString &step);
    void StartTestPhase();
    // Puts sentence SortOrder into T5, T1 and the answer labels; false (with "Error 778") when the
    // boxes cannot take it, and the flow stops there.
    bool LoadSentence();
    // After a step that stopped: keys are taken again and the buttons react, so that the learner
    // can always leave.
    void StopFlow();
    void FillAnswerLabels();
    void HideWordFields();
    void ClearWordFields();
    void LockWordFields(bool locked);
    void EnableWordFields(bool enabled);
    void ShowHeaderLabels();
    void PlayDrillPrompt(const QString &english, const QString &english2, const QString &spanish,
                         const QString &spanish2);
    void SpeakSetTenseHelp();
    void SetDrillButtons(bool enabled, bool visible);
    void SetSpeakerVisible(bool show);
    void ClearAnswerUnderline();

    // --- Tense, mood and help labels -------------------------------------------------------------
    void ShowTenseHeaders(QString &argument);
    void SpeakTense();
    void ShowTypingHelp();
    void ShowConversationPicture(int phase);
    void SetPromptVisibility(const QString &argument);

    // --- Answer entry and check ------------------------------------------------------------------
    QString CreateAccent(const QString &word, const QString &mark);
    QString CreateDieresis(const QString &word, const QString &mark);
    void InsertSpecialCharacter(int number);
    void ShowWrongAnswer();
    // The OK button after a wrong answer: the set begins again in the practice phase.
    void LeaveWrongAnswer();

    // --- Speech ----------------------------------------------------------------------------------
    void SpeakSentence();
    // Starts the speaker of the language with "Gram_" and the text; returns the started program.
    platform::StartedProgram SpeakDrillWord(const QString &text, const QString &language);
    void StartCompliments(int number);

    // --- Finishing a set -------------------------------------------------------------------------
    void FinishSet();
    void ShowGrammarFinished();
    void SaveGrammarFinished();

    // A hidden label's value read as a number or a truth value ("True", "-1", any other non-zero
    // number are true).
    static int numberOf(const QLabel *label);
    static bool truthOf(const QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    class ContentView;

    void createControls();
    void createHeaderArea();
    void createWorkArea();
    void createHiddenLabels();
    void connectEvents();
    int wordIndexOf(const QObject *object) const;
    bool handleWordKey(QKeyEvent *event);
    bool handleInputMethod(QInputMethodEvent *event);
    bool dispatchMouse(QObject *watched, QEvent *event);
    // Sets the box's text, or nothing for an index outside 1 to 7.
    QLineEdit *box(int index) const;
    void focusBox(int index);
    void setBoxColour(int index, const QColor &colour);
    void capitalDisplay(int index);
    void punctuationDisplay(int index);
    void runCheck(int index);
    void levelFinished();
    void waitForLastSpeaker();
    bool yield();
    bool isPractice() const;
    QString messageBoxText(const QString &english, const QString &spanish) const;

    std::unique_ptr<ContentView> m_contentView;
    platform::StartedProgram m_lastSpeaker;
    forms::WindowDrag *m_drag = nullptr;
    QString m_typingHelpShown;   // the text ShowTypingHelp set last
    long m_tenseSpoken = 0;      // the tense whose name was spoken last
};

} // namespace kld
