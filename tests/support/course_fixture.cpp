/*
 * Points the course-folder and password variables at test values while a CourseFolder lives, then
 * puts back what the process had before.
 */
#include "course_fixture.h"

#include "platform/paths.h"
#include "platform/settings.h"

#include <QDir>

namespace kld::test {

// The old values are read in the initializers, before the body overwrites them. The flags are
// needed because qgetenv gives an empty array both for an unset variable and for an empty one.
CourseFolder::CourseFolder()
    : m_oldCourse(qgetenv(platform::kCourseDirVariable)),
      m_oldPassword(qgetenv(platform::kDataPasswordVariable)),
      m_hadCourse(qEnvironmentVariableIsSet(platform::kCourseDirVariable)),
      m_hadPassword(qEnvironmentVariableIsSet(platform::kDataPasswordVariable))
{
    qputenv(platform::kCourseDirVariable, m_dir.path().toUtf8());
    qputenv(platform::kDataPasswordVariable, kTestPassword.toUtf8());
    QDir().mkpath(platform::programFolder());
}

CourseFolder::~CourseFolder()
{
    if (m_hadCourse)
        qputenv(platform::kCourseDirVariable, m_oldCourse);
    else
        qunsetenv(platform::kCourseDirVariable);
    if (m_hadPassword)
        qputenv(platform::kDataPasswordVariable, m_oldPassword);
    else
        qunsetenv(platform::kDataPasswordVariable);
}

} // namespace kld::test
