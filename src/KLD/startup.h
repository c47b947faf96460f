#pragma once
// Start-up of the main program: whether it may run, who used the course last, the refusal of a
// second copy, and the hand-over to the logon form.
#include <QString>

#include <functional>

namespace kld {

// Loads the logon form (hidden; the form shows itself).
using LogonLoader = std::function<void()>;
void setLogonLoader(LogonLoader loader);

void Main();
QString StartupInfoGet();
void StopStartup();
bool IsWindowOpen(const QString &caption);
bool IsFormLoaded(const QString &formName);


} // namespace kld
