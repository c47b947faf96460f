#pragma once
// Developers' logs of missing recordings: on the computers named in the installation settings
// (DeveloperComputerNames) a program appends each recording it could not find to a text file on the
// user's desktop (the XDG desktop folder), one line a name, each name once (letter case ignored).
// Elsewhere nothing is written. Control characters of a name are written as "?", so a name can
// never make more than one line.
#include <QString>

namespace kld::platform {

// The log file of that name on the desktop; false when nothing was written. linePrefix goes before
// the name on its line (a program that dates its entries); a line ending in a blank and the name
// then counts as that name's line.
bool noteMissingRecording(const QString &logFileName, const QString &name,
                          const QString &linePrefix = {});

} // namespace kld::platform
