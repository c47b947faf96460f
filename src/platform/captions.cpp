#include "captions.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtDebug>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kld::platform {
namespace {

constexpr const char *kLockSuffix = ".lock";
constexpr const char *kCaptionsSuffix = ".captions";
constexpr const char *kTempSuffix = ".new";
constexpr qint64 kMaxCaptionsFileSize = 1 << 20;
// A temporary file is renamed a moment after it is made; an older one was left by a crash.
constexpr time_t kStaleTempSeconds = 60;

QString describe(const QByteArray &path, const char *why)
{
    return QFile::decodeName(path) + QStringLiteral(": ") + QString::fromUtf8(why);
}

bool isPrivate(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// A real folder (not a link), ours, closed to group and others.
bool isPrivateFolder(const QByteArray &path, QString *error)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        *error = describe(path, std::strerror(errno));
        return false;
    }
    if (!isPrivate(st)) {
        *error = describe(path, "not a private folder of this user");
        return false;
    }
    return true;
}

QByteArray defaultCaptionFolder()
{
    QString ignored;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime, &ignored))
        return runtime + "/kld-captions";
    return "/tmp/kld-captions-" + QByteArray::number(::geteuid());
}

QByteArray fileName(const QString &base, const char *suffix, const char *temp = "")
{
    return QFile::encodeName(base) + suffix + temp;
}

void removeOwnerFiles(int dirFd, const QString &base)
{
    ::unlinkat(dirFd, fileName(base, kCaptionsSuffix).constData(), 0);
    ::unlinkat(dirFd, fileName(base, kCaptionsSuffix, kTempSuffix).constData(), 0);
    ::unlinkat(dirFd, fileName(base, kLockSuffix).constData(), 0); // last: it marks the owner
}

bool isRegularFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the owner of these files still runs: it holds its lock for as long as it lives. A dead
// owner's files are removed on the way.
bool ownerAlive(int dirFd, const QString &base)
{
    const int fd = ::openat(dirFd, fileName(base, kLockSuffix).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            return true; // cannot tell: do not take a live window away
        removeOwnerFiles(dirFd, base);
        return false;
    }
    if (!isRegularFile(fd)) { // no process made it: ignored, never waited on
        ::close(fd);
        return false;
    }
    const bool dead = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    if (dead)
        removeOwnerFiles(dirFd, base);
    ::close(fd);
    return !dead;
}

QByteArray readSmallFile(int dirFd, const QByteArray &name)
{
    // Without waiting: a FIFO in the folder would otherwise hold every program that looks.
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    if (!isRegularFile(fd)) {
        ::close(fd);
        return {};
    }
    QByteArray bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() < kMaxCaptionsFileSize)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Writes under a temporary name, then renames it into place: a reader sees the old or the new
// list, never a part.
bool replaceFile(int dirFd, const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray temp = name + kTempSuffix;
    const int fd = ::openat(dirFd, temp.constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeWhole(fd, bytes);
    ::close(fd);
    if (written && ::renameat(dirFd, temp.constData(), dirFd, name.constData()) == 0)
        return true;
    ::unlinkat(dirFd, temp.constData(), 0);
    return false;
}

// The owner part "<pid>.<token>" of a file name, or empty for a name that is not ours.
QString ownerOf(const QString &name)
{
    const int dot = name.indexOf(u'.');
    const int second = dot < 0 ? -1 : name.indexOf(u'.', dot + 1);
    return second < 0 ? QString() : name.left(second);
}

template<typename Visit>
void forEachEntry(int dirFd, Visit visit)
{
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(u'.') && !visit(name))
            break;
    }
    ::closedir(dir);
}

bool listHolds(const QByteArray &json, const QString &caption)
{
    const QJsonArray captions = QJsonDocument::fromJson(json).array();
    for (const QJsonValue &value : captions) {
        if (sameCaption(value.toString(), caption))
            return true;
    }
    return false;
}

bool isStaleTemp(int dirFd, const QString &name)
{
    struct stat st {};
    return ::fstatat(dirFd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           std::time(nullptr) - st.st_mtime > kStaleTempSeconds;
}

} // namespace

QString captionFolder(QString *error)
{
    QString reason;
    const QByteArray override = qgetenv(kCaptionDirVariable);
    const QByteArray path = override.isEmpty() ? defaultCaptionFolder() : override;
    bool usable = false;
    if (!path.startsWith('/'))
        reason = describe(path, "not an absolute path");
    else if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        reason = describe(path, std::strerror(errno));
    else
        usable = isPrivateFolder(path, &reason);
    if (error)
        *error = reason;
    return usable ? QFile::decodeName(path) : QString();
}

