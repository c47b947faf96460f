#pragma once
// WordDrop: the word-drop game's one form. For each word of a level the game shows the word's
// picture and says the word, and the learner drags the matching word, one of ten word labels placed
// around the picture, onto the picture. Ten words make a level; the learner's progress is stored.
//
// The form keeps most of its state in hidden labels, as the rest of the game reads it; Timer1 runs
// the game through the state word in its Tag. Handlers are public so that tests call them directly.
#include "word_order.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace kld::platform {
class FormTimer;
}

namespace kld::worddrop {

class PictureBox;
class System;
class WordDrag;

class WordDrop : public QWidget {
    Q_OBJECT
public:
    explicit WordDrop(QWidget *parent = nullptr);
    ~WordDrop() override;

    // --- Event handlers ----------------------------------------------------------------------
    void Form_Load();
    void Form_KeyPress(int key);
    void Timer1_Timer();
    void Cmd_Click(int index);
    // A word label dropped on the picture (the index of the label the drag started from).
    void Pic_DragDrop(int source);
    void Pic_MouseMove();
    void LabSource_MouseMove(int index);
    void Form_MouseMove();
    void Form_MouseDown();
    void LabTranslation_Click();
    void LabTranslation_MouseMove();

    // --- Routines other modules call ---------------------------------------------------------
    // Lays out the ten words and presents the word at play position SortOrder.
    void GetNextWord();
    // The current word's picture from the picture player; unless noSound, its prompt and the word.
    void ShowAndPlay(bool noSound = false);
    // Pic shown or hidden, its picture cleared.
    void ShowPicture(bool show);
    // The picture the picture player writes for name, into Pic with name as its Tag; false (Pic as
    // it was) when none came after three tries, and the name is then in the picture log.
    bool ShowPlayerPicture(const QString &name, const QString &tag);

    // The form's backdrop, drawn under every control.
    void setBackdrop(const QPixmap &picture);
    const QPixmap &backdrop() const { return m_backdrop; }

    // The number a hidden label holds.
    int labelNumber(const QLabel *label) const;
    bool idleMonitorOn() const;

    // --- Controls ----------------------------------------------------------------------------
    PictureBox *Pic = nullptr;
    std::array<QLabel *, 11> LabSource{}; // 1 to 10
    std::array<QLabel *, 4> Cmd{};
    QLabel *Logo = nullptr;
    std::array<QLabel *, 4> Lab{};
    QLabel *SortOrder = nullptr;
    QLabel *MaxSortOrder = nullptr;
    QLabel *Language = nullptr;
    QLabel *LabTranslation = nullptr;
    QLabel *Label2 = nullptr; // Label2(0), the footer line
    // Hidden labels that hold the game's state and the learner's values.
    QLabel *StartLevel = nullptr;
    QLabel *MaxWordDropLevel = nullptr;
    QLabel *LabMain = nullptr;
    QLabel *PicFileName = nullptr;
    QLabel *PicName = nullptr;
    QLabel *SoundFileName = nullptr;
    QLabel *LabInstance = nullptr;
    QLabel *UserName = nullptr;
    QLabel *UserID = nullptr;
    QLabel *AutoShutDown = nullptr;
    QLabel *PictureColor = nullptr;
    QLabel *LabLangPref = nullptr;
    QLabel *IdleMinutes = nullptr;
    QLabel *WordDropLevelFinished = nullptr;
    platform::FormTimer *Timer1 = nullptr;

    // --- Form values -------------------------------------------------------------------------
    // "Startup" from loading to the first level, empty during play, "MAX LEVEL DONE" at the end.
    QString Tag;
    int LoadedLevel = 0;
    int HighestLevel = 0;
    // The level's words by play position 1 to 10.
    std::array<QString, 11> EnglishWords;
    std::array<QString, 11> OtherWords;
    std::array<QString, 11> PictureFiles;
    WordOrderPicker Order;
    int HoveredWord = 0;
    QString CurrentWord;      // the English word without blanks and hyphens
    QString CurrentOtherWord; // its OtherLanguage word
    QString ThemeName;
    QString BackdropName;
    QColor WordColor;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class WordDrag;
    void createControls();

    // The flow (level start, words, end of a level, progress).
    void BeginLevel(bool quick);
    void LoadLevelWords();
    void ReadLevelLabels();
    void SaveLevelProgress();
    // "Get": the learner's flag column; "Set": sets it, true once stored. A failure is shown.
    bool UserFlag(const QString &mode, const QString &column);
    void PlayPrompt(const QString &english, const QString &spanish);
    void SayLevel();
    void SayNumber(const QString &text);
    void ControlIdleMonitor(const QString &command);
    void StopIdleMonitor();
    void SpeakFirstWord(bool helpShown);
    void EndOfWord();
    void LevelFinished();
    void Unload();

    // The word turn.
    void SelectWord(int k);
    void SayCurrentWord();
    void SayWordIfIdle();

    // The screens.
    void ShowBackdrop(int mode);
    void SetButtonCaptions();
    void placeWordCount();
    void UpdateLevelButtons(const QString &state);
    void RefreshWordLabels();
    void SetWordColors(bool bright);
    void ShowTranslationLabel(bool show);
    void applyWordColor(QLabel *label, bool dimmed = false);
    QString theme() const;

    // Runs the statement; a run-time error in it is passed over, as inside a timer tick.
    template <typename F>
    void skipFailure(F &&statement);

    std::unique_ptr<System> m_system;
    std::unique_ptr<WordDrag> m_drag;
    QPixmap m_backdrop;
    QPixmap m_speakerPointer;
    bool m_unloaded = false;
};

// A word label sized to its word, placed about its design place by its alignment.
void placeWordLabel(QLabel *label);

} // namespace kld::worddrop
