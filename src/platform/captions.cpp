/*
 * Lets the programs of one user see each other's window captions through files in a private
 * folder. Each process writes its captions as a JSON list in "<pid>.<token>.captions" and keeps a
 * lock on the matching ".lock" file while it runs. A search reads the other lists and counts a
 * match only if its owner still seems alive; files of dead owners are removed on the way. The
 * registry's methods take m_mutex first and then call the helpers ending in Locked, which expect
 * it to be held. A claim adds a lock between processes, so that searching and publishing happen as
 * one step.
 */
#include "captions.h"

#include "files.h"
#include "paths.h"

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

// Mode 0700 passes; 0750 fails, because 0750 & 077 leaves 050.
bool isPrivate(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// A real folder (not a link), ours, closed to group and others.
bool isPrivateFolder(const QByteArray &path, QString *error, struct stat *found = nullptr)
{
    struct stat st {};
    // lstat looks at a link itself, so even a link to a private folder is refused.
    if (::lstat(path.constData(), &st) != 0) {
        *error = describe(path, std::strerror(errno));
        return false;
    }
    if (!isPrivate(st)) {
        *error = describe(path, "not a private folder of this user");
        return false;
    }
    if (found)
        *found = st;
    return true;
}

// A folder in which nobody but this user (or the system) can replace our folder.
bool isClosedParent(const QByteArray &path, QString *error)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        *error = describe(path, std::strerror(errno));
        return false;
    }
    // The owner may be this user or root. Mode 0755 passes, while 0775 fails because 0775 & 022
    // leaves 020.
    if (!S_ISDIR(st.st_mode) || (st.st_uid != ::geteuid() && st.st_uid != 0) || (st.st_mode & 022) != 0) {
        *error = describe(path, "a folder that others may write in");
        return false;
    }
    return true;
}

// A candidate folder and, only for the course folder, the parent that has to pass isClosedParent
// before the folder is made.
struct FolderChoice {
    QByteArray path;
    QByteArray parentToCheck; // empty: the folder's own checks suffice
};

// Takes the folder named by the override variable first, then one inside a private
// XDG_RUNTIME_DIR, and last one inside the course folder. A relative override is returned as it is
// and refused later by captionFolder.
FolderChoice chosenFolder()
{
    const QByteArray override = qgetenv(kCaptionDirVariable);
    if (!override.isEmpty())
        return {override, {}};
    QString ignored;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime, &ignored))
        return {runtime + "/kld-captions", {}};
    // No predictable folder under /tmp that another user could make first: the course folder.
    const QByteArray course = QFile::encodeName(courseFolder());
    return {course + "/.captions", course};
}

// With suffix ".captions" and temp ".new", the base "4711.00ab" becomes "4711.00ab.captions.new".
QByteArray fileName(const QString &base, const char *suffix, const char *temp = "")
{
    return QFile::encodeName(base) + suffix + temp;
}

// Results are ignored: some of the files may never have existed, or another process may be
// removing them at the same moment.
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
        // writeOwnFilesLocked makes the lock before any list, so a list without a lock file
        // belongs to no running owner.
        removeOwnerFiles(dirFd, base);
        return false;
    }
    if (!isRegularFile(fd)) { // no process made it: ignored, never waited on
        ::close(fd);
        return false;
    }
    // The owner holds an exclusive lock, which the system drops when the process ends, even by a
    // crash. Getting a shared lock thus proves the owner gone, and two programs probing at once do
    // not take each other for the owner.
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
    // The limit is tested before each append, so the result can pass 1 MiB by less than one
    // buffer. A list cut off here no longer parses and counts as empty in listHolds.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() < kMaxCaptionsFileSize)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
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
    // "4711.00ab.lock" has dots at 4 and 9 and gives "4711.00ab"; "notes.txt" has only one dot and
    // gives an empty string.
    const int dot = name.indexOf(u'.');
    const int second = dot < 0 ? -1 : name.indexOf(u'.', dot + 1);
    return second < 0 ? QString() : name.left(second);
}

