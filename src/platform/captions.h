#pragma once
// Window captions as signals between the course's programs.
//
// The programs tell each other what they are doing by the captions of their top-level windows
// ("KLD", "KLDAPP", "KLDSpeaker", ...): one program asks whether any window of the user carries a
// caption, hidden windows included, case ignored. Here every process publishes the captions of its
// loaded forms in a private folder of the user's runtime directory:
//
//   <pid>.<token>.lock      locked (flock) by the live process for as long as it runs
//   <pid>.<token>.captions  the captions it publishes, replaced atomically on every change
//
// A reader that can lock an owner's lock file knows the owner has died (even by SIGKILL), ignores
// its captions and removes its files. Captions compare by Unicode case folding.
//
// The folder is $KLD_CAPTION_DIR when set (tests isolate themselves with it), else
// $XDG_RUNTIME_DIR/kld-captions, else /tmp/kld-captions-<uid>. It must be a real folder owned by
// the user and closed to everyone else; otherwise nothing is published and only this process's
// own captions are found.
#include <QString>
#include <QtGlobal>

#include <map>
#include <mutex>

namespace kld::platform {

inline constexpr const char *kCaptionDirVariable = "KLD_CAPTION_DIR";

// The folder the registry uses, made (mode 0700) when missing; empty when it is missing, not a
// real folder, not ours or open to others. `error` gets the reason.
QString captionFolder(QString *error = nullptr);

// True when both captions are equal without regard to case (Unicode case folding).
bool sameCaption(const QString &a, const QString &b);

enum class CaptionScope {
    AnyProcess,     // this process's windows included, like a window search would
    OtherProcesses, // a single-instance test must not find its own windows
};

// The window search by caption: does a loaded top-level form with this caption exist?
bool captionExists(const QString &caption, CaptionScope scope = CaptionScope::AnyProcess);

class CaptionRegistry {
public:
    using Handle = quintptr;

    static CaptionRegistry &instance();

    // Publishes a caption until it is withdrawn or the process ends; never returns 0.
    Handle publish(const QString &caption);
    void rename(Handle handle, const QString &caption);
    void withdraw(Handle handle);

    bool publishes(const QString &caption) const; // among this process's own captions
    bool othersPublish(const QString &caption);    // among the live other processes' captions
    bool isShared();                               // false when the folder was refused

    CaptionRegistry(const CaptionRegistry &) = delete;
    CaptionRegistry &operator=(const CaptionRegistry &) = delete;

private:
    CaptionRegistry();
    void openFolderLocked();
    bool createLockLocked();
    void writeCaptionsLocked();
    void removeOwnFilesLocked();
    void sweepDeadOwnersLocked();
    static void removeOwnFilesAtExit();

    mutable std::mutex m_mutex;
    std::map<Handle, QString> m_captions;
    Handle m_nextHandle = 1;
    int m_dirFd = -1;
    int m_lockFd = -1;
    bool m_triedFolder = false;
    bool m_closed = false;
    QString m_base; // "<pid>.<token>", the name of this process's files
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

} // namespace kld::platform
