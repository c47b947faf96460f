#pragma once
// Alphabet, the alphabet program's one window: the strip of letters around the middle, and the
// alphabet presented letter by letter with a word, a picture, speech and (second-language modes) a
// translation; the learner pauses, steps on, picks letters by key or click, runs the spoken help
// tour and goes back to the logon.
//
// Three timers drive it, each keeping its next step in its Tag: Timer2 the start-up (the strip
// appears, the title, the welcome), Timer3 the start of a run (the strip is hidden again from its
// last letter), Timer1 the letters (4 s each: the letter with its word, 2 s, the "ShowPic" step,
// 2 s, the next letter). The main button's state word says where the presentation stands:
// "Startup" (no run yet), "Pause" (a run is going; the button pauses it), "Go" (paused; the button
// shows the next letter) and "Done" (the run reached its last letter; the button runs it again).
// The form's own Tag is "Helping" while the help tour runs.
#include "platform/form_timer.h"

#include <QColor>
#include <QCursor>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QLabel;

namespace kld::data {
class Connection;
}

namespace kld::alphabet {

class LetterLabel;

class Alphabet : public QWidget {
    Q_OBJECT
public:
    explicit Alphabet(QWidget *parent = nullptr);
    ~Alphabet() override;

    // The form's loading: the learner, the chart, the strip's colours, the buttons and the start-up
    // timer. False when the program ended on the way (no learner, no chart).
    bool Form_Load();

    // The timers' steps (tests call them directly).
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    // The presentation.
    void SetMainButtonState(const QString &word);
    QString mainState() const { return m_mainState; }
    void ShowAbcTitle();
    void HideAbcTitle();
    void ShowConsonantsLabel();

    // Buttons, keys, clicks and the help tour.
    void Lab_Click(int index);          // 0 main button, 1 Close, 2 Help
    void Form_KeyPress(int keyAscii);   // the character a key gives
    void LabSource_Click(int index);    // a strip letter, 1 to 29
    void LabMain_Click();
    void Pic_Click();
    void LabTranslate_Click();
    void Lab_MouseMove(int index);
    void FormPic_MouseMove();
    void ShowButtonPrompt(int prompt);
    void RunHelpTour();
    void ClearTranslateUnderline();

    // The letter lookup, its pictures and speech.
    void ShowLetter(const QString &mode);  // "All" (a presentation step) or "SinglePic"
    void ShowPic(bool show);
    void ShowLetterPicture(const QString &name);
    void LocalRes();
    void ShowResourcePicture(QLabel *control, const QString &name);
    bool LoadAlphabetChart();              // false: the program has ended
    void LoadDataIntoFile(const QString &dataName, const QString &fileName);
    bool ShowExtraLetters(bool show);
    void SpeakPrompt(const QString &w, const QString &wOther);
    void SayPrompt(const QString &name);
    void SpeakTranslation();
    void PlayWave(const QString &wav);     // the program's own recordings (it holds none)
    // A new connection, opened only for the mode "Local"; none after a failure, which the message
    // box reports.
    std::shared_ptr<data::Connection> GetConn(const QString &mode = {});

    // Controls, by the names the program gives them.
    QLabel *FormPic = nullptr;
    std::array<LetterLabel *, 30> LabSource{};  // 1 to 26 A to Z, 27 to 29 CH, LL, Ñ
    std::array<QLabel *, 2> LabConsonants{};
    LetterLabel *Lab1 = nullptr;               // the big letter
    LetterLabel *LabMain = nullptr;            // the example word
    QLabel *Pic = nullptr;                     // the example picture
    QLabel *LabTranslate = nullptr;
    std::array<LetterLabel *, 3> ABC{};
    std::array<QLabel *, 3> Lab{};             // the picture buttons
    QLabel *LabPrompt = nullptr;
    QLabel *UserName = nullptr;
    QLabel *UserID = nullptr;
    QLabel *LabLangPref = nullptr;
    QLabel *LabLtr = nullptr;
    QLabel *CurrChar = nullptr;
    platform::FormTimer *Timer1 = nullptr;
    platform::FormTimer *Timer2 = nullptr;
    platform::FormTimer *Timer3 = nullptr;
    QString Tag;

    // The presentation's values.
    int currentCode() const { return m_currentCode; }
    int lastCodePresented() const { return m_lastCodePresented; }
    QString letterText() const { return m_letterText; }
    QColor letterColour() const { return m_letterColour; }
    QString SoundName, Word, PicName, Translation; // of the last lookup

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectTimers();
    void loadPointers();
    void nextLetterStep();
    void showPicStep();
    void doneStep();
    void startRun();
    void presentLetter(int stripPosition);
    bool lastLetterPresented() const;
    void demonstrate(QWidget *control, int target);
    void setBorder(QWidget *control, bool border);

    QString m_mainState;
    int m_currentCode = 0;
    int m_stripPosition = 0;
    int m_lastCodePresented = 0;
    QColor m_letterColour;
    QString m_letterText;
    int m_stripCounter = 0;
    int m_hideIndex = 0;
    bool m_repeatRun = false;
    QString m_presentationMode;   // "All" once a presentation step has looked its letter up
    QString m_promptPrefix;
    int m_lastButtonPrompt = 0;
    QString m_resourceName;       // the resource LocalRes takes out
    std::optional<QCursor> m_pen;
    std::optional<QCursor> m_happyFace;
};

} // namespace kld::alphabet
