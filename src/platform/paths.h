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
// The temporary files where a picture or a text passes through: one for each program, or for a pair
// of programs that hands it over, so that programs running together never read each other's.
// tempFilePath(owner) is <course>/SRC/tmp/mytmp-<owner> (KLD, KLDC written by KLDRES, KLDA, KLDWD);
// pictureFilePath(requester) is the file the picture player KLDP writes for the process that started
// it, <course>/SRC/tmp/mytmp-KLDP-<its process id>.
QString tempFilePath(const QString &owner);
QString pictureFilePath(qint64 requesterPid);
QString settingsFilePath();          // <course>/settings.conf, the installation settings

// Checks the path to the temporary folder from the course folder down and makes the folder (mode
// 0700) when it is missing. The course folder, SRC and SRC/tmp must be this user's (the first two
// may be the system's) and closed to writing by others, and SRC and SRC/tmp real folders, not
// links, so that nothing written or removed there can land elsewhere; tmp is made private. False, with the reason in `error`, when the path is refused
// or the folder cannot be made: then nothing may be written or removed through it.
bool ensureTempFolder(QString *error = nullptr);

} // namespace kld::platform
