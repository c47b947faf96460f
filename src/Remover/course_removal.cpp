#include "course_removal.h"

#include "course_contents.h"
#include "platform/course_lock.h"
#include "platform/course_marker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace kld::remover {

namespace {

UnlinkAt &unlinkCall()
{
    static UnlinkAt call;
    return call;
}

int unlinkEntry(int folder, const char *name, int flags)
{
    if (const UnlinkAt &call = unlinkCall())
        return call(folder, name, flags);
    return ::unlinkat(folder, name, flags);
}

// A file handle closed with its owner.
class Handle {
public:
    explicit Handle(int fd = -1) : m_fd(fd) {}
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Opens a folder inside `folder` without following a link in its place.
int openFolderAt(int folder, const char *name)
{
    return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool sameObject(const struct stat &a, dev_t device, ino_t inode)
{
    return a.st_dev == device && a.st_ino == inode;
}

EntryKind kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    if (S_ISREG(mode))
        return EntryKind::File;
    return EntryKind::Other;
}

MountSources &mountSources()
{
    static MountSources sources;
    return sources;
}

// A path as the mount table writes it: blank, tab, line feed and backslash as octal escapes.
QByteArray unescapedMountPath(const QByteArray &field)
{
    QByteArray path;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2])
            && isOctal(field[i + 3])) {
            path += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return path;
}

// Every mount point the kernel lists for this process, bind mounts included.
QSet<QByteArray> mountPoints()
{
    QSet<QByteArray> points;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return points;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4)
            points.insert(unescapedMountPath(fields[4]));
    }
    return points;
}

std::optional<quint64> mountIdOf(int folder, const char *name)
{
    struct statx info {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MNT_ID, &info) != 0 || !(info.stx_mask & STATX_MNT_ID))
        return std::nullopt;
    return info.stx_mnt_id;
}

bool hasMountRootAttribute(int folder, const char *name)
{
    struct statx info {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO, &info) != 0)
        return false;
    return (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// The mounts in and at a folder, as the sources chosen find them.
class Mounts {
public:
    // `folder` is the canonical path of the folder whose mount the others are compared with.
    explicit Mounts(const QByteArray &folder)
        : m_sources(mountSources()), m_points(m_sources.mountTable ? mountPoints() : QSet<QByteArray>())
    {
        if (m_sources.mountIds)
            m_folderId = mountIdOf(AT_FDCWD, folder.constData());
    }

    // Whether the entry `name` of `parent`, at the absolute path `path`, is a mount inside the folder.
    bool isMountInside(int parent, const char *name, const QByteArray &path) const
    {
        if (m_points.contains(path))
            return true;
        if (m_folderId) {
            const std::optional<quint64> id = mountIdOf(parent, name);
            if (id && *id != *m_folderId)
                return true;
        }
        return m_sources.rootAttribute && hasMountRootAttribute(parent, name);
    }

    // Whether the folder at the absolute path is itself a mount point.
    bool isMountPoint(const QByteArray &path) const
    {
        if (m_points.contains(path))
            return true;
        if (m_sources.mountIds) {
            const std::optional<quint64> id = mountIdOf(AT_FDCWD, path.constData());
            const std::optional<quint64> parentId = mountIdOf(AT_FDCWD, (path + "/..").constData());
            if (id && parentId && *id != *parentId)
                return true;
        }
        return m_sources.rootAttribute && hasMountRootAttribute(AT_FDCWD, path.constData());
    }

private:
    MountSources m_sources;
    QSet<QByteArray> m_points;
    std::optional<quint64> m_folderId;
};

// The names in a folder, read through a handle of their own (the caller's keeps its place), in
// byte order; nothing when the folder cannot be read.
std::optional<std::vector<QByteArray>> namesIn(int folder)
{
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return std::nullopt;
    }
    std::vector<QByteArray> names;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    if (!complete)
        return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray joined(const QByteArray &prefix, const QByteArray &name)
{
    return prefix.isEmpty() ? name : prefix + '/' + name;
}

// The user's home folder as the environment and the password database name it, each as written
// and with links resolved.
QStringList homeFolders()
{
    QStringList named;
    named << qEnvironmentVariable("HOME");
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_dir)
        named << QFile::decodeName(entry->pw_dir);
    QStringList homes;
    for (const QString &home : named) {
        if (!QDir::isAbsolutePath(home))
            continue;
        homes << QDir::cleanPath(home);
        if (const QString canonical = QFileInfo(home).canonicalFilePath(); !canonical.isEmpty())
            homes << canonical;
    }
    return homes;
}

