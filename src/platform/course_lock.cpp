#include "course_lock.h"

#include "paths.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kld::platform {

namespace {

// The whole file, as one range.
struct flock wholeFile(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

// The lock file inside `folder`, opened for reading without following a link and without waiting
// on a pipe put in its place; -1 with errno when it cannot be.
int openLockFile(const QString &folder, int extraFlags)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return -1;
    const int fd = ::openat(dir, kCourseOpenLockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | extraFlags, 0600);
    const int problem = errno;
    ::close(dir);
    errno = problem;
    return fd;
}

bool isPlainFile(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

void holdCourseOpenLock()
{
    static bool held = false;
    if (held)
        return;
    held = true;
    // Kept open for the life of the process: closing it would let the lock go.
    const int fd = openLockFile(courseFolder(), O_CREAT);
    if (fd < 0)
        return;
    struct flock range = wholeFile(F_RDLCK);
    if (!isPlainFile(fd) || ::fcntl(fd, F_OFD_SETLK, &range) != 0)
        ::close(fd);
}

CourseOpenState courseOpenState(const QString &folder)
{
    if (folder.isEmpty())
        return CourseOpenState::Unknown;
    const int fd = openLockFile(folder, 0);
    if (fd < 0)
        return errno == ENOENT ? CourseOpenState::Closed : CourseOpenState::Unknown;
    struct flock range = wholeFile(F_WRLCK);
    CourseOpenState state = CourseOpenState::Unknown;
    if (isPlainFile(fd) && ::fcntl(fd, F_OFD_GETLK, &range) == 0)
        state = range.l_type == F_UNLCK ? CourseOpenState::Closed : CourseOpenState::Open;
    ::close(fd);
    return state;
}

} // namespace kld::platform
