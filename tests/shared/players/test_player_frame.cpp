// The players' frame: the request of a command line, PlayWave's ways with a missing recording, and
// the developers' log of missing recordings.
#include "player_test_support.h"

#include "shared/players/player_frame.h"

#include "platform/resources.h"
#include "platform/runtime_error.h"

#include <gtest/gtest.h>

using namespace kld::players;
using namespace kld::test;
using kld::platform::RuntimeError;

namespace {

// Checks how a command line becomes a request, and then how PlayerSystem plays recordings and
// deals with missing ones. What happened is read back from two files: the sound trace, which lists
// the recordings played in order, and the log on the private desktop. Both grow during a test and
// are shared by the PlayerSystem objects in it, so later expectations include what earlier blocks
// left behind.
struct RequestCase {
    QStringList arguments;
    std::optional<QString> request;
};

TEST(PlayerRequest, IsTheArgumentsJoinedAndTrimmedOrNothing)
{
    const QString longest(kMaxRequestLength, QLatin1Char('x'));
    // Arguments are joined with one space and trimmed at the ends, while spaces inside stay as
    // they are. No arguments give an empty request, which differs from nullopt, the refusal.
    // Refused are a request one character over the limit and one with a line break, tab, escape or
    // line separator in it.
    const RequestCase cases[] = {
        {{QStringLiteral("Gram_¿Dónde está")}, QStringLiteral("Gram_¿Dónde está")},
        {{QStringLiteral("Gram_¿Dónde"), QStringLiteral("está")}, QStringLiteral("Gram_¿Dónde está")},
        {{QStringLiteral("  Sent_C3_2  ")}, QStringLiteral("Sent_C3_2")},
        {{QStringLiteral("1,"), QStringLiteral("2")}, QStringLiteral("1, 2")},
        {{QStringLiteral("Gram_a  b")}, QStringLiteral("Gram_a  b")},
        {{}, QString()},
        {{QString()}, QString()},
        {{longest}, longest},
        {{longest + QLatin1Char('x')}, std::nullopt},
        {{QStringLiteral("Sing_a\nb")}, std::nullopt},
        {{QStringLiteral("Sing_a\tb")}, std::nullopt},
        {{QStringLiteral("Sing_a\x1b[0m")}, std::nullopt},
        {{QStringLiteral("Sing_a") + QChar(0x2028)}, std::nullopt},
    };
    for (const RequestCase &c : cases)
        EXPECT_EQ(requestFromArguments(c.arguments), c.request) << c.arguments.join(QLatin1Char('|')).toStdString();
}

TEST(PlayerRequest, CommandLineIsReadAsUtf8)
{
    char program[] = "KLDS";
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the D would become part of \xbf.
    char first[] = "Gram_\xc2\xbf" "D\xc3\xb3nde";
    char second[] = "est\xc3\xa1";
    // The count of 3 includes the program's name, which must not show up in the request. The
    // closing null is what C promises for argv and is not counted.
    char *argv[] = {program, first, second, nullptr};
    EXPECT_EQ(requestFromCommandLine(3, argv), QStringLiteral("Gram_¿Dónde está"));
}

class PlayerSystemTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_TRUE(kld::platform::useResourceBundle(QStringLiteral(KLD_PLAYERS_SAMPLE_BUNDLE)));
        // The LogThenReminder case expects an error because the reminder is missing too. A bundle
        // that had "$Reminder" would make that case fail for the wrong reason.
        ASSERT_FALSE(kld::platform::hasResource(QStringLiteral("$Reminder")));
    }

    // Only the way of dealing with a miss varies. The last member, a function giving text to put
    // before a name, is left unset, so log lines hold the bare name.
    static PlayerSystem::Options options(MissingRecording missing)
    {
        return {missing, QStringLiteral("Missing.txt"), {}};
    }

    // Its environment settings last as long as the fixture, so they are in force before SetUp runs
    // and throughout the test.
    DeveloperDesktop developer;
};

TEST_F(PlayerSystemTest, PlaysTheRecordingThenTheNextOne)
{
    PlayerSystem system;
    system.PlayWave(QStringLiteral("dónde"), QStringLiteral("$75MS"));
    system.PlayWave(QStringLiteral("Está"));
    // The trace holds names in capitals, accented letters included, whatever case the caller used.
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("DÓNDE"), QStringLiteral("$75MS"),
                                     QStringLiteral("ESTÁ")}));
}

