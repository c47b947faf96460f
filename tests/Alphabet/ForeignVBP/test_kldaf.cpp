// The built KLDAF serving the alphabet program's requests: one recording, its hyphens dropped,
// then the pause "$75MS".
#include "shared/players/player_test_support.h"

#include <gtest/gtest.h>

using namespace kld::test;

namespace {

const QString kAlphabetPlayer = QStringLiteral(KLDAF_PROGRAM);

using AlphabetPlayer = PlayerTest;

TEST_F(AlphabetPlayer, SaysTheNamedRecordingThenThePause)
{
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("C-H"), {QStringLiteral("CH"), QStringLiteral("$75MS")}},
        {QStringLiteral("Ñ_S"), {QStringLiteral("Ñ_S"), QStringLiteral("$75MS")}},
        {QStringLiteral("Yo-yo_S"), {QStringLiteral("YOYO_S"), QStringLiteral("$75MS")}},
        {QStringLiteral("$likethis_s"), {QStringLiteral("$LIKETHIS_S"), QStringLiteral("$75MS")}},
        // A recording it lacks is passed over; the player still ends normally.
        {QStringLiteral("$Translation"), {QStringLiteral("$75MS")}},
    };
    for (const auto &[request, played] : cases) {
        QFile::remove(tracePath());
        ASSERT_TRUE(runToEnd(kAlphabetPlayer, {request})) << request.toStdString();
        EXPECT_EQ(traced(), played) << request.toStdString();
    }
}

} // namespace