// Visits the folder's entries (hidden ones left out); false when the folder could not be read.
template<typename Visit>
bool forEachEntry(int dirFd, Visit visit)
{
    // Opens the folder anew because closedir closes the descriptor it was given, and so that each
    // walk starts at the first entry.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool complete = true;
    int readError = 0;
    for (;;) {
        // Only readdir's own errno tells a failed read from the end: a visit's calls set errno too
        // (a file listed and gone before it was opened).
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            readError = errno;
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(u'.') && !visit(name)) {
            complete = false;
            break;
        }
    }
    // A walk that the visitor stopped itself, by returning false, still counts as readable.
    const bool readable = !complete || readError == 0;
    ::closedir(dir);
    errno = readError; // for the caller's message
    return readable;
}

bool listHolds(const QByteArray &json, const QString &caption)
{
    // Text that is not a JSON array yields an empty array here, so a damaged list holds no
    // caption.
    const QJsonArray captions = QJsonDocument::fromJson(json).array();
    for (const QJsonValue &value : captions) {
        if (sameCaption(value.toString(), caption))
            return true;
    }
    return false;
}

// An entry last changed 61 seconds ago is stale, one of exactly 60 is not; an entry that cannot be
// examined is left alone.
bool isStaleTemp(int dirFd, const QString &name)
{
    struct stat st {};
    return ::fstatat(dirFd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           std::time(nullptr) - st.st_mtime > kStaleTempSeconds;
}

// The leading dot makes forEachEntry skip this file, so it is never taken for an owner's lock.
constexpr const char *kClaimLock = ".claim.lock";
constexpr int kClaimPollMs = 5;

// The claim lock of the folder, held while the file descriptor is open.
class ClaimLock {
public:
    // Check held() afterwards: on failure it is false and *error says why.
    ClaimLock(int dirFd, const QByteArray &dirPath, int boundMs, QString *error)
    {
        const QByteArray path = dirPath + '/' + kClaimLock;
        m_fd = ::openat(dirFd, kClaimLock, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (m_fd < 0 || !isRegularFile(m_fd)) {
            *error = describe(path, m_fd < 0 ? std::strerror(errno) : "not a file");
            release();
            return;
        }
        const time_t started = std::time(nullptr);
        // With boundMs 200 the lock is tried at 0, 5, ... 200 ms, 41 times in all, and a bound of
        // 0 means a single try. An interrupted call is simply tried again.
        for (int waited = 0; ::flock(m_fd, LOCK_EX | LOCK_NB) != 0; waited += kClaimPollMs) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                *error = describe(path, std::strerror(errno));
                release();
                return;
            }
            // Bounded by the polls and by the clock alike: a suspended machine ends the wait too.
            if (waited >= boundMs || std::time(nullptr) - started > boundMs / 1000 + 1) {
                *error = describe(path, "held by another program for too long");
                release();
                return;
            }
            ::usleep(kClaimPollMs * 1000);
        }
    }
    ~ClaimLock() { release(); }
    bool held() const { return m_fd >= 0; }

private:
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing lets the lock go
        m_fd = -1;
    }
    int m_fd = -1;
};

} // namespace

// Creates the folder if it is missing and returns its path, or an empty string with the reason in
// *error. The parent is checked before mkdir, and the folder itself afterwards even if it already
// existed, since someone else may have made it.
QString captionFolder(QString *error)
{
    QString reason;
    const FolderChoice choice = chosenFolder();
    const QByteArray &path = choice.path;
    bool usable = false;
    if (!path.startsWith('/'))
        reason = describe(path, "not an absolute path");
    else if (!choice.parentToCheck.isEmpty() && !isClosedParent(choice.parentToCheck, &reason))
        usable = false;
    else if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        reason = describe(path, std::strerror(errno));
    else
        usable = isPrivateFolder(path, &reason);
    if (error)
        *error = reason;
    return usable ? QFile::decodeName(path) : QString();
}

