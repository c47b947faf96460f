#pragma once
// A private course folder for one test: KLD_COURSE_DIR points at a fresh temporary folder with its
// SRC/ subfolder, and the data-file password is set through the environment.
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kld::test {

inline const QString kTestPassword = QStringLiteral("Tq7pWx2mZa");

class CourseFolder {
public:
    CourseFolder();
    ~CourseFolder();
    CourseFolder(const CourseFolder &) = delete;
    CourseFolder &operator=(const CourseFolder &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldCourse;
    QByteArray m_oldPassword;
    bool m_hadCourse;
    bool m_hadPassword;
};

// A test fixture that gives every test its own course folder.
class CourseTest : public ::testing::Test {
protected:
    CourseFolder course;
};

} // namespace kld::test
