#pragma once
// TEMPORARY: the few calls of the forms layer's steps and unloading that the game uses, until the
// shared forms layer provides them (shared/forms/steps.h, loaded_forms.h). Same names, simple
// behaviour: no deferral of closing.
#include "shared/forms/loaded_forms.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace kld::forms {

class Step {
public:
    explicit Step(QWidget *form, const char * = nullptr) : m_form(form) {}
    bool started() const { return true; }
    bool shouldStop() const { return programEnded() || !m_form; }

private:
    QPointer<QWidget> m_form;
};

inline bool shouldStop(const QWidget *) { return programEnded(); }

inline bool letEventsRun(const QWidget *form)
{
    if (programEnded())
        return false;
    const QPointer<const QWidget> alive(form);
    QCoreApplication::processEvents();
    return !programEnded() && (!form || alive);
}

inline QWidget *loadedForm(const QString &name)
{
    for (QWidget *form : loadedForms()) {
        if (form->objectName() == name && !form->property("kldUnloading").toBool())
            return form;
    }
    return nullptr;
}

template <typename Form, typename... Args>
Form *loadForm(const QString &name, Args &&...args)
{
    if (auto *loaded = dynamic_cast<Form *>(loadedForm(name)))
        return loaded;
    return new Form(static_cast<Args &&>(args)...);
}

inline bool isUnloading(const QWidget *form) { return form && form->property("kldUnloading").toBool(); }

inline void unloadForm(QWidget *form)
{
    if (!form || isUnloading(form))
        return;
    form->setProperty("kldUnloading", true);
    form->setObjectName(QString());
    form->hide();
    form->deleteLater();
}

} // namespace kld::forms
