#pragma once
// MBox: the main program's own message box. The caller puts the text into MessageText and shows the
// box; a text with a "?" anywhere is a question (OK and Cancel), any other text gets one OK.
// MessageAnswer is True only after OK on a question.
#include <QDialog>

#include <array>

class QFrame;
class QLabel;

namespace kld {

class MBox : public QDialog {
    Q_OBJECT
public:
    explicit MBox(QWidget *parent = nullptr);

    // Event handlers, callable from tests.
    void Form_Load();
    void Lab_Click(int index);
    void Form_KeyDown(int key);
    void Lab_MouseMove(int index);
    void Form_MouseMove();

    bool isQuestion() const { return m_question; }

    QLabel *Msg;
    std::array<QFrame *, 3> Cmd;
    std::array<QLabel *, 3> Lab;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutForText();
    bool m_question = false;
};

enum class Modality { Modal, Modeless };

// Shows MessageText in a new box. Modal waits until it has closed (other timers keep running);
// modeless returns at once. Returns the box while it is open (nullptr after a modal show).
MBox *ShowMBox(Modality modality);

} // namespace kld
