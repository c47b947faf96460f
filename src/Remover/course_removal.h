#pragma once
// Removing the course folder, and nothing else.
//
// A folder is removed only when every check holds, both when the uninstaller lists what it will
// remove and again just before it removes:
//   - it holds the course marker that names it (platform/course_marker.h), written by the
//     installation: a mistyped, moved or borrowed path never leads to removing anything;
//   - its path is absolute; it is a real folder, not a symbolic link; it belongs to the user running
//     the program; it is not a mount point;
//   - its canonical path is not "/", not a folder right under "/", and neither the user's home
//     folder nor a folder that holds it.
//
// The plan (planRemoval) is the dry run: it walks the folder and lists every entry without changing
// anything. The removal (removeCourseFolder) follows the plan: it walks the folder again by
// directory handles (openat, fstatat, unlinkat, O_NOFOLLOW), so that no path is looked up twice and
// no link is ever followed; it removes an entry only when the plan lists it and it is still the
// same file-system object (device, inode and kind), or when it is the open lock, a plain file that
// any program started since may have made (platform/course_lock.h); a link goes as a link; a mount
// inside (another file system, or a bind mount of the same one) is neither entered nor removed;
// read-only files go, and a folder whose owner may not write it is made writable first. Whatever
// stays is reported, never passed over.
//
// Only the course's own is listed for removal (course_contents.h): what the installation wrote and
// what the programs write while they run. Anything else found in the folder is listed as left in
// place, and the folder stays with it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <vector>

namespace kld::remover {

// Why a folder is not removed.
enum class Refusal {
    NotAbsolute,          // a relative path: what it names depends on the working directory
    NoMarker,             // the installation did not mark it as a course folder
    MarkerNamesAnother,   // its marker names another folder (copied in, or the folder was moved)
    NotAFolder,
    SymbolicLink,
    NotOwned,             // it belongs to another user
    MountPoint,
    RootFolder,           // "/"
    TopLevelFolder,       // a folder right under "/"
    HomeFolder,           // the user's home folder, or a folder that holds it
    Unreadable,           // it cannot be examined or opened
    ChangedSincePlan,     // it is no longer the folder that was listed
};

struct FolderCheck {
    QString path;            // the folder as asked for
    QString canonicalPath;   // with links resolved; empty when it cannot be resolved
    bool missing = false;    // nothing at that path
    QList<Refusal> refusals; // the marker's first
    dev_t device = 0;        // the folder's identity, when it could be examined
    ino_t inode = 0;

    bool removable() const { return !missing && refusals.isEmpty(); }
};

// Examines the folder at `folder` by every check above; changes nothing.
FolderCheck checkCourseFolder(const QString &folder);

enum class EntryKind { Folder, File, Link, Other };

struct PlannedEntry {
    QByteArray path;   // relative to the course folder, "/" between names, as the file system spells them
    EntryKind kind;
    dev_t device;
    ino_t inode;
};

// What the plan leaves in place, and why.
enum class KeptReason {
    OtherFileSystem,   // a mount: another file system, or a bind mount
    Unreadable,
    NotTheCourses,     // neither installed by the course nor written by its programs
};
struct KeptEntry {
    QByteArray path;
    KeptReason reason;
    EntryKind kind = EntryKind::Folder;
};

struct RemovalPlan {
    FolderCheck check;
    std::vector<PlannedEntry> entries;   // a folder before what it holds, names in byte order
    std::vector<KeptEntry> kept;
    // A folder whose files the running programs replace while the uninstaller runs (the window
    // captions' registry, when it lies in the course folder): it and its plain files go whether or
    // not they are the ones listed (it may even be made after the list); a link or a folder in it
    // does not. Empty: none.
    QByteArray changingFolder;

    bool removable() const { return check.removable(); }
    // Whether anything that is not the course's stays in the folder.
    bool keepsOthers() const;
};

// The dry run: the checks, then every entry inside the folder (none when it may not be removed).
RemovalPlan planRemoval(const QString &folder);

// One line of the list shown before removing: an entry right inside the course folder, with the
// number of files (anything but a folder) of it that go; or an entry that stays, by its path.
struct PlanLine {
    QString name;
    EntryKind kind;
    int files = 0;
    bool kept = false;
    KeptReason keptReason = KeptReason::OtherFileSystem;
};
std::vector<PlanLine> planLines(const RemovalPlan &plan);
int plannedFileCount(const RemovalPlan &plan);

struct RemovalResult {
    enum class Outcome {
        Removed,      // the folder and everything in it are gone
        OthersKept,   // the course's own are gone; what was not the course's stays, and the folder
        Incomplete,   // something of the course's stayed: see left
        Missing,      // the folder was gone before the removal began; nothing was done
        Refused,      // a check failed just before removing; nothing was done
    };
    Outcome outcome = Outcome::Refused;
    QList<Refusal> refusals;
    QList<QByteArray> removed;   // relative paths in the order removed; the folder itself last, as ""
    QStringList left;            // absolute paths of what could not be removed, in the order met
    QStringList kept;            // absolute paths of what was not the course's, left in place
};

// Removes the planned folder by its plan, after moving the working directory to "/" and checking the
// folder once more. The caller has closed every recordset on the data file inside it.
RemovalResult removeCourseFolder(const RemovalPlan &plan);

// The call that removes one entry, unlinkat(2). Tests replace it to make a removal fail; an empty
// function puts the system's call back. Returns the previous one (empty for the system's).
using UnlinkAt = std::function<int(int folderHandle, const char *name, int flags)>;
UnlinkAt setUnlinkAt(UnlinkAt call);

// The ways a mount inside the course folder is recognised: a device other than the folder's, the
// kernel's mount table (/proc/self/mountinfo), mount ids (statx, where the kernel gives them) and
// the mount-root attribute (statx, on kernels from 5.8). Any one of them is enough. Tests turn some
// off to show that the others find a bind mount alone; returns the previous choice.
struct MountSources {
    bool mountTable = true;
    bool mountIds = true;
    bool rootAttribute = true;
};
MountSources setMountSources(MountSources sources);

} // namespace kld::remover
