/*
 * Replaces files through a temporary file and a rename, creates private folder paths and tests
 * single file names. copyReplacing reads its source whole and hands the bytes to replaceFile,
 * which writes them with writeWhole before it renames. The system calls report through errno, so
 * the error texts depend on reading it before another call changes it.
 */
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kld::platform {

bool writeWhole(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure too; otherwise the loop could run
        // forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    // The temporary name extends the target's own path, so both lie in one folder and the rename
    // need not cross file systems.
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    int problem = errno;
    if (fd >= 0) {
        const bool written = writeWhole(fd, bytes);
        problem = errno;
        // The close comes first in the test, so the descriptor is released even after a failed
        // write, and the rename happens only when both succeeded.
        if (::close(fd) == 0 && written && ::rename(temporary.constData(), target.constData()) == 0)
            return true;
        if (written)
            problem = errno;   // the close's or the rename's
        ::unlink(temporary.constData());
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(problem)));
    return false;
}

bool copyReplacing(const QString &from, const QString &to, QString *error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    return replaceFile(to, source.readAll(), error);
}

bool makePrivatePath(const QString &path, QString *error)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QString done;
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        done += QLatin1Char('/') + part;
        // EEXIST is also what a plain file at this name gives, which is why the finished path is
        // tested below. For "/a/b" the loop tries "/a", then "/a/b".
        if (::mkdir(QFile::encodeName(done).constData(), 0700) == 0 || errno == EEXIST)
            continue;
        if (error)
            *error = QStringLiteral("%1: %2").arg(done, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!QFileInfo(clean).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(clean);
        return false;
    }
    return true;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace kld::platform
