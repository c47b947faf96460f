#include "award_main.h"

#include "certificate_reader.h"
#include "older_user.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"
#include "show_message.h"
#include "yeehaa.h"

namespace kld::award {

AwardState &state()
{
    static AwardState values;
    return values;
}

void installMessageHandler()
{
    platform::setSystemMessageHandler([](const QString &text, const QString &) { ShowMessage(text, 0); });
    certificate::installConnectionFailureReport();
}

Yeehaa *Main(const QStringList &arguments)
{
    if (arguments != QStringList{QString::fromLatin1(kArgument)})
        return nullptr;
    // Without the data file every read below would fail with a box of its own: GetConn says why,
    // once, and the award is not shown.
    if (!data::GetConn())
        return nullptr;
    try {
        {
            const User user;
            state().LearnerID = user.UserID;
        }
        auto *form = new Yeehaa;
        if (!form->Form_Load())
            return nullptr; // the form ended the program and is being unloaded
        platform::showWithStyle(form);
        return form;
    } catch (const platform::RuntimeError &e) {
        ShowMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()), 0);
        return nullptr;
    }
}

} // namespace kld::award