bool holdsHome(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString inside = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QStringList homes = homeFolders();
    return std::any_of(homes.begin(), homes.end(),
                       [&](const QString &home) { return home == folder || home.startsWith(inside); });
}

// What the dry run's walk goes by.
struct Walk {
    dev_t device;                   // the course folder's
    QByteArray folder;              // its canonical path
    const Mounts &mounts;
    const CourseContents &contents;
    RemovalPlan &plan;
};

// The dry run's walk: the entries of a folder whose names have been read, then what each folder
// among them holds. In a folder wholly the course's (`ownTree`) everything is the course's.
void planFolder(int folder, const std::vector<QByteArray> &names, const QByteArray &prefix, bool ownTree,
                const Walk &walk)
{
    RemovalPlan &plan = walk.plan;
    for (const QByteArray &name : names) {
        const QByteArray path = joined(prefix, name);
        struct stat info {};
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                plan.kept.push_back({path, KeptReason::Unreadable});
            continue;
        }
        const EntryKind kind = kindOf(info.st_mode);
        if (kind != EntryKind::Folder) {
            if (ownTree || walk.contents.ownsFile(path))
                plan.entries.push_back({path, kind, info.st_dev, info.st_ino});
            else
                plan.kept.push_back({path, KeptReason::NotTheCourses, kind});
            continue;
        }
        if (info.st_dev != walk.device || walk.mounts.isMountInside(folder, name.constData(), walk.folder + '/' + path)) {
            plan.kept.push_back({path, KeptReason::OtherFileSystem});
            continue;
        }
        const bool innerTree = ownTree || walk.contents.ownsTree(path);
        if (!innerTree && !walk.contents.ownsFolder(path)) {
            plan.kept.push_back({path, KeptReason::NotTheCourses});
            continue;
        }
        const Handle inner(openFolderAt(folder, name.constData()));
        struct stat opened {};
        const bool same = inner.valid() && ::fstat(inner.get(), &opened) == 0 && sameObject(opened, info.st_dev, info.st_ino);
        const auto innerNames = same ? namesIn(inner.get()) : std::nullopt;
        if (!innerNames) {
            plan.kept.push_back({path, KeptReason::Unreadable});
            continue;
        }
        plan.entries.push_back({path, kind, info.st_dev, info.st_ino});
        planFolder(inner.get(), *innerNames, path, innerTree, walk);
    }
}

