/*
 * Builds the small notice window that opens where the verb drill would, in the learner's language,
 * and brings the form named Logon back when it closes.
 */
#include "drill_placeholder.h"


#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace kld {

namespace {

class DrillPlaceholder : public QWidget {
public:
    DrillPlaceholder()
    {
        setObjectName(QStringLiteral("S1"));
        platform::setFormCaption(this, QStringLiteral("KLD"));
        setAttribute(Qt::WA_DeleteOnClose);
        forms::registerForm(this);
        // The language is chosen once, at creation: LearnerCode 2 gives the English text, 3 the
        // Spanish one.
        auto *text = new QLabel(state().LearnerCode < 3
                                    ? QStringLiteral("The verb drill is not part of this version yet.")
                                    : QStringLiteral("El ejercicio de verbos todavía no forma parte de esta versión."),
                                this);
        text->setFont(QFont(QStringLiteral("Carlito"), 18));
        text->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(text);
        resize(800, 300);
        // Must follow resize, since rect() supplies half the size to subtract; without a screen
        // the window keeps its default place.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
    }

    void closeEvent(QCloseEvent *event) override
    {
        // Finds the logon form by object name among the registered forms, so a hidden one is found
        // too.
        for (QWidget *form : forms::loadedForms()) {
            if (form->objectName() == QLatin1String("Logon"))
                form->show();
        }
        QWidget::closeEvent(event);
    }
};

} // namespace

QWidget *makeDrillPlaceholder()
{
    return new DrillPlaceholder;
}

} // namespace kld
