#pragma once
// A course folder with a freshly built data file, and the system messages shown while a test runs.
#include "support/course_fixture.h"

#include <QStringList>

namespace kld::test {

class DataFileTest : public CourseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QStringList systemMessages;
};

} // namespace kld::test
