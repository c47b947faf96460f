#include "test_form.h"

#include "conns.h"
#include "conversation_state.h"
#include "form_ops.h"
#include "kldc_resources.h"
#include "level_text.h"
#include "texts.h"
#include "utilities.h"

#include "platform/form_timer.h"

#include <QKeyEvent>
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"

namespace kld::conversation {

Test::Test(QWidget *parent) : LessonForm(QStringLiteral("Test"), kDefaultHeightTwips, parent)
{
    connect(Timer1, &platform::FormTimer::tick, this, &Test::Timer1_Timer);
    Form_Load();
}

void Test::Form_Load()
{
    ReadLastUser(this);
    LoadUserSettings(this, QStringLiteral("Users"), QStringLiteral("Startup"));
    if (!learnerFound()) {
        EndWithoutLearner();
        return;
    }
    MaxLevel->setText(QString::number(kLastLevel));
    SetLearnerFlags();
    platform::setCourseTitleSpanish(spanishInterface());
    Phase->setText(QStringLiteral("1"));
    SortOrder->setText(QStringLiteral("1"));
    setHeaderWords();
    LoadControlPicture(BtnRestart[0], QString::fromLatin1(res::BtnListen));
    LoadControlPicture(BtnRestart[1], QString::fromLatin1(res::BtnClose));
    LoadControlPicture(BtnRestart[2], QString::fromLatin1(res::BtnHelp));
    // Listen at the bottom left, Help at the top right.
    placeButton(0, kLeftColumnTwips, bottomRowTwips());
    placeButton(2, kRightColumnTwips, kTopRowTwips);
    BtnRestart[3]->hide();
    LoadFormBackground(this);
    Timer1->setTag(QStringLiteral("Startup"));
    Timer1->setInterval(1000);
}

void Test::Timer1_Timer()
{
    Timer1->setInterval(0);
    if (Timer1->tag() != QLatin1String("Startup"))
        return;
    Timer1->setTag({});
    show();
    platform::setFormCaption(this, QStringLiteral("Test"));
    if (QWidget *menu = forms::loadedForm(QStringLiteral("Menu")))
        forms::unloadForm(menu);
    LoadLevelText(this);
    if (forms::programEnded())
        return;
    ParseTranslations();
    PrepareSentenceParts(this);
    ShowSentenceControls(this, {});
}

bool Test::SpeakPhrase(const QString &)
{
    return false;
}

void Test::BtnRestart_Click(int index)
{
    if (index == 1 && !state().Busy)
        GoBackToMenu(this);
}

bool Test::Form_KeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    GoBackToMenu(this);
    return true;
}

} // namespace kld::conversation
