#pragma once
// FrmDiploma, the diploma: the administrator's name and the date over the diploma's picture, in the
// learner's languages. Copy asks, then puts the diploma without its buttons on the clipboard; two
// seconds later the left button offers Print, which prints it and goes back to Copy. Cancel, or the
// end timer after 90 s, ends the program; Esc goes back to Copy and Enter acts as the left button.
#include "certificate_window.h"

#include <QDate>

class QLabel;

namespace kld::certificate {
class FittedLabel;
}

namespace kld::diploma {

class FrmDiploma : public certificate::CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiploma(QWidget *parent = nullptr);

    // Loading: false when there is no last user (Null): the program ends and nothing is shown.
    bool Form_Load();
    // Event handlers, callable from tests.
    void LabOK_Click(int index) override;
    void Timer2_Timer();
    void Form_KeyDown(int key);

    // The Spanish date of dtFinished: "1 de enero de 2027".
    QString GetDateNow() const;
    // The buttons' states: 0 Copy and Cancel, 1 Print and Cancel, 2 both shown as they are.
    void LabelsReset(int PrintDip);
    // The diploma's picture by the interface's language: DIPLOMA_1 (English words) for learner
    // codes 1 and 2, DIPLOMA_3 (Spanish words) for 3 and 4.
    void LoadDiplomaPicture();

    QLabel *FormPic;
    certificate::FittedLabel *Student;
    certificate::FittedLabel *Label2;
    platform::FormTimer *Timer2;

    QDate dtFinished;
    QString LabCap0;
    QString LabCap1;
    int IntWait = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void copyDiploma();
    void printDiploma();
    bool buttonsShown() const;
};

} // namespace kld::diploma
