#pragma once
// Yeehaa, the award: "Excellence" / "In" / the language studied, for the learner who logged on last,
// with the date, over the award's picture. Five ornaments across the top come and go in turn; Print
// asks, then prints the award without its buttons and ornaments; Done, or the end timer after 90 s,
// ends the program.
#include "certificate_window.h"

#include <array>

class QLabel;

namespace kld::certificate {
class FittedLabel;
}

namespace kld::award {

class Yeehaa : public certificate::CertificateWindow {
    Q_OBJECT
public:
    explicit Yeehaa(QWidget *parent = nullptr);

    // Loading: false when there is no last learner (Null): the program ends and nothing is shown.
    bool Form_Load();
    // Event handlers, callable from tests.
    void Timer2_Timer();
    void LabOK_Click(int index) override;

    int animationPosition() const { return m_position; }
    bool animationRightToLeft() const { return m_rightToLeft; }

    certificate::FittedLabel *Student;
    certificate::FittedLabel *Lab2; // Lab2(1), the award text
    certificate::FittedLabel *Label1;
    certificate::FittedLabel *Label2;
    std::array<QLabel *, 5> Lab1{};
    platform::FormTimer *Timer2;

protected:
    void endTimerTick(int count) override;

private:
    void printAward();
    void hideOrnaments();

    int m_position = 0;         // 0 to 5
    bool m_rightToLeft = false; // the direction in which the ornaments appear
};

} // namespace kld::award
