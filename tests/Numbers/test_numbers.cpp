// The number players: the recording a request names, and the built KLDNBRE and KLDNBRS with their
// busy caption "Numbers".
#include "shared/players/player_test_support.h"

#include "numbers.h"

#include "shared/players/player_frame.h"

#include "platform/captions.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace kld::test;
using namespace kld::platform;

namespace {

// Checks the naming rule by calling recordingName directly, and the English and Spanish players by
// running them as processes and reading the trace they leave. Where timing matters the tests also
// measure the run or watch the caption, which stands only while something is being said. The trace
// collects the runs of one test in order, so a single comparison at the end can cover several of
// them.
const QString kEnglishNumbers = QStringLiteral(KLD_ENGLISH_NUMBERS);
const QString kSpanishNumbers = QStringLiteral(KLD_SPANISH_NUMBERS);
const QString kNumbersCaption = QString::fromLatin1(kld::players::kNumbersCaption);

TEST(NumberRequest, ANumberIsNamedInQuotesAnyOtherTextAsItStands)
{
    // Plain digits are trimmed and quoted, so " 7 " becomes '7'. A sign, a decimal point or an
    // exponent makes the request ordinary text, which gets no quotes.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("12"), QStringLiteral("'12'")},
        {QStringLiteral(" 7 "), QStringLiteral("'7'")},
        {QStringLiteral("FIRST"), QStringLiteral("FIRST")},
        {QStringLiteral("1.5"), QStringLiteral("1.5")},
        {QStringLiteral("-3"), QStringLiteral("-3")},
        {QStringLiteral("1e3"), QStringLiteral("1e3")},
        {QStringLiteral("１２"), QStringLiteral("１２")}, // full-width digits are no number
        {QString(), QString()},
    };
    for (const auto &[request, name] : cases)
        EXPECT_EQ(kld::numbers::recordingName(request), name) << request.toStdString();
}

using NumberPlayers = PlayerTest;

TEST_F(NumberPlayers, SayTheNumberOrTheOrdinalAsked)
{
    ASSERT_TRUE(runToEnd(kEnglishNumbers, {QStringLiteral("12")}));
    ASSERT_TRUE(runToEnd(kEnglishNumbers, {QStringLiteral("FIRST")}));
    ASSERT_TRUE(runToEnd(kSpanishNumbers, {QStringLiteral("20")}));
    ASSERT_TRUE(runToEnd(kSpanishNumbers, {QStringLiteral("septagésimo")}));
    // An ordinal is traced in upper case, accented letters included: septagésimo becomes
    // SEPTAGÉSIMO.
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("'12'"), QStringLiteral("FIRST"),
                                     QStringLiteral("'20'"), QStringLiteral("SEPTAGÉSIMO")}));
}

TEST_F(NumberPlayers, WithoutARecordingEndAtOnceSilently)
{
    // A number without a recording, a Spanish ordinal asked of the English player, and an empty
    // request.
    for (const QString &request : {QStringLiteral("35"), QStringLiteral("PRIMERO"), QString()}) {
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(runToEnd(kEnglishNumbers, {request}, 10000)) << request.toStdString();
        // The run has up to 10000 ms to end, but must take less than half of that, process start
        // included.
        EXPECT_LT(clock.elapsed(), 5000) << request.toStdString();
    }
    EXPECT_TRUE(traced().isEmpty());
}

TEST_F(NumberPlayers, CaptionStandsWhileANumberIsSaidAndNotForAnEmptyRequest)
{
    // Set before the programs start, since a child process takes its environment at that moment.
    // SDL's dummy driver needs no sound device but still lets playback take its time, so the
    // caption can be seen.
    const ScopedEnv realTime("SDL_AUDIODRIVER", "dummy");
    const StartedProgram empty = startProgram(kEnglishNumbers, {QString()}, WindowStyle::Hidden);
    EXPECT_FALSE(waitUntilCaption(kNumbersCaption, {5000, &empty, false}));
    EXPECT_TRUE(waitForExit(empty, 5000));

    const StartedProgram number =
        startProgram(kSpanishNumbers, {QStringLiteral("1000000")}, WindowStyle::Hidden);
    // The caption has to be seen first: before it is up, the wait for it to go would succeed at
    // once and prove nothing.
    ASSERT_TRUE(waitUntilCaption(kNumbersCaption, {20000, &number, false}));
    EXPECT_TRUE(waitWhileCaption(kNumbersCaption, {60000, &number, false}));
    EXPECT_TRUE(waitForExit(number, 5000));
    // One entry only: the empty request before it left no trace.
    EXPECT_EQ(traced(), QStringList{QStringLiteral("'1000000'")});
}

} // namespace
