#pragma once
// A course folder with a freshly built data file, and the system messages shown while a test runs.
#include "support/course_fixture.h"

#include "platform/system_message.h"

#include <QList>
#include <QStringList>

namespace kld::test {

class DataFileTest : public CourseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The system message boxes shown: their texts, and beside them their titles and icons.
    QStringList systemMessages;
    QStringList systemMessageTitles;
    QList<platform::SystemMessageIcon> systemMessageIcons;
};

} // namespace kld::test
