#pragma once
// The names the compliment player asks of its resources, for its content check: every compliment
// in both languages, composed as the player composes them.
#include <QStringList>

namespace kld::compliments::res {

QStringList askedNames();

} // namespace kld::compliments::res
