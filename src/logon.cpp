/*
 * Builds the logon window and shows it from its own constructor, so creating the object is enough
 * to open it.
 */
#include "logon.h"

#include "pictures.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"

#include <QLabel>

namespace kld {

Logon::Logon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Logon"));
    setWindowTitle(QStringLiteral("KLD_Logon"));
    // Closing deletes the object, which is why main can create it and keep no pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    forms::registerForm(this);
    resize(1024, 768);
    FormPic = new QLabel(this);
    FormPic->setObjectName(QStringLiteral("FormPic"));
    FormPic->setGeometry(rect());
    UserName = new QLabel(this);
    UserName->setObjectName(QStringLiteral("UserName"));
    UserName->setGeometry(380, 300, 260, 30);
    UserName->setText(state().StartupUserName);
    LoadFormBackground(this);
    show();
}

} // namespace kld
