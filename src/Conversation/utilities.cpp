#include "utilities.h"

#include "conversation_state.h"
#include "conversation_mbox.h"
#include "menu_form.h"
#include "requests.h"
#include "test_form.h"
#include "texts.h"
#include "zz_timer.h"

#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"

#include <QWidget>

namespace kld::conversation {

void Main()
{
    try {
        forms::loadForm<Test>(QStringLiteral("Test"));
    } catch (const platform::RuntimeError &) {
        // Errors are ignored here; the form reports its own.
    }
}

void SetLearnerFlags()
{
    auto &s = state();
    switch (s.LearningLanguage) {
    case 1:
        s.EnglishStudied = true;
        s.SpanishStudied = false;
        break;
    case 2:
        s.EnglishStudied = false;
        s.ShowTranslations = true;
        s.SpanishStudied = true;
        break;
    case 3:
        s.EnglishStudied = false;
        s.SpanishStudied = true;
        break;
    case 4:
        s.EnglishStudied = true;
        s.ShowTranslations = true;
        s.SpanishStudied = false;
        break;
    default:
        break;
    }
}

void StartIdleTimer()
{
    auto &s = state();
    if (!s.AutoShutDown)
        return;
    s.IdleTimerOff = false;
    forms::loadForm<ZzTimer>(QStringLiteral("zzTimer"));
    yieldToEvents();
}

void StopIdleTimer()
{
    state().IdleTimerOff = true;
    if (auto *monitor = qobject_cast<ZzTimer *>(forms::loadedForm(QStringLiteral("zzTimer"))))
        monitor->Unload();
}

void GoBackToMenu(QWidget *form)
{
    // The form is done: steps it armed must not run while the menu loads (the menu waits on its
    // recordings), nor on the form once the menu has unloaded it.
    for (platform::FormTimer *timer : form->findChildren<platform::FormTimer *>())
        timer->setInterval(0);
    try {
        StopIdleTimer();
        state().MessageText = QStringLiteral("ReturnToMenu ") + form->objectName();
        forms::loadForm<Menu>(QStringLiteral("Menu"));
    } catch (const platform::RuntimeError &) {
        // Errors are passed over here; the menu reports its own.
    }
}

void UnloadLessonForms()
{
    for (const char *name : {"Test", "Practice", "Conversation"}) {
        if (QWidget *form = forms::loadedForm(QString::fromLatin1(name)))
            forms::unloadForm(form);
    }
    yieldToEvents();
}

void EndWithoutLearner()
{
    state().MessageText = texts::NoLearner;
    ShowMBox();
    ReturnToMainProgram();
    forms::endProgram();
}

} // namespace kld::conversation
