/*
 * Pins how a RuntimeError words itself: a number alone brings a standard description, a text given
 * with it takes that one's place, and the message puts "Error # " and the number in front.
 */
#include "platform/runtime_error.h"

#include <gtest/gtest.h>

using kld::platform::RuntimeError;

TEST(RuntimeError, MessageShowsNumberAndStandardDescription)
{
    const RuntimeError nullUse(94);
    EXPECT_EQ(nullUse.message(), QStringLiteral("Error # 94 Invalid use of Null"));
    EXPECT_EQ(RuntimeError(3021).description().left(28), QStringLiteral("Either BOF or EOF is True, o"));
}

TEST(RuntimeError, OwnDescriptionReplacesTheStandardOne)
{
    const RuntimeError e(326, QStringLiteral("Resource with identifier 'X' not found"));
    EXPECT_EQ(e.number(), 326);
    EXPECT_STREQ(e.what(), "Error # 326 Resource with identifier 'X' not found");
}
