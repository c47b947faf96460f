// The content pipeline: the sample program carries every item of its list, and the content check
// (missingResources() over the program's one list of names) fails when a name leaves the list.
#include "test_content_support.h"

#include "sample_resources.h"

#include "platform/resources.h"

#include <gtest/gtest.h>

using namespace kld::platform;
using namespace kld::test;
namespace res = kld::content_sample::res;

TEST(ContentNames, TheCodesListIsTheOneTheCheckReads)
{
    // The constants the code plays and the list the check reads come from one macro list.
    const QStringList asked = res::askedNames();
    ASSERT_EQ(asked.size(), 13);
    EXPECT_TRUE(asked.contains(QString::fromUtf8(res::EnterPassword)));
    EXPECT_TRUE(asked.contains(QString::fromUtf8(res::Preterito)));
    EXPECT_TRUE(asked.contains(QString::fromUtf8(res::HousePicture)));
    EXPECT_EQ(QString::fromUtf8(res::Twelve), QStringLiteral("'12'"));
}

TEST(ContentCheck, EveryNameOfTheSampleIsAmongItsResources)
{
    ASSERT_TRUE(useResourceBundle(kSampleBundle));
    EXPECT_EQ(missingResources(res::askedNames()), QStringList());
}

TEST(ContentCheck, ANameRemovedFromTheListWhileTheCodeAsksForItIsMissing)
{
    // content_sample_broken.rcc is built from the sample's list without the line of PRETÉRITO.
    ASSERT_TRUE(useResourceBundle(kBrokenBundle)) << qPrintable(kBrokenBundle);
    EXPECT_EQ(resourceNames().size(), 12);
    EXPECT_EQ(missingResources(res::askedNames()), QStringList{QStringLiteral("pretérito")});
    ASSERT_TRUE(useResourceBundle(kSampleBundle));
}

TEST(ContentCheck, MissingNamesComeBackAsAsked)
{
    ASSERT_TRUE(useResourceBundle(kSampleBundle));
    const QStringList asked = {QStringLiteral("hello"), QStringLiteral("Gone_One"),
                               QStringLiteral("$enterpassword"), QStringLiteral("gone_two"),
                               QString()};
    EXPECT_EQ(missingResources(asked),
              (QStringList{QStringLiteral("Gone_One"), QStringLiteral("gone_two"), QString()}));
}

TEST(ContentProgram, TheSampleProgramCarriesEveryItemOfItsList)
{
    // The program finds its bundle beside itself.
    const RunResult run = runSample({QStringLiteral("names")}, {});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QStringList names = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList expected;
    for (const auto &item : sampleManifest())
        expected << canonicalResourceName(item.first);
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 13); // ten recordings, three pictures
}

TEST(ContentProgram, TheSampleProgramLoadsEveryNameItsCodeAsksFor)
{
    const RunResult run = runSample({QStringLiteral("demo")},
                                    {QStringLiteral("SDL_AUDIODRIVER=disk"),
                                     QStringLiteral("SDL_DISKAUDIODELAY=0"),
                                     QStringLiteral("SDL_DISKAUDIOFILE=/dev/null")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out.count('\n'), 13);
}

TEST(ContentProgram, AMissingNameEndsThePlayWithError326)
{
    const RunResult run = runSample({QStringLiteral("play"), QStringLiteral("NoSuchName")},
                                    {QStringLiteral("SDL_AUDIODRIVER=dummy")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains("Error # 326")) << run.err.constData();
}
