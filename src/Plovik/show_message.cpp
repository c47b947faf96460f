/*
 * Turns a style number into a message box and its answer into a bool. ShowMessage sets up the box,
 * hands it to the replaceable runner or to exec(), and compares the answer with the one button
 * that means yes for that style.
 */
#include "show_message.h"

#include "award_texts.h"
#include "shared/forms/loaded_forms.h"

#include <QMessageBox>

namespace kld::award {

namespace {

MessageBoxRunner &runner()
{
    // Returned by reference, so that setMessageBoxRunner can swap the stored function in place.
    static MessageBoxRunner run;
    return run;
}

QWidget *messageParent()
{
    const QList<QWidget *> forms = forms::loadedForms();
    // With no form loaded the box has no parent and stands alone.
    return forms.isEmpty() ? nullptr : forms.first();
}

} // namespace

// Hands back the previous runner so the caller can restore it; an empty function brings back
// box.exec().
MessageBoxRunner setMessageBoxRunner(MessageBoxRunner run)
{
    return std::exchange(runner(), std::move(run));
}

bool ShowMessage(const QString &text, int style)
{
    QMessageBox box(messageParent());
    box.setWindowTitle(QString::fromUtf8(texts::MessageTitle));
    // Plain text keeps markup characters in the message visible as typed.
    box.setTextFormat(Qt::PlainText);
    QMessageBox::StandardButton yes = QMessageBox::NoButton;
    switch (style) {
    case 1:
        box.setIcon(QMessageBox::Question);
        box.setText(text + QStringLiteral("   "));
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        yes = QMessageBox::Ok;
        break;
    case 36:
    case 292:
        box.setIcon(QMessageBox::Question);
        box.setText(text + QStringLiteral("   "));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(style == 292 ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        yes = QMessageBox::Yes;
        break;
    case 16:
        box.setIcon(QMessageBox::Critical);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    default:
        box.setIcon(QMessageBox::Warning);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    const int answer = runner() ? runner()(box) : box.exec();
    // Checked before the answer, so even OK or Yes counts as false once the program has ended.
    if (forms::programEnded())
        return false;
    // Styles with a lone OK leave yes at NoButton, so pressing OK still gives false.
    return yes != QMessageBox::NoButton && answer == yes;
}

} // namespace kld::award
