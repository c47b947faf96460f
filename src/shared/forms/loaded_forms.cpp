#include "loaded_forms.h"

#include "form_state.h"
#include "platform/wait.h"
#include "platform/widgets/published_caption.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace kld::forms {

namespace {

QList<QPointer<QWidget>> &registry()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

bool &askedQtToQuit()
{
    static bool asked = false;
    return asked;
}

// Stops the program's event loop, and every loop nested in it. Without a running loop nothing is to
// be stopped, and asking Qt to quit then would make every later modal loop (a message box) return
// at once.
void quitEventLoop(int exitCode)
{
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
        askedQtToQuit() = true;
        QCoreApplication::exit(exitCode);
    }
}

// Takes the form off the list. The program ends with its last loaded form, once the code that
// unloaded it has run on: a handler may unload its form and load the next one.
void forget(const QObject *form)
{
    const bool wasLoaded = !registry().isEmpty();
    registry().removeIf([form](const QPointer<QWidget> &p) { return p.isNull() || p.data() == form; });
    if (wasLoaded && registry().isEmpty() && QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (loadedForms().isEmpty())
                quitEventLoop(0);
        });
    }
}

} // namespace

void registerForm(QWidget *form)
{
    registry().append(form);
    platform::publishCaption(form);
    detail::FormState::of(form);
    QObject::connect(form, &QObject::destroyed, form, [](QObject *gone) { forget(gone); });
}

QList<QWidget *> loadedForms()
{
    QList<QWidget *> forms;
    for (const QPointer<QWidget> &form : registry()) {
        if (form)
            forms.append(form.data());
    }
    return forms;
}

QWidget *loadedForm(const QString &name)
{
    for (QWidget *form : loadedForms()) {
        if (form->objectName() == name)
            return form;
    }
    return nullptr;
}

bool isFormLoaded(const QString &name)
{
    return loadedForm(name) != nullptr;
}

void unloadForm(QWidget *form)
{
    detail::FormState *state = detail::FormState::of(form);
    if (!state || state->unloading)
        return;
    state->unloading = true;
    platform::withdrawCaption(form);
    form->hide();   // a message box in its modal loop leaves it here
    forget(form);
    if (state->steps == 0)
        detail::deleteFormLater(form);
}

bool isUnloading(const QWidget *form)
{
    const detail::FormState *state = detail::FormState::of(form, false);
    return state && state->unloading;
}

void endProgram(int exitCode)
{
    platform::requestProgramEnd();
    for (QWidget *form : loadedForms())
        unloadForm(form);
    quitEventLoop(exitCode);
}

bool programEnded()
{
    return platform::programEndRequested();
}

void resetProgramEnded()
{
    platform::clearProgramEndRequest();
    // A quit asked for inside nested loops (a box or a wait of a test) outlives them; only a run of
    // the application's loop clears it.
    if (askedQtToQuit() && QCoreApplication::instance() && QThread::currentThread()->loopLevel() == 0) {
        askedQtToQuit() = false;
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

} // namespace kld::forms
