#pragma once
// Developers' logs of missing recordings: on the computers named in the installation settings
// (DeveloperComputerNames) a program appends each recording it could not find to a text file on the
// user's desktop, one name a line, each name once (letter case ignored). Elsewhere nothing is written.
#include <QString>

namespace kld::platform {

// The log file of that name on the desktop; false when nothing was written.
bool noteMissingRecording(const QString &logFileName, const QString &name);

} // namespace kld::platform
