// The alphabet player's requests heard one after another: with stand-in players that play for
// 300 ms, each request starts after the one before has ended; a hung player is given up at the
// bound; timer steps due meanwhile run after the wait, not inside it.
#include "alphabet_fixture.h"

#include "alphabet_form.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "speech.h"
#include "support/scoped_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace kld;
using alphabet::Alphabet;

namespace {

struct PlayerEvent {
    QString what; // "start" or "end"
    QString request;
    qint64 ms = 0;
};

class AlphabetSpeech : public test::AlphabetTest {
protected:
    void SetUp() override
    {
        AlphabetTest::SetUp();
        alphabet::speech::setRecorder({});
        ASSERT_TRUE(QFile::copy(QStringLiteral(KLD_STUB_PLAYER), platform::programPath(QStringLiteral("KLDAF.lge"))));
    }
    void TearDown() override
    {
        alphabet::speech::setWaitBound(alphabet::speech::kPlayerWaitMs);
        AlphabetTest::TearDown();
    }

    // The players' notes, once `count` of them are there.
    QList<PlayerEvent> events(int count) const
    {
        QList<PlayerEvent> list;
        QElapsedTimer clock;
        clock.start();
        do {
            list.clear();
            QFile file(log);
            if (file.open(QIODevice::ReadOnly)) {
                for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
                    const QStringList parts = line.split(u' ');
                    if (parts.size() == 3)
                        list.append({parts[0], parts[1], parts[2].toLongLong()});
                }
            }
            if (list.size() >= count)
                break;
            QThread::msleep(20);
        } while (clock.elapsed() < 20000);
        return list;
    }

    const QString log = course.path() + QStringLiteral("/players.log");
    test::ScopedEnv logVariable{"KLD_TEST_PLAYER_LOG", QFile::encodeName(course.path() + QStringLiteral("/players.log"))};
};

TEST_F(AlphabetSpeech, EachRequestStartsAfterThePlayerBeforeItHasEnded)
{
    Alphabet *form = start(2);
    ASSERT_NE(form, nullptr);
    form->LabLtr->setText(QStringLiteral("B"));
    form->ShowLetter(QStringLiteral("All"));
    form->SpeakPrompt(QStringLiteral("$LastLetter"), QStringLiteral("$LastLetter_S"));

    const QList<PlayerEvent> notes = events(8);
    ASSERT_EQ(notes.size(), 8);
    const QStringList expected = {QStringLiteral("B_S"), QStringLiteral("Whale_S"), QStringLiteral("Whale"),
                                  QStringLiteral("$LastLetter")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(notes[2 * i].what, QStringLiteral("start"));
        EXPECT_EQ(notes[2 * i].request, expected[i]);
        EXPECT_EQ(notes[2 * i + 1].what, QStringLiteral("end"));
        EXPECT_EQ(notes[2 * i + 1].request, expected[i]);
        if (i > 0) { // never on top of the one before
            EXPECT_GE(notes[2 * i].ms, notes[2 * i - 1].ms) << expected[i].toStdString();
        }
    }
}

TEST_F(AlphabetSpeech, AHungPlayerIsGivenUpAtTheBound)
{
    const test::ScopedEnv hang("KLD_TEST_PLAYER_HANG", "$OK_Lets");
    alphabet::speech::setWaitBound(1000);
    Alphabet *form = start(1);
    ASSERT_NE(form, nullptr);
    QElapsedTimer clock;
    clock.start();
    form->SpeakPrompt(QStringLiteral("$OK_Lets"), QStringLiteral("$OK_lets_S"));
    form->SayPrompt(QStringLiteral("A"));
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 1000);
    EXPECT_LT(waited, 10000);
    const QList<PlayerEvent> notes = events(2);
    ASSERT_GE(notes.size(), 2);
    EXPECT_EQ(notes[1].what, QStringLiteral("start"));
    EXPECT_EQ(notes[1].request, QStringLiteral("A"));
    const QList<PlayerEvent> all = events(4);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[3].what + all[3].request, QStringLiteral("end$OK_Lets")); // it was still playing
}

// A timer that comes due while a request waits runs once the wait is over, not inside it.
TEST_F(AlphabetSpeech, ATimerDueDuringTheWaitRunsAfterIt)
{
    const test::ScopedEnv slow("KLD_TEST_PLAYER_MS", "400");
    platform::FormTimer timer;
    QList<bool> ranWhileWaiting;
    QObject::connect(&timer, &platform::FormTimer::tick, &timer, [&] {
        alphabet::speech::runOutsideWaits(&timer, [&] {
            ranWhileWaiting << alphabet::speech::waiting();
            timer.setInterval(0);
        });
    });
    alphabet::speech::PlayWaveForeign(QStringLiteral("A"));
    timer.setInterval(20);
    alphabet::speech::PlayWaveForeign(QStringLiteral("Airplane")); // waits for "A", ~400 ms
    EXPECT_TRUE(ranWhileWaiting.isEmpty());
    QElapsedTimer clock;
    clock.start();
    while (ranWhileWaiting.isEmpty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ranWhileWaiting, QList<bool>{false});
}

} // namespace
