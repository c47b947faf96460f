#pragma once
// Window captions as signals between the course's programs.
//
// The programs tell each other what they are doing by the captions of their top-level windows
// ("KLD", "KLDAPP", "KLDSpeaker", ...): one program asks whether any window of the user carries a
// caption, hidden windows included, case ignored. Here every process publishes the captions of its
// loaded forms in a private folder of the user:
//
//   <pid>.<token>.lock      locked (flock) by the live process for as long as it runs
//   <pid>.<token>.captions  the captions it publishes, replaced atomically on every change
//   .claim.lock             locked for the moment of a single-instance start (InstanceClaim)
//
// A reader that can lock an owner's lock file knows the owner has died (even by SIGKILL), ignores
// its captions and removes its files. Captions compare by Unicode case folding.
//
// The folder is $KLD_CAPTION_DIR when set (tests isolate themselves with it), else
// $XDG_RUNTIME_DIR/kld-captions when the runtime folder is private, else ".captions" in the course
// folder (paths.h), which must then be ours and closed to writing by others. The folder must be a
// real folder owned by the user and closed to everyone else. It is checked at every use: while it
// is missing and cannot be made, or is a link, someone else's or open to others, nothing is
// published and a search fails (CaptionSearch::Failed) instead of reporting no window; once a
// usable folder is back, the process's captions are published there again.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <mutex>

#include <sys/types.h>

namespace kld::platform {

inline constexpr const char *kCaptionDirVariable = "KLD_CAPTION_DIR";

// The folder the registry uses, made (mode 0700) when missing; empty when it cannot be made or is
// not a real private folder of this user. `error` gets the reason.
QString captionFolder(QString *error = nullptr);

// True when both captions are equal without regard to case (Unicode case folding).
bool sameCaption(const QString &a, const QString &b);

enum class CaptionScope {
    AnyProcess,     // this process's windows included, like a window search would
    OtherProcesses, // a single-instance test must not find its own windows
};

enum class CaptionSearch {
    Absent,
    Present,
    Failed, // the registry's folder cannot be used: nobody can tell whether the window exists
};

// The window search by caption: does a loaded top-level form with this caption exist? A caption of
// this process is found even while the folder cannot be used; `error` says why a search failed.
CaptionSearch searchCaption(const QString &caption, CaptionScope scope = CaptionScope::AnyProcess,
                            QString *error = nullptr);

// The same search as a yes or no, where a failed search counts as no window (a wait for a helper's
// busy caption to go, for instance). A test whose failure must not pass for "no such window" (a
// single-instance test, a refusal) uses searchCaption() or InstanceClaim.
bool captionExists(const QString &caption, CaptionScope scope = CaptionScope::AnyProcess);

// The programs' own window test (IsWindowOpen): a failed search is reported through `report` with
// "Error finding " and the caption, and counts as no window.
bool captionFoundOrReported(const QString &caption, const std::function<void(const QString &message)> &report);

class CaptionRegistry {
public:
    using Handle = quintptr;

    static CaptionRegistry &instance();

    // Publishes a caption until it is withdrawn or the process ends; never returns 0.
    Handle publish(const QString &caption);
    void rename(Handle handle, const QString &caption);
    void withdraw(Handle handle);

    bool publishes(const QString &caption) const;                   // among this process's own captions
    CaptionSearch othersPublish(const QString &caption, QString *error = nullptr); // live other processes
    bool isShared(); // false while the folder cannot be used
    // Withdraws every caption of this process and removes its files, for good: what the end of
    // the process does, for a program that must leave the folder earlier (to remove it).
    void close();

    // The single-instance step (InstanceClaim): under the folder's claim lock, searches the other
    // processes for each of `captions`; when none has one, publishes `claim` (its handle goes to
    // `handle`) before the lock is let go. Present: another process has one; Failed: the folder
    // cannot be used, the lock was not had within boundMs, or the claim could not be written.
    CaptionSearch claim(const QStringList &captions, const QString &claim, int boundMs, Handle *handle,
                        QString *error);

    CaptionRegistry(const CaptionRegistry &) = delete;
    CaptionRegistry &operator=(const CaptionRegistry &) = delete;

private:
    CaptionRegistry();
    bool useFolderLocked(QString *error);
    void leaveFolderLocked();
    bool createLockLocked();
    bool writeCaptionsLocked();
    bool writeOwnFilesLocked();
    void removeOwnFilesLocked();
    void sweepDeadOwnersLocked();
    CaptionSearch othersPublishLocked(const QString &caption, QString *error);
    Handle addCaptionLocked(const QString &caption);
    void warnOnceLocked(const QString &error);
    static void removeOwnFilesAtExit();

    mutable std::mutex m_mutex;
    std::map<Handle, QString> m_captions;
    Handle m_nextHandle = 1;
    int m_dirFd = -1;
    QByteArray m_dirPath; // the folder m_dirFd was opened as
    dev_t m_dirDevice = 0;
    ino_t m_dirInode = 0;
    int m_lockFd = -1;
    bool m_closed = false;
    QString m_base; // "<pid>.<token>", the name of this process's files
    QString m_lastWarning;
};

// Publishes one caption for as long as it lives; for programs without widgets (a player's busy
// caption) and as the building block of the widgets' publisher.
class ScopedCaption {
public:
    explicit ScopedCaption(const QString &caption);
    ~ScopedCaption();
    void rename(const QString &caption);

    ScopedCaption(const ScopedCaption &) = delete;
    ScopedCaption &operator=(const ScopedCaption &) = delete;

private:
    CaptionRegistry::Handle m_handle;
};

// The single-instance start of a program as one step: the test whether another process shows one
// of `captions` and the publishing of this program's own `claim` happen under one lock, so that of
// two copies started at the same moment exactly one goes on. The claim stays published until the
// object is destroyed; the program's form that carries the caption is made meanwhile.
//
//   InstanceClaim start({"KLD", "KLD_Logon"}, "KLD");
//   if (start.outcome() != InstanceClaim::Outcome::Claimed) ... refuse and end
//   ... load the first form (it publishes "KLD" itself) ...
class InstanceClaim {
public:
    enum class Outcome {
        Claimed,      // no other process shows one of the captions; the claim is published
        AnotherRuns,  // another process shows one of them
        SearchFailed, // the registry cannot be used (error() says why): nothing can be told
    };

    InstanceClaim(const QStringList &captions, const QString &claim, int lockBoundMs = 10000);
    ~InstanceClaim();

    Outcome outcome() const { return m_outcome; }
    const QString &error() const { return m_error; }

    InstanceClaim(const InstanceClaim &) = delete;
    InstanceClaim &operator=(const InstanceClaim &) = delete;

private:
    Outcome m_outcome = Outcome::SearchFailed;
    QString m_error;
    CaptionRegistry::Handle m_handle = 0;
};

} // namespace kld::platform
