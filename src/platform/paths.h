#pragma once
// Every file and folder of the course is derived here from one setting, the course folder.
//
// The course folder is named by the environment variable KLD_COURSE_DIR; without it, it is
// "$XDG_DATA_HOME/kld" (or "~/.local/share/kld"). Inside it, SRC/ holds the programs, the data file
// and the temporary folder, as the programs expect.
#include <QString>

namespace kld::platform {

inline constexpr const char *kCourseDirVariable = "KLD_COURSE_DIR";

QString courseFolder();              // the course folder itself
bool courseFolderExists();
QString programFolder();             // <course>/SRC
QString programPath(const QString &fileName); // <course>/SRC/<fileName>
QString dataFilePath();              // <course>/SRC/KLDSDS.lge, the one data file of every program
QString tempFolder();                // <course>/SRC/tmp, private to the user
QString tempFilePath();              // <course>/SRC/tmp/mytmp, where pictures pass through
QString settingsFilePath();          // <course>/settings.conf, the installation settings

// Checks the path to the temporary folder from the course folder down and makes the folder (mode
// 0700) when it is missing. The course folder, SRC and SRC/tmp must be this user's (the first two
// may be the system's) and closed to writing by others, and SRC and SRC/tmp real folders, not
// links, so that nothing written or removed there can land elsewhere; tmp is made private. False, with the reason in `error`, when the path is refused
// or the folder cannot be made: then nothing may be written or removed through it.
bool ensureTempFolder(QString *error = nullptr);

} // namespace kld::platform