// A folder whose owner may not write it gets the owner's rights, so that its entries can go.
void makeWritable(int folder, const struct stat &info)
{
    if ((info.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmod(folder, (info.st_mode & 07777) | S_IRWXU);
}

// The removal's walk, which follows the plan.
class Removal {
public:
    Removal(const RemovalPlan &plan, RemovalResult &result)
        : m_plan(plan), m_result(result), m_folder(QFile::encodeName(plan.check.canonicalPath)), m_mounts(m_folder)
    {
        for (const PlannedEntry &entry : plan.entries)
            m_planned.insert(entry.path, &entry);
        for (const KeptEntry &entry : plan.kept) {
            if (entry.reason == KeptReason::NotTheCourses)
                m_others.insert(entry.path);
        }
    }

    // Removes what the open folder holds; true when it is empty now.
    bool removeContents(int folder, const QByteArray &prefix)
    {
        const auto names = namesIn(folder);
        if (!names) {
            leave(prefix);
            return false;
        }
        bool emptied = true;
        for (const QByteArray &name : *names) {
            if (!removeEntry(folder, name, joined(prefix, name)))
                emptied = false;
        }
        return emptied;
    }

    // The course folder's contents, its manifest and marker last: a removal that leaves anything of
    // the course's keeps them, so that the uninstaller can be run again on what is left. True when
    // the folder is empty now.
    bool removeCourseContents(int root)
    {
        const auto names = namesIn(root);
        if (!names) {
            leave({});
            return false;
        }
        const QByteArray last[] = {kManifestFile, platform::kCourseMarkerFile};
        bool emptied = true;
        for (const QByteArray &name : *names) {
            if (std::find(std::begin(last), std::end(last), name) == std::end(last) && !removeEntry(root, name, name))
                emptied = false;
        }
        for (const QByteArray &name : last) {
            if (!std::binary_search(names->begin(), names->end(), name))
                continue;
            if (!m_result.left.isEmpty() || !removeEntry(root, name, name))
                emptied = false;
        }
        return emptied;
    }

    // Reports an entry that stays.
    void leave(const QByteArray &path)
    {
        m_result.left << absolute(path);
    }

private:
    // True when the entry is gone.
    bool removeEntry(int folder, const QByteArray &name, const QByteArray &path)
    {
        struct stat info {};
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return true;   // gone already
            leave(path);
            return false;
        }
        const PlannedEntry *entry = m_planned.value(path);
        if (!entry && m_others.contains(path)) {
            m_result.kept << absolute(path);   // not the course's: it stays, as listed
            return false;
        }
        const bool listed = entry && sameObject(info, entry->device, entry->inode) && entry->kind == kindOf(info.st_mode);
        const bool changingFolder = !m_plan.changingFolder.isEmpty() && path == m_plan.changingFolder
                                    && S_ISDIR(info.st_mode);
        // The open lock is made by every program of the course that starts: one that has come and
        // gone since the list leaves it behind.
        const bool openLock = path == platform::kCourseOpenLockFile && S_ISREG(info.st_mode);
        if (!listed && !changingFolder && !openLock && !inChangingFolder(path, info)) {
            leave(path);   // not listed, or no longer what was listed
            return false;
        }
        if (changingFolder || (listed && entry->kind == EntryKind::Folder))
            return removeFolder(folder, name, path, info);
        if (unlinkEntry(folder, name.constData(), 0) != 0) {
            leave(path);
            return false;
        }
        m_result.removed << path;
        return true;
    }

    // A plain file right inside the plan's changing folder.
    bool inChangingFolder(const QByteArray &path, const struct stat &info) const
    {
        const QByteArray &changing = m_plan.changingFolder;
        return !changing.isEmpty() && S_ISREG(info.st_mode) && path.startsWith(changing + '/')
               && !path.mid(changing.size() + 1).contains('/');
    }

    bool removeFolder(int parent, const QByteArray &name, const QByteArray &path, const struct stat &info)
    {
        if (info.st_dev != m_plan.check.device || m_mounts.isMountInside(parent, name.constData(), m_folder + '/' + path)) {
            leave(path);
            return false;
        }
        Handle folder(openFolderAt(parent, name.constData()));
        if (!folder.valid() && errno == EACCES) {
            // Its owner may not read it: let them, without following a link put in its place.
            ::fchmodat(parent, name.constData(), (info.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
            folder.reset(openFolderAt(parent, name.constData()));
        }
        struct stat opened {};
        if (!folder.valid() || ::fstat(folder.get(), &opened) != 0 || !sameObject(opened, info.st_dev, info.st_ino)) {
            leave(path);
            return false;
        }
        makeWritable(folder.get(), opened);
        const bool emptied = removeContents(folder.get(), path);
        folder.reset();
        if (!emptied)
            return false;   // what stayed inside is reported; the folder stays with it
        if (unlinkEntry(parent, name.constData(), AT_REMOVEDIR) != 0) {
            leave(path);
            return false;
        }
        m_result.removed << path;
        return true;
    }

    QString absolute(const QByteArray &path) const
    {
        const QString folder = m_plan.check.canonicalPath;
        return path.isEmpty() ? folder : folder + QLatin1Char('/') + QFile::decodeName(path);
    }

    const RemovalPlan &m_plan;
    RemovalResult &m_result;
    const QByteArray m_folder;
    const Mounts m_mounts;
    QHash<QByteArray, const PlannedEntry *> m_planned;
    QSet<QByteArray> m_others;
};

} // namespace

FolderCheck checkCourseFolder(const QString &folder)
{
    FolderCheck check;
    check.path = folder;
    if (!folder.startsWith(QLatin1Char('/'))) {
        check.refusals << Refusal::NotAbsolute;
        return check;
    }
    // Without a trailing slash, which would make lstat follow a link in the folder's place.
    const QString cleaned = QDir::cleanPath(folder);
    const QByteArray native = QFile::encodeName(cleaned);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            check.missing = true;
        else
            check.refusals << Refusal::Unreadable;
        return check;
    }
    check.device = info.st_dev;
    check.inode = info.st_ino;
    check.canonicalPath = QFileInfo(cleaned).canonicalFilePath();

    // The marker first: a folder the installation did not mark is never removed.
    if (!platform::isMarkedCourseFolder(cleaned)) {
        const bool hasMarker = !check.canonicalPath.isEmpty()
                               && QFileInfo::exists(platform::courseMarkerPath(check.canonicalPath));
        check.refusals << (hasMarker ? Refusal::MarkerNamesAnother : Refusal::NoMarker);
    }
    if (S_ISLNK(info.st_mode))
        check.refusals << Refusal::SymbolicLink;
    else if (!S_ISDIR(info.st_mode))
        check.refusals << Refusal::NotAFolder;
    if (info.st_uid != ::geteuid())
        check.refusals << Refusal::NotOwned;
    if (S_ISDIR(info.st_mode)) {
        struct stat parent {};
        const bool otherDevice = ::lstat((native + "/..").constData(), &parent) == 0
                                 && (parent.st_dev != info.st_dev || parent.st_ino == info.st_ino);
        const QByteArray canonical = QFile::encodeName(check.canonicalPath);
        if (otherDevice || (!canonical.isEmpty() && Mounts(canonical).isMountPoint(canonical)))
            check.refusals << Refusal::MountPoint;
    }
    const QString resolved = check.canonicalPath.isEmpty() ? cleaned : check.canonicalPath;
    if (resolved == QLatin1String("/"))
        check.refusals << Refusal::RootFolder;
    else if (resolved.count(QLatin1Char('/')) == 1)
        check.refusals << Refusal::TopLevelFolder;
    if (holdsHome(resolved) || holdsHome(cleaned))
        check.refusals << Refusal::HomeFolder;
    if (check.canonicalPath.isEmpty() && check.refusals.isEmpty())
        check.refusals << Refusal::Unreadable;
    return check;
}

RemovalPlan planRemoval(const QString &folder)
{
    RemovalPlan plan;
    plan.check = checkCourseFolder(folder);
    if (!plan.check.removable())
        return plan;
    const Handle root(openFolderAt(AT_FDCWD, QFile::encodeName(plan.check.canonicalPath).constData()));
    struct stat opened {};
    const auto names = root.valid() && ::fstat(root.get(), &opened) == 0 ? namesIn(root.get()) : std::nullopt;
    if (!names) {
        plan.check.refusals << Refusal::Unreadable;
        return plan;
    }
    if (!sameObject(opened, plan.check.device, plan.check.inode)) {
        plan.check.refusals << Refusal::ChangedSincePlan;
        return plan;
    }
    const QByteArray canonical = QFile::encodeName(plan.check.canonicalPath);
    const Mounts mounts(canonical);
    const CourseContents contents = CourseContents::read(root.get());
    planFolder(root.get(), *names, {}, false, Walk{opened.st_dev, canonical, mounts, contents, plan});
    return plan;
}

std::vector<PlanLine> planLines(const RemovalPlan &plan)
{
    std::vector<PlanLine> lines;
    QHash<QByteArray, qsizetype> lineOf;
    for (const PlannedEntry &entry : plan.entries) {
        const qsizetype slash = entry.path.indexOf('/');
        if (slash < 0) {
            lineOf.insert(entry.path, qsizetype(lines.size()));
            lines.push_back({QFile::decodeName(entry.path), entry.kind});
        } else if (entry.kind != EntryKind::Folder) {
            if (const auto found = lineOf.constFind(entry.path.left(slash)); found != lineOf.cend())
                ++lines[*found].files;
        }
    }
    for (const KeptEntry &kept : plan.kept)
        lines.push_back({QFile::decodeName(kept.path), kept.kind, 0, true, kept.reason});
    std::stable_sort(lines.begin(), lines.end(), [](const PlanLine &a, const PlanLine &b) {
        return QFile::encodeName(a.name) < QFile::encodeName(b.name);
    });
    return lines;
}

int plannedFileCount(const RemovalPlan &plan)
{
    return int(std::count_if(plan.entries.begin(), plan.entries.end(),
                             [](const PlannedEntry &entry) { return entry.kind != EntryKind::Folder; }));
}

RemovalResult removeCourseFolder(const RemovalPlan &plan)
{
    RemovalResult result;
    // The program must not stand in the folder it removes.
    [[maybe_unused]] const int moved = ::chdir("/");

    const FolderCheck now = checkCourseFolder(plan.check.path);
    if (now.missing) {
        result.outcome = RemovalResult::Outcome::Missing;
        return result;
    }
    result.refusals = !now.refusals.isEmpty() ? now.refusals : plan.check.refusals;
    if (result.refusals.isEmpty()
        && (now.canonicalPath != plan.check.canonicalPath || now.device != plan.check.device
            || now.inode != plan.check.inode))
        result.refusals << Refusal::ChangedSincePlan;
    if (!result.refusals.isEmpty()) {
        result.outcome = RemovalResult::Outcome::Refused;
        return result;
    }

    Removal removal(plan, result);
    const QByteArray canonical = QFile::encodeName(plan.check.canonicalPath);
    Handle root(openFolderAt(AT_FDCWD, canonical.constData()));
    struct stat opened {};
    if (!root.valid() || ::fstat(root.get(), &opened) != 0 || !sameObject(opened, plan.check.device, plan.check.inode)) {
        result.refusals << Refusal::ChangedSincePlan;
        result.outcome = RemovalResult::Outcome::Refused;
        return result;
    }
    makeWritable(root.get(), opened);
    const bool emptied = removal.removeCourseContents(root.get());
    root.reset();

    if (!result.left.isEmpty()) {
        result.outcome = RemovalResult::Outcome::Incomplete;
        return result;
    }
    if (!emptied) {
        result.outcome = RemovalResult::Outcome::OthersKept;
        return result;
    }
    result.outcome = RemovalResult::Outcome::Incomplete;
    // Last the folder itself, from its parent, once it is sure to be the same folder.
    const qsizetype slash = canonical.lastIndexOf('/');
    const QByteArray parentPath = slash == 0 ? QByteArray("/") : canonical.left(slash);
    const QByteArray name = canonical.mid(slash + 1);
    Handle parent(openFolderAt(AT_FDCWD, parentPath.constData()));
    struct stat current {};
    if (!parent.valid() || ::fstatat(parent.get(), name.constData(), &current, AT_SYMLINK_NOFOLLOW) != 0
        || !sameObject(current, plan.check.device, plan.check.inode)
        || unlinkEntry(parent.get(), name.constData(), AT_REMOVEDIR) != 0) {
        removal.leave({});
        return result;
    }
    result.removed << QByteArray();
    result.outcome = RemovalResult::Outcome::Removed;
    return result;
}

bool RemovalPlan::keepsOthers() const
{
    return std::any_of(kept.begin(), kept.end(), [](const KeptEntry &entry) { return entry.reason == KeptReason::NotTheCourses; });
}

MountSources setMountSources(MountSources sources)
{
    return std::exchange(mountSources(), sources);
}

UnlinkAt setUnlinkAt(UnlinkAt call)
{
    UnlinkAt previous = std::move(unlinkCall());
    unlinkCall() = std::move(call);
    return previous;
}

} // namespace kld::remover