// Ignores case: "KLD_Logon" and "kld_logon" are the same caption.
bool sameCaption(const QString &a, const QString &b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

// This process's own captions are looked up in memory, and only for AnyProcess; the search through
// the files skips them in either scope.
CaptionSearch searchCaption(const QString &caption, CaptionScope scope, QString *error)
{
    CaptionRegistry &registry = CaptionRegistry::instance();
    if (scope == CaptionScope::AnyProcess && registry.publishes(caption))
        return CaptionSearch::Present;
    return registry.othersPublish(caption, error);
}

// A failed search also gives false here; use searchCaption where that must differ from absent.
bool captionExists(const QString &caption, CaptionScope scope)
{
    return searchCaption(caption, scope) == CaptionSearch::Present;
}

// Returns false both for an absent caption and for a failed search, but calls report only for the
// failure.
bool captionFoundOrReported(const QString &caption, const std::function<void(const QString &message)> &report)
{
    switch (searchCaption(caption)) {
    case CaptionSearch::Present:
        return true;
    case CaptionSearch::Absent:
        return false;
    case CaptionSearch::Failed:
        break;
    }
    report(QStringLiteral("Error finding ") + caption);
    return false;
}

CaptionRegistry &CaptionRegistry::instance()
{
    // Never destroyed: forms may withdraw their captions while the program winds down.
    static CaptionRegistry *registry = new CaptionRegistry;
    return *registry;
}

CaptionRegistry::CaptionRegistry()
{
    // The random token, padded to 16 hex digits, keeps a later process with the same pid from
    // being confused with a dead one. The dot between the two parts is what ownerOf relies on.
    m_base = QStringLiteral("%1.%2").arg(::getpid()).arg(QRandomGenerator::system()->generate64(), 16,
                                                          16, QLatin1Char('0'));
    // Covers a normal exit; after a crash the files stay until another process finds the lock
    // free.
    std::atexit(&CaptionRegistry::removeOwnFilesAtExit);
}

void CaptionRegistry::removeOwnFilesAtExit()
{
    instance().close();
}

// Once m_closed is set, useFolderLocked refuses the folder, so a caption withdrawn later cannot
// bring the files back.
void CaptionRegistry::close()
{
    std::lock_guard guard(m_mutex);
    leaveFolderLocked();
    m_closed = true;
}

void CaptionRegistry::warnOnceLocked(const QString &error)
{
    // Repeated failures log one line until the reason changes or a folder is opened again, which
    // clears m_lastWarning.
    if (error == m_lastWarning)
        return;
    m_lastWarning = error;
    qWarning("Window captions cannot be shared with other programs: %s", qPrintable(error));
}

// The folder is looked at on every use: the one in use stays while the configured path still names
// it and it is still private; otherwise this process's files leave it and the configured folder is
// (re)opened, and this process's captions are published there.
bool CaptionRegistry::useFolderLocked(QString *error)
{
    QString reason;
    if (m_closed) {
        reason = QStringLiteral("the program is ending");
    } else {
        const QByteArray path = QFile::encodeName(captionFolder(&reason));
        struct stat now {};
        if (!path.isEmpty() && ::lstat(path.constData(), &now) == 0) {
            // Device and inode are compared as well, because a folder removed and made again keeps
            // its path while the open descriptor still refers to the old one.
            if (m_dirFd >= 0 && path == m_dirPath && now.st_dev == m_dirDevice && now.st_ino == m_dirInode)
                return true;
            leaveFolderLocked();
            const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat opened {};
            // Compares what was opened with what lstat saw, to catch a folder swapped between the
            // two calls.
            if (fd >= 0 && ::fstat(fd, &opened) == 0 && isPrivate(opened) && opened.st_dev == now.st_dev &&
                opened.st_ino == now.st_ino) {
                m_dirFd = fd;
                m_dirPath = path;
                m_dirDevice = opened.st_dev;
                m_dirInode = opened.st_ino;
                m_lastWarning.clear();
                sweepDeadOwnersLocked();
                // Calls writeOwnFilesLocked directly, since writeCaptionsLocked would enter this
                // method again. A failed write does not make the folder unusable.
                if (!m_captions.empty())
                    writeOwnFilesLocked();
                return true;
            }
            if (fd >= 0)
                ::close(fd);
            reason = QFile::decodeName(path) + QStringLiteral(": changed while it was opened");
        } else if (!path.isEmpty()) {
            reason = describe(path, std::strerror(errno));
        }
    }
    leaveFolderLocked();
    warnOnceLocked(reason);
    if (error)
        *error = reason;
    return false;
}

void CaptionRegistry::leaveFolderLocked()
{
    // The files are removed relative to m_dirFd, so this must come before the descriptor is
    // closed.
    removeOwnFilesLocked();
    if (m_dirFd >= 0)
        ::close(m_dirFd);
    m_dirFd = -1;
    m_dirPath.clear();
}

void CaptionRegistry::sweepDeadOwnersLocked()
{
    // Names are collected first and files removed after the walk, so the folder does not change
    // under readdir.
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
        // Called for its side effect: it removes the files if the owner is dead.
        if (!owner.isEmpty() && owner != m_base)
            ownerAlive(m_dirFd, owner);
    }
    for (const QString &temp : std::as_const(staleTemps)) {
        // Age alone is not enough: a live owner's temporary file stays, however old it is.
        if (ownerOf(temp) != m_base && !ownerAlive(m_dirFd, ownerOf(temp)))
            ::unlinkat(m_dirFd, QFile::encodeName(temp).constData(), 0);
    }
}

