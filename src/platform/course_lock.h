#pragma once
// Whether a program of the course is running, told by a file rather than by window captions (which
// depend on each process's environment and may not be searchable at all).
//
// Every program of the course, from its start to its end, holds a shared lock (an open file
// description's read lock, fcntl F_OFD_SETLK) on the file ".kld-running" inside the course folder,
// made when missing. A program that removes the course tests that lock without taking it
// (F_OFD_GETLK): any holder means the course is open. The lock goes with the process, however it
// ends.
#include <QString>

namespace kld::platform {

inline constexpr const char *kCourseOpenLockFile = ".kld-running";

// Takes this process's hold on the course folder's lock, once; later calls do nothing. Without a
// course folder, or where the file cannot be made or locked, the program runs without it.
void holdCourseOpenLock();

enum class CourseOpenState {
    Closed,    // no program holds the lock, or the file is absent: none has run since it went
    Open,      // a process holds it
    Unknown,   // the file cannot be examined (not a plain file, unreadable, ...): count it as open
};

// Tests the lock of the course folder `folder` without taking it. A process that holds the lock
// itself finds its own hold too.
CourseOpenState courseOpenState(const QString &folder);

} // namespace kld::platform
