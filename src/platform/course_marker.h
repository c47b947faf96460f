#pragma once
// The marker of an installed course folder: the file ".kld-course" inside it, written by the
// installation (cmake/KldCourseFolder.cmake). It holds one line, the folder's canonical path
// (absolute, links resolved) followed by a line feed, in UTF-8.
//
// The marker says "this folder is a course folder, installed here": a program that removes a course
// folder removes only a folder whose marker names it, so a mistyped or moved path never leads to
// removing anything else.
#include <QString>

namespace kld::platform {

inline constexpr const char *kCourseMarkerFile = ".kld-course";

QString courseMarkerPath(const QString &folder);

// True when `folder` holds a marker that is a regular file (not a link) naming exactly the folder's
// canonical path. A marker copied in from another folder, or left behind in a folder that has been
// moved, does not count.
bool isMarkedCourseFolder(const QString &folder);

} // namespace kld::platform
