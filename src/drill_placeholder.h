#pragma once
// Stands in for the verb drill until its form is built: it says so and, when closed, shows the
// logon screen again, as the drill does.
#include <QWidget>

namespace kld {

QWidget *makeDrillPlaceholder();

} // namespace kld
