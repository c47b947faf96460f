#include "loaded_forms.h"

#include "platform/widgets/published_caption.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace kld::forms {

namespace {

QList<QPointer<QWidget>> &registry()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

bool &ended()
{
    static bool flag = false;
    return flag;
}

// Stops the program's event loop. Without a running loop nothing is to be stopped, and asking Qt
// to quit then would make every later modal loop (a message box) return at once.
void quitEventLoop(int exitCode)
{
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

void forgetDestroyed(QObject *form)
{
    registry().removeIf([form](const QPointer<QWidget> &p) { return p.isNull() || p.data() == form; });
    if (registry().isEmpty())
        quitEventLoop(0);
}

} // namespace

void registerForm(QWidget *form)
{
    registry().append(form);
    platform::publishCaption(form);
    QObject::connect(form, &QObject::destroyed, form, [](QObject *gone) { forgetDestroyed(gone); });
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

bool isFormLoaded(const QString &name)
{
    for (QWidget *form : loadedForms()) {
        if (form->objectName() == name)
            return true;
    }
    return false;
}

void endProgram(int exitCode)
{
    ended() = true;
    for (QWidget *form : loadedForms())
        form->deleteLater();
    quitEventLoop(exitCode);
}

bool programEnded()
{
    return ended();
}

void resetProgramEnded()
{
    ended() = false;
}

} // namespace kld::forms
