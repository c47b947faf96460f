#pragma once
// Shows the system's own message boxes (platform/system_message.h) as modal Qt message boxes with
// an OK button and the program's title.
namespace kld::forms {
void installSystemMessageBox();
}
