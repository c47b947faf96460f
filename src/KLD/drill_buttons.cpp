// The drill's picture buttons and sentence rows: what a click does and which hint the help line
// shows under the pointer.
#include "diacriticals.h"
#include "drill_form.h"
#include "drill_rules.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared_state.h"

#include <QLabel>

namespace kld {

void S1::BtnRestart_Click(int index)
{
    const forms::Step running(this);
    if (index < 0 || index > 3)
        return;
    auto &s = state();
    QLabel *button = BtnRestart[index];
    button->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (!yield())
        return;
    button->setFrameStyle(QFrame::NoFrame);
    if (!yield())
        return;
    switch (index) {
    case 0:
        if (truthOf(GrammarFinished)) {
            LabMain->hide();
        } else if (button->property("Tag").toString() == QLatin1String("OK")) {
            LeaveWrongAnswer();
        } else if (isPractice() || !s.IsSecondLanguage) {
            // Listen: the sentence to type; in the test phase learners with translations hear the
            // translation and type the sentence it gives.
            SpeakDrillWord(T5->text(), Infinitive[5]->text());
        } else {
            SpeakDrillWord(T1->text(), Infinitive[1]->text());
        }
        break;
    case 1:
        if (QWidget *logon = forms::loadedForm(QStringLiteral("Logon")))
            logon->show();
        yield();
        close();
        break;
    case 2:
        forms::loadForm<Diacriticals>(QStringLiteral("Diacriticals"));
        break;
    case 3:
        SpeakSetTenseHelp();
        break;
    }
}

void S1::BtnRestart_MouseMove(int index)
{
    const QString hint = drill::buttonHint(index, state().LearnerCode, state().GrammarDone);
    if (hint.isEmpty())
        return;
    LabMain->setText(hint);
    LabMain->show();
}

void S1::T1_Click()
{
    Infinitive_Click(1);
}

void S1::T5_Click()
{
    Infinitive_Click(5);
}

void S1::T1_MouseMove()
{
    Infinitive_MouseMove(1);
}

void S1::T5_MouseMove()
{
    Infinitive_MouseMove(5);
}

} // namespace kld
