/*
 * Builds a data file in the test's course folder and collects system messages in the fixture's
 * three lists, until TearDown unhooks the handler.
 */
#include "support/data_fixture.h"

#include "data_file_builder.h"
#include "platform/paths.h"
#include "platform/system_message.h"
#include "shared/data/data_access.h"

namespace kld::test {

void DataFileTest::SetUp()
{
    QString error;
    ASSERT_TRUE(tools::buildDataFile(QStringLiteral(KLD_SOURCE_DATA_DIR), platform::dataFilePath(),
                                     kTestPassword, false, &error))
        << error.toStdString();
    // The handler captures this, so it must be removed before the fixture is destroyed. One call
    // appends to all three lists, which keeps their indexes in step.
    platform::setSystemMessageHandler(
        [this](const QString &text, const QString &title, platform::SystemMessageIcon icon) {
            systemMessages << text;
            systemMessageTitles << title;
            systemMessageIcons << icon;
        });
}

void DataFileTest::TearDown()
{
    platform::setSystemMessageHandler({});
    data::setConnectionFailureReport({});
}

} // namespace kld::test
