#pragma once
// The guided tour: one screen listing the course's set-up steps and parts, walked through one step
// at a time. Each step lights its line (headings yellow, items white) and plays its spoken
// explanation; the timer's next step comes 2 s after the recording has ended. The left-hand button
// pauses, continues, or (once the tour is over) repeats it; Enter acts as that button. The
// right-hand button closes the tour and starts the main program; Esc ends the program.
#include "platform/form_timer.h"
#include "tour_table.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;

namespace kld::intro {

class Instructions : public QWidget {
    Q_OBJECT
public:
    explicit Instructions(bool english, QWidget *parent = nullptr);
    ~Instructions() override;

    // Event handlers, callable from tests.
    void Form_Load();
    void Timer1_Timer();
    void Cmd_Click(int index);
    void Cmd_MouseMove(int index);
    void Form_MouseMove();
    void Form_KeyDown(int key);

    // Puts the named button picture on the control and shows it; a picture the program lacks leaves
    // the control without one.
    void LoadButtonPic(QLabel *control, const QString &name);

    int step() const { return m_step; }
    bool isEnglish() const { return m_english; }
    QString cmdTag(int index) const { return m_cmdTag.at(index); }

    // Lab(n) for the line numbers that have a line, nullptr for the others.
    std::array<QLabel *, tour::kLineCount> Lab{};
    std::array<QLabel *, 2> Cmd{};
    QLabel *LabKLD = nullptr;
    QLabel *LabMain = nullptr;
    platform::FormTimer *Timer1 = nullptr;

    // The colours of the lines.
    static const QColor kHeadingColour;   // headings before they light up
    static const QColor kItemColour;      // items before they light up, and every line after Repeat
    static const QColor kLitHeadingColour;
    static const QColor kLitItemColour;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls();
    QLabel *addLine(int number, const QString &text, const QRect &place);
    void setLineText(int number, const QString &text); // in the line's font, made to fit its place
    void setLineColour(int number, const QColor &colour);
    // Runs the current step's action; false when the form is to stop meanwhile.
    bool runStep();
    void closeTour();

    const bool m_english;
    int m_step = 0;
    std::array<QString, 2> m_cmdTag{};
    int m_hintButton = -1; // the button whose hint LabMain shows, -1 for none
    std::array<QString, tour::kLastStep + 1> m_recordings{};
    QPixmap m_background;
};

} // namespace kld::intro
