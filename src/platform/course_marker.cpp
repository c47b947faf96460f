/*
 * Builds the marker's path and tests a folder by comparing the marker's text with the folder's own
 * canonical path.
 */
#include "course_marker.h"

#include <QFile>
#include <QFileInfo>

namespace kld::platform {

namespace {
// A marker is one path: anything much longer is no marker.
constexpr qint64 kLongestMarker = 8192;
} // namespace

QString courseMarkerPath(const QString &folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kCourseMarkerFile);
}

bool isMarkedCourseFolder(const QString &folder)
{
    const QFileInfo folderInfo(folder);
    const QString canonical = folderInfo.canonicalFilePath();
    if (canonical.isEmpty() || !folderInfo.isDir())
        return false;
    const QString marker = courseMarkerPath(canonical);
    const QFileInfo markerInfo(marker);
    if (markerInfo.isSymLink() || !markerInfo.isFile() || markerInfo.size() > kLongestMarker)
        return false;
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    // Exactly one line feed is required and cut off: for the folder /a/kld, "/a/kld\n" matches,
    // while "/a/kld" and "/a/kld\n\n" do not.
    return text.endsWith('\n') && QString::fromUtf8(text.chopped(1)) == canonical;
}

} // namespace kld::platform