// The four blocks share one trace and one log, so their order matters. The trace holds one pause
// after Skip, two after Log, still two after the reminder case, and ends with the first recording
// of the Raise case.
TEST_F(PlayerSystemTest, MissingRecordingIsDealtWithAsThePlayerSays)
{
    const QString missing = QStringLiteral("NOWHERE");
    const QString pause = QStringLiteral("$75MS");
    {
        PlayerSystem skipping(options(MissingRecording::Skip));
        skipping.PlayWave(missing, pause);
        EXPECT_EQ(traced(), QStringList{pause}) << "the next one still plays";
        EXPECT_FALSE(developer.hasLog(QStringLiteral("Missing.txt"))) << "and nothing is logged";
    }
    {
        PlayerSystem logging(options(MissingRecording::Log));
        logging.PlayWave(missing, pause);
        // One pause comes from the skipping player and one from this one: logging a miss does not
        // keep the next recording from playing.
        EXPECT_EQ(traced(), (QStringList{pause, pause}));
        EXPECT_EQ(developer.log(QStringLiteral("Missing.txt")), QStringList{missing});
    }
    {
        // Without "$Reminder" in its place the miss is raised, so the rest of that call is skipped.
        PlayerSystem reminding(options(MissingRecording::LogThenReminder));
        EXPECT_THROW(reminding.PlayWave(QStringLiteral("Elsewhere"), pause), RuntimeError);
        // Still two entries: the error left PlayWave before the pause could play, though the name
        // had already been logged.
        EXPECT_EQ(traced().size(), 2);
        EXPECT_EQ(developer.log(QStringLiteral("Missing.txt")),
                  (QStringList{missing, QStringLiteral("Elsewhere")}));
    }
    {
        PlayerSystem raising(options(MissingRecording::Raise));
        // Caught by hand rather than with EXPECT_THROW because the error's number is checked as
        // well.
        try {
            raising.PlayWave(QStringLiteral("dónde"), missing);
            ADD_FAILURE() << "a missing next recording was not raised";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), kld::platform::err::ResourceNotFound);
        }
        EXPECT_EQ(traced().last(), QStringLiteral("DÓNDE")) << "the first one played before";
    }
}

// Names are compared without regard to case and the first spelling stays. A line break inside a
// name becomes "?", so that one name cannot take up two lines.
TEST_F(PlayerSystemTest, LogHoldsEachNameOnceOnOneLine)
{
    PlayerSystem system(options(MissingRecording::Log));
    system.CreateMissingWavList(QStringLiteral("Nowhere"));
    system.CreateMissingWavList(QStringLiteral("NOWHERE"));
    system.CreateMissingWavList(QStringLiteral("two\nlines"));
    EXPECT_EQ(developer.log(QStringLiteral("Missing.txt")),
              (QStringList{QStringLiteral("Nowhere"), QStringLiteral("two?lines")}));

    int entries = 0;
    PlayerSystem dated({MissingRecording::Log, QStringLiteral("Dated.txt"),
                        [&entries] { return QStringLiteral("Module KLD_Res %1 ").arg(++entries); }});
    dated.CreateMissingWavList(QStringLiteral("COMP_3"));
    dated.CreateMissingWavList(QStringLiteral("comp_3"));
    dated.CreateMissingWavList(QStringLiteral("COMP_4"));
    EXPECT_EQ(developer.log(QStringLiteral("Dated.txt")),
              (QStringList{QStringLiteral("Module KLD_Res 1 COMP_3"),
                           QStringLiteral("Module KLD_Res 3 COMP_4")}));
}

TEST_F(PlayerSystemTest, OnlyDeveloperComputersKeepTheLog)
{
    // Overrides the fixture's setting, which names this computer, for the length of this test. The
    // miss is then passed over without a log file being created.
    const ScopedEnv nobody(kld::platform::kDeveloperComputersVariable, "");
    PlayerSystem system(options(MissingRecording::Log));
    system.PlayWave(QStringLiteral("NOWHERE"));
    EXPECT_FALSE(developer.hasLog(QStringLiteral("Missing.txt")));
}

} // namespace