bool sameCaption(const QString &a, const QString &b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

bool captionExists(const QString &caption, CaptionScope scope)
{
    CaptionRegistry &registry = CaptionRegistry::instance();
    if (scope == CaptionScope::AnyProcess && registry.publishes(caption))
        return true;
    return registry.othersPublish(caption);
}

CaptionRegistry &CaptionRegistry::instance()
{
    // Never destroyed: forms may withdraw their captions while the program winds down.
    static CaptionRegistry *registry = new CaptionRegistry;
    return *registry;
}

CaptionRegistry::CaptionRegistry()
{
    std::atexit(&CaptionRegistry::removeOwnFilesAtExit);
}

void CaptionRegistry::removeOwnFilesAtExit()
{
    CaptionRegistry &registry = instance();
    std::lock_guard guard(registry.m_mutex);
    registry.removeOwnFilesLocked();
    registry.m_closed = true;
}

void CaptionRegistry::openFolderLocked()
{
    if (m_triedFolder)
        return;
    m_triedFolder = true;
    QString error;
    const QString folder = captionFolder(&error);
    if (!folder.isEmpty()) {
        m_dirFd = ::open(QFile::encodeName(folder).constData(),
                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (m_dirFd >= 0 && (::fstat(m_dirFd, &st) != 0 || !isPrivate(st))) {
            ::close(m_dirFd);
            m_dirFd = -1;
        }
        if (m_dirFd < 0)
            error = folder + QStringLiteral(": changed while it was opened");
    }
    if (m_dirFd < 0) {
        qWarning("Window captions are not shared with other programs: %s", qPrintable(error));
        return;
    }
    m_base = QStringLiteral("%1.%2").arg(::getpid()).arg(QRandomGenerator::system()->generate64(), 16,
                                                          16, QLatin1Char('0'));
    sweepDeadOwnersLocked();
}

void CaptionRegistry::sweepDeadOwnersLocked()
{
    QStringList owners;
    QStringList staleTemps;
    forEachEntry(m_dirFd, [&](const QString &name) {
        if (name.endsWith(QLatin1String(kLockSuffix)) || name.endsWith(QLatin1String(kCaptionsSuffix)))
            owners.append(ownerOf(name));
        else if (name.endsWith(QLatin1String(kTempSuffix)) && isStaleTemp(m_dirFd, name))
            staleTemps.append(name);
        return true;
    });
    owners.removeDuplicates();
    for (const QString &owner : std::as_const(owners)) {
        if (!owner.isEmpty())
            ownerAlive(m_dirFd, owner);
    }
    for (const QString &temp : std::as_const(staleTemps)) {
        if (!ownerAlive(m_dirFd, ownerOf(temp)))
            ::unlinkat(m_dirFd, QFile::encodeName(temp).constData(), 0);
    }
}

// The lock is made under a temporary name and locked before it gets its real name, so that no
// reader ever sees an unlocked lock of a live owner.
bool CaptionRegistry::createLockLocked()
{
    if (m_lockFd >= 0)
        return true;
    if (m_dirFd < 0 || m_closed)
        return false;
    const QByteArray temp = fileName(m_base, kLockSuffix, kTempSuffix);
    const int fd = ::openat(m_dirFd, temp.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::renameat(m_dirFd, temp.constData(), m_dirFd, fileName(m_base, kLockSuffix).constData()) != 0) {
        ::unlinkat(m_dirFd, temp.constData(), 0);
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

void CaptionRegistry::writeCaptionsLocked()
{
    openFolderLocked();
    if (m_closed || !createLockLocked())
        return;
    const QByteArray name = fileName(m_base, kCaptionsSuffix);
    if (m_captions.empty()) {
        ::unlinkat(m_dirFd, name.constData(), 0);
        return;
    }
    QJsonArray list;
    for (const auto &[handle, caption] : m_captions)
        list.append(caption);
    if (!replaceFile(m_dirFd, name, QJsonDocument(list).toJson(QJsonDocument::Compact)))
        qWarning("Window captions could not be written: %s", std::strerror(errno));
}

void CaptionRegistry::removeOwnFilesLocked()
{
    if (m_lockFd < 0)
        return;
    removeOwnerFiles(m_dirFd, m_base);
    ::close(m_lockFd);
    m_lockFd = -1;
}

CaptionRegistry::Handle CaptionRegistry::publish(const QString &caption)
{
    std::lock_guard guard(m_mutex);
    const Handle handle = m_nextHandle++;
    m_captions[handle] = caption;
    writeCaptionsLocked();
    return handle;
}

void CaptionRegistry::rename(Handle handle, const QString &caption)
{
    std::lock_guard guard(m_mutex);
    const auto found = m_captions.find(handle);
    if (found == m_captions.end() || found->second == caption)
        return;
    found->second = caption;
    writeCaptionsLocked();
}

void CaptionRegistry::withdraw(Handle handle)
{
    std::lock_guard guard(m_mutex);
    if (m_captions.erase(handle) > 0)
        writeCaptionsLocked();
}

bool CaptionRegistry::publishes(const QString &caption) const
{
    std::lock_guard guard(m_mutex);
    for (const auto &[handle, own] : m_captions) {
        if (sameCaption(own, caption))
            return true;
    }
    return false;
}

bool CaptionRegistry::othersPublish(const QString &caption)
{
    std::lock_guard guard(m_mutex);
    openFolderLocked();
    if (m_dirFd < 0)
        return false;
    QStringList holders;
    forEachEntry(m_dirFd, [&](const QString &name) {
        const QString owner = ownerOf(name);
        if (name.endsWith(QLatin1String(kCaptionsSuffix)) && !owner.isEmpty() && owner != m_base &&
            listHolds(readSmallFile(m_dirFd, QFile::encodeName(name)), caption))
            holders.append(owner);
        return true;
    });
    for (const QString &owner : std::as_const(holders)) {
        if (ownerAlive(m_dirFd, owner))
            return true;
    }
    return false;
}

bool CaptionRegistry::isShared()
{
    std::lock_guard guard(m_mutex);
    openFolderLocked();
    return m_dirFd >= 0 && !m_closed;
}

ScopedCaption::ScopedCaption(const QString &caption)
    : m_handle(CaptionRegistry::instance().publish(caption))
{
}

ScopedCaption::~ScopedCaption()
{
    CaptionRegistry::instance().withdraw(m_handle);
}

void ScopedCaption::rename(const QString &caption)
{
    CaptionRegistry::instance().rename(m_handle, caption);
}

} // namespace kld::platform
