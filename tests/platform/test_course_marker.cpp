// The marker of an installed course folder names the folder itself, and nothing else counts.
#include "platform/course_marker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kld::platform;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(CourseMarker, NamesExactlyTheFolderItLiesIn)
{
    QTemporaryDir root;
    const QString course = QDir(root.path()).canonicalPath() + QStringLiteral("/my course");
    const QString other = QDir(root.path()).canonicalPath() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(course));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString marker = courseMarkerPath(course);

    EXPECT_FALSE(isMarkedCourseFolder(course));   // none yet

    const struct {
        QByteArray content;
        bool marks;
    } cases[] = {
        {course.toUtf8() + '\n', true},
        {course.toUtf8(), false},                     // a cut-off line
        {course.toUtf8() + "/\n", false},
        {other.toUtf8() + '\n', false},               // copied in from another folder
        {(course + QStringLiteral("/../my course")).toUtf8() + '\n', false},
    };
    for (const auto &c : cases) {
        write(marker, c.content);
        EXPECT_EQ(isMarkedCourseFolder(course), c.marks) << c.content.toStdString();
    }

    // Reached through a link, the folder is still the one the marker names.
    write(marker, course.toUtf8() + '\n');
    const QString link = root.path() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(course, link));
    EXPECT_TRUE(isMarkedCourseFolder(link));

    // A marker that is a link to a right marker elsewhere does not count.
    write(courseMarkerPath(other), course.toUtf8() + '\n');
    QFile::remove(marker);
    ASSERT_TRUE(QFile::link(courseMarkerPath(other), marker));
    EXPECT_FALSE(isMarkedCourseFolder(course));
    EXPECT_FALSE(isMarkedCourseFolder(other));
    EXPECT_FALSE(isMarkedCourseFolder(root.path() + QStringLiteral("/missing")));
}
