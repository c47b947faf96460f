/*
 * Derives the course's paths from courseFolder() and prepares the temporary folder for use. The
 * path functions only build strings and read the environment afresh at each call, so a changed
 * variable takes effect at once. ensureTempFolder alone changes the disk: it checks the two upper
 * folders by path, then makes, opens and checks the temporary one through a descriptor.
 */
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kld::platform {

QString courseFolder()
{
    // An empty variable counts as unset; a relative value is resolved against the current
    // directory.
    const QString fromEnv = qEnvironmentVariable(kCourseDirVariable);
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir(fromEnv).absolutePath());
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/kld"));
}

bool courseFolderExists()
{
    return QFileInfo(courseFolder()).isDir();
}

QString programFolder()
{
    return courseFolder() + QStringLiteral("/SRC");
}

QString programPath(const QString &fileName)
{
    return programFolder() + QLatin1Char('/') + fileName;
}

QString dataFilePath()
{
    return programPath(QStringLiteral("KLDSDS.lge"));
}

QString tempFolder()
{
    return programPath(QStringLiteral("tmp"));
}

QString tempFilePath(const QString &owner)
{
    return tempFolder() + QStringLiteral("/mytmp-") + owner;
}

QString pictureFilePath(qint64 requesterPid)
{
    // Requester 4242 gets the file mytmp-KLDP-4242 in the temporary folder.
    return tempFilePath(QStringLiteral("KLDP-%1").arg(requesterPid));
}

QString settingsFilePath()
{
    return courseFolder() + QStringLiteral("/settings.conf");
}

namespace {

QString refusal(const QString &path, const char *why)
{
    return path + QStringLiteral(": ") + QString::fromUtf8(why);
}

// A folder owned by this user or by the system that nobody else may write in; a link is refused
// unless followLink (the course folder is where its setting points).
bool isClosedFolder(const QString &path, QString *error, bool followLink = false)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // lstat describes a link itself, so the link test below can refuse it; stat describes the
    // link's target, so with followLink that test never applies.
    if ((followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        *error = refusal(path, std::strerror(errno));
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        *error = refusal(path, "a link, not a folder");
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = refusal(path, "not a folder");
        return false;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        *error = refusal(path, "a folder of another user");
        return false;
    }
    // 022 masks the write bits of group and others: mode 0755 passes, 0775 is refused.
    if ((st.st_mode & 022) != 0) {
        *error = refusal(path, "a folder that others may write in");
        return false;
    }
    return true;
}

} // namespace

bool ensureTempFolder(QString *error)
{
    QString reason;
    const QString folder = tempFolder();
    bool usable = false;
    // The upper folders must pass before anything is made below them. The first refusal ends the
    // chain, so the reason names the folder that failed.
    if (isClosedFolder(courseFolder(), &reason, true) && isClosedFolder(programFolder(), &reason)) {
        const QByteArray path = QFile::encodeName(folder);
        // EEXIST is no failure yet: whatever already has the name is examined by the open that
        // follows.
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
            reason = refusal(folder, std::strerror(errno));
        } else if (const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                   fd < 0) {
            reason = refusal(folder, errno == ELOOP || errno == ENOTDIR ? "a link or a file, not a folder"
                                                                       : std::strerror(errno));
        } else {
            // Owner and mode are handled through the open descriptor, so the folder that is
            // checked is the very one whose mode is changed, even if its name is given to another
            // meanwhile. Unlike the upper folders, this one may not belong to the system unless
            // the program itself runs as that user.
            struct stat st {};
            if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())
                reason = refusal(folder, "a folder of another user");
            else if (::fchmod(fd, 0700) != 0)
                reason = refusal(folder, std::strerror(errno));
            else
                usable = true;
            ::close(fd);
        }
    }
    // Assigned on success too, where the reason is empty, so an old text in the caller's string is
    // cleared.
    if (error)
        *error = reason;
    return usable;
}

} // namespace kld::platform
