/*
 * Two steps bring the form up: the constructor loads learner, flags, pictures and background while
 * the form is still hidden, and the single Timer1 tick 100 ms later shows it and unloads the menu.
 * Button 1 and Esc both end in GoBackToMenu.
 */
#include "listening_stand_in.h"

#include "conns.h"
#include "conversation_state.h"
#include "form_ops.h"
#include "kldc_resources.h"
#include "utilities.h"

#include "platform/form_timer.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"

#include <QKeyEvent>

namespace kld::conversation {

ListeningStandIn::ListeningStandIn(QWidget *parent)
    : LessonForm(QStringLiteral("Conversation"), kHeightTwips, parent)
{
    connect(Timer1, &platform::FormTimer::tick, this, &ListeningStandIn::Timer1_Timer);
    Form_Load();
}

void ListeningStandIn::Form_Load()
{
    ReadLastUser(this);
    LoadUserSettings(this, QStringLiteral("Users"), QStringLiteral("Startup"));
    // Without a learner the load ends before Timer1 is armed, so the form is not shown from here
    // and the menu is not unloaded.
    if (!learnerFound()) {
        EndWithoutLearner();
        return;
    }
    SetLearnerFlags();
    platform::setCourseTitleSpanish(spanishInterface());
    LoadControlPicture(BtnRestart[1], QString::fromLatin1(res::BtnClose));
    for (int i : {0, 2, 3})
        BtnRestart[i]->hide();
    for (QLabel *control : {speaker(5), infinitive(5), T5})
        control->hide();
    LoadFormBackground(this);
    Timer1->setTag(QStringLiteral("Startup"));
    Timer1->setInterval(100);
}

void ListeningStandIn::Timer1_Timer()
{
    // A zero interval stops the timer, which makes the tick a single one.
    Timer1->setInterval(0);
    if (Timer1->tag() != QLatin1String("Startup"))
        return;
    Timer1->setTag({});
    // Shown first, so that the menu goes only when its successor is up.
    show();
    if (QWidget *menu = forms::loadedForm(QStringLiteral("Menu")))
        forms::unloadForm(menu);
}

bool ListeningStandIn::SpeakPhrase(const QString &)
{
    return false;
}

void ListeningStandIn::BtnRestart_Click(int index)
{
    if (index == 1)
        GoBackToMenu(this);
}

bool ListeningStandIn::Form_KeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    GoBackToMenu(this);
    return true;
}

} // namespace kld::conversation