// The lock is made under a temporary name and locked before it gets its real name, so that no
// reader ever sees an unlocked lock of a live owner.
bool CaptionRegistry::createLockLocked()
{
    if (m_lockFd >= 0)
        return true;
    const QByteArray temp = fileName(m_base, kLockSuffix, kTempSuffix);
    const int fd = ::openat(m_dirFd, temp.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The lock belongs to the open file and not to its name, so it survives the rename and lasts
    // until m_lockFd is closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::renameat(m_dirFd, temp.constData(), m_dirFd, fileName(m_base, kLockSuffix).constData()) != 0) {
        ::unlinkat(m_dirFd, temp.constData(), 0);
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool CaptionRegistry::writeCaptionsLocked()
{
    return useFolderLocked(nullptr) && writeOwnFilesLocked();
}

bool CaptionRegistry::writeOwnFilesLocked()
{
    if (!createLockLocked())
        return false;
    const QByteArray name = fileName(m_base, kCaptionsSuffix);
    // With no captions left the list goes but the lock stays for the next publish; a list that is
    // already missing counts as success.
    if (m_captions.empty())
        return ::unlinkat(m_dirFd, name.constData(), 0) == 0 || errno == ENOENT;
    QJsonArray list;
    for (const auto &[handle, caption] : m_captions)
        list.append(caption);
    if (replaceFile(m_dirFd, name, QJsonDocument(list).toJson(QJsonDocument::Compact)))
        return true;
    qWarning("Window captions could not be written: %s", std::strerror(errno));
    return false;
}

void CaptionRegistry::removeOwnFilesLocked()
{
    // The lock is made before the list, so without it this process has no files here to remove.
    if (m_lockFd < 0)
        return;
    removeOwnerFiles(m_dirFd, m_base);
    ::close(m_lockFd);
    m_lockFd = -1;
}

// Two windows with the same caption get separate handles, so withdrawing one leaves the other
// published.
CaptionRegistry::Handle CaptionRegistry::addCaptionLocked(const QString &caption)
{
    const Handle handle = m_nextHandle++;
    m_captions[handle] = caption;
    return handle;
}

// Returns a handle even if writing fails: the caption stays in m_captions and goes out with the
// next write that succeeds.
CaptionRegistry::Handle CaptionRegistry::publish(const QString &caption)
{
    std::lock_guard guard(m_mutex);
    const Handle handle = addCaptionLocked(caption);
    writeCaptionsLocked();
    return handle;
}

void CaptionRegistry::rename(Handle handle, const QString &caption)
{
    std::lock_guard guard(m_mutex);
    const auto found = m_captions.find(handle);
    // The comparison is exact, unlike sameCaption, so a change of case alone is still written; an
    // unknown handle is ignored.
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

CaptionSearch CaptionRegistry::othersPublish(const QString &caption, QString *error)
{
    std::lock_guard guard(m_mutex);
    if (!useFolderLocked(error))
        return CaptionSearch::Failed;
    return othersPublishLocked(caption, error);
}

CaptionSearch CaptionRegistry::othersPublishLocked(const QString &caption, QString *error)
{
    // Collects the owners whose lists match, then probes their locks after the walk, because
    // ownerAlive may delete files. One live holder is enough for Present, and matches from dead
    // owners do not count.
    QStringList holders;
    const bool read = forEachEntry(m_dirFd, [&](const QString &name) {
        const QString owner = ownerOf(name);
        if (name.endsWith(QLatin1String(kCaptionsSuffix)) && !owner.isEmpty() && owner != m_base &&
            listHolds(readSmallFile(m_dirFd, QFile::encodeName(name)), caption))
            holders.append(owner);
        return true;
    });
    if (!read) {
        // forEachEntry leaves the read error in errno; EIO stands in when it is zero.
        if (error)
            *error = describe(m_dirPath, std::strerror(errno ? errno : EIO));
        return CaptionSearch::Failed;
    }
    for (const QString &owner : std::as_const(holders)) {
        if (ownerAlive(m_dirFd, owner))
            return CaptionSearch::Present;
    }
    return CaptionSearch::Absent;
}

// Publishes the claim only if no other process shows one of the captions. When two copies start
// together, the second waits for the claim lock and then finds the first one's caption, provided
// it is among those searched for.
CaptionSearch CaptionRegistry::claim(const QStringList &captions, const QString &claim, int boundMs,
                                     Handle *handle, QString *error)
{
    std::lock_guard guard(m_mutex);
    if (!useFolderLocked(error))
        return CaptionSearch::Failed;
    QString reason;
    // Held until the method returns, so the list is in place before the next claimant searches.
    const ClaimLock lock(m_dirFd, m_dirPath, boundMs, &reason);
    if (!lock.held()) {
        if (error)
            *error = reason;
        return CaptionSearch::Failed;
    }
    for (const QString &caption : captions) {
        const CaptionSearch found = othersPublishLocked(caption, error);
        // A failed search ends the claim just as a found caption does, so nothing is published on
        // an uncertain result.
        if (found != CaptionSearch::Absent)
            return found;
    }
    const Handle claimed = addCaptionLocked(claim);
    if (!writeOwnFilesLocked()) {
        // Unseen by the others, the claim would let a second copy start.
        m_captions.erase(claimed);
        // Tries to write the list again without the rejected claim; *handle stays untouched on
        // this path.
        writeOwnFilesLocked();
        if (error)
            *error = QFile::decodeName(m_dirPath) + QStringLiteral(": the caption could not be written");
        return CaptionSearch::Failed;
    }
    *handle = claimed;
    return CaptionSearch::Absent;
}

// Not a mere query: it may create and open the folder and publish captions that are waiting.
bool CaptionRegistry::isShared()
{
    std::lock_guard guard(m_mutex);
    return useFolderLocked(nullptr);
}

// Keeps the caption published for exactly the lifetime of this object.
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

InstanceClaim::InstanceClaim(const QStringList &captions, const QString &claim, int lockBoundMs)
{
    // claim fills m_handle only when it returns Absent, and the destructor relies on this to
    // withdraw only a claim that was made. The object must live as long as the program is to count
    // as running.
    switch (CaptionRegistry::instance().claim(captions, claim, lockBoundMs, &m_handle, &m_error)) {
    case CaptionSearch::Absent:
        m_outcome = Outcome::Claimed;
        break;
    case CaptionSearch::Present:
        m_outcome = Outcome::AnotherRuns;
        break;
    case CaptionSearch::Failed:
        m_outcome = Outcome::SearchFailed;
        break;
    }
}

InstanceClaim::~InstanceClaim()
{
    if (m_handle)
        CaptionRegistry::instance().withdraw(m_handle);
}

} // namespace kld::platform
