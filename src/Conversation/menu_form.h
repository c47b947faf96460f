#pragma once
// Menu, the conversation program's hub: a lesson form hands back to it (GoBackToMenu) and it offers
// Practice, Listen and Test, and Close, which hands the learner back to the main program and ends the
// program. A learner who has finished all twenty levels gets the final screen instead: the finished
// picture, the name higher up and only Close offered (by picture and by the keys Q, C and Esc).
//
// The buttons stand in the bottom row: Listen BtnRestart(2) at the far left, then Practice
// BtnRestart(0) and Test BtnRestart(3); Close BtnRestart(1) at the far right. BtnRestart(1)'s Tag is
// "Finished" on the final screen.
#include "conversation_form.h"

namespace kld::conversation {

class Menu : public ConversationForm {
    Q_OBJECT
public:
    static constexpr int kHeightTwips = 10005;
    // Where the learner's name stands in the menu (pixels from the top).
    static constexpr int kNameTop = 500;
    // How far the learner's name moves up on the final screen, and the hint line down (pixels).
    static constexpr int kFinalNameRise = 350;
    static constexpr int kFinalHintDrop = 50;

    explicit Menu(QWidget *parent = nullptr);

    void Form_Load();
    // 0 Practice, 1 Close, 2 Listen, 3 Test. A lesson form loads inside the click and unloads the
    // menu from its own start-up step; a second click or key meanwhile is dropped.
    void BtnRestart_Click(int index) override;
    void BtnRestart_MouseMove(int index) override;
    void FormPic_MouseMove() override;
    // Esc, Q and C leave in either state; L or E, P, R or T press Listen, Practice, Test in the menu
    // proper.
    bool Form_KeyDown(QKeyEvent *event) override;

    // The hand-over note read at loading: "ReturnToMenu " and the name of the form that handed back.
    QString handOverNote() const { return m_note; }
    bool finalScreen() const;

    // The hint of a button in the learner's interface.
    static QString hintText(int index);

private:
    // Hands the learner back to the main program and ends this one.
    void CloseToMainProgram();
    void showFinalScreen();
    void showMenu();
    void pressButton(int index);
    // An error of a loading or key step: "Error # n description" in the message box; the next
    // step runs.
    template <typename Step>
    void guarded(Step &&step);

    QString m_note;
};

} // namespace kld::conversation
