// Sound: recordings played to their end with SDL2 (dummy and disk drivers), "next", the sound trace,
// a missing name, no audio device.
#include "test_content_support.h"

#include "support/scoped_env.h"

#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/sound.h"
#include "platform/wave_file.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace kld::platform;
using namespace kld::test;

namespace {

// Reads the trace as one entry per line, in the order written, which lets the tests below compare
// what was heard, and in what order, with a plain list.
QStringList traceLines(const QString &path)
{
    // The newline that ends the last entry leaves an empty string behind: "DING\n" splits into
    // "DING" and "". An empty text splits into a single empty string. Removing it in both cases
    // gives one entry and none, so tests can ask isEmpty() when nothing was played.
    QStringList lines = QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every test plays with SDL's dummy driver, which takes the samples in real time and sounds nothing.
class Sound : public ::testing::Test {
protected:
    // The members below are constructed before SetUp runs, so the dummy driver is already in the
    // environment when the subsystem is shut down here, and the next play starts with it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(useResourceBundle(kSampleBundle));
        shutdownSound(); // the driver is read when the audio subsystem starts
    }
    // Runs before the members are destroyed: sound is closed while the driver setting and the
    // directory still exist, and no started subsystem is carried into the next test.
    void TearDown() override { shutdownSound(); }
    QString tracePath() const { return dir.filePath(QStringLiteral("trace.txt")); }

    // Must stay above the trace member, whose initialiser takes its path from this directory.
    // Destruction goes the other way, so the variables are put back before the directory is
    // removed.
    QTemporaryDir dir;
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    ScopedEnv trace{kSoundTraceVariable, dir.filePath(QStringLiteral("trace.txt")).toUtf8()};
};

} // namespace

TEST_F(Sound, TheDummyDriverIsASoundCard)
{
    EXPECT_TRUE(soundCardAvailable());
}

TEST_F(Sound, AOneSecondRecordingReturnsWhenItHasPlayed)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(playResource(QStringLiteral("one_second")));
    // Read once, so both limits judge the same figure. The lower one allows 50 ms less than the
    // recording's 1000 ms; the upper one is wide enough for a slow machine.
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, 950);
    EXPECT_LT(elapsed, 5000);
    // The trace holds the canonical name, although the call used lower case.
    EXPECT_EQ(traceLines(tracePath()), QStringList{QStringLiteral("ONE_SECOND")});
}

TEST_F(Sound, NextPlaysAfterTheFirstAndBothAreTracedInOrder)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(playResource(QStringLiteral("Ding"), QStringLiteral("One_Second")));
    // The limit is above the 1000 ms of the longer recording alone, so two recordings played over
    // each other would fail it.
    EXPECT_GE(timer.elapsed(), 950 + 100); // 120 ms, then 1000 ms
    EXPECT_EQ(traceLines(tracePath()), (QStringList{QStringLiteral("DING"), QStringLiteral("ONE_SECOND")}));

    // A second call adds to the same trace, and a pause is recorded there like a recording.
    playResource(QStringLiteral("pretérito"), QStringLiteral("$10ms"));
    EXPECT_EQ(traceLines(tracePath()),
              (QStringList{QStringLiteral("DING"), QStringLiteral("ONE_SECOND"),
                           QStringLiteral("PRETÉRITO"), QStringLiteral("$10MS")}));
}

TEST_F(Sound, AMissingNameRaises326AndPlaysNothing)
{
    try {
        // DING exists, so only the error raised for the first name keeps it from being played.
        playResource(QStringLiteral("NoSuchRecording"), QStringLiteral("DING"));
        FAIL() << "no error raised";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), err::ResourceNotFound);
    }
    EXPECT_TRUE(traceLines(tracePath()).isEmpty()); // nothing played, not even the next one
}

TEST_F(Sound, AMissingNextRaises326AfterTheFirstHasPlayed)
{
    // The names are looked up one at a time: the second is missed only after the first has played,
    // which is why DING is in the trace despite the error.
    EXPECT_THROW(playResource(QStringLiteral("DING"), QStringLiteral("NoSuchRecording")), RuntimeError);
    EXPECT_EQ(traceLines(tracePath()), QStringList{QStringLiteral("DING")});
}

TEST(SoundPause, APauseIsANameOfMillisecondsInAnyLetterCase)
{
    // The whole name must be a dollar sign, digits and MS, so a sign, a decimal point, a suffix
    // such as _S or a lack of digits makes it an ordinary name. $0MS is a pause of no length,
    // which differs from no pause at all, and $999999MS shows that the length has an upper limit.
    const struct {
        const char *name;
        std::optional<int> ms;
    } cases[] = {
        {"$10MS", 10}, {"$150ms", 150}, {"$2Ms", 2}, {"$0MS", 0},
        {"10MS", std::nullopt}, {"$MS", std::nullopt}, {"$10MS_S", std::nullopt}, {"$EnterPassword", std::nullopt},
        {"$1.5MS", std::nullopt}, {"$-5MS", std::nullopt}, {"$999999MS", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pauseLength(QString::fromLatin1(c.name)), c.ms) << c.name;
}

TEST_F(Sound, APauseWaitsItsLengthAndIsTraced)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(playResource(QStringLiteral("$75ms"), QStringLiteral("$10MS")));
    // The two pauses add up: 75 + 10 = 85 ms.
    EXPECT_GE(timer.elapsed(), 85);
    EXPECT_EQ(traceLines(tracePath()), (QStringList{QStringLiteral("$75MS"), QStringLiteral("$10MS")}));
}

TEST_F(Sound, AWaveImagePlaysFromMemory)
{
    // The sample bundle also holds a recording under this name, but playing it by name would only
    // wait. Passing its bytes to playWave sends real samples to the device: 1653 of them, just
    // under 75 ms, hence the limit of 70.
    const QByteArray bytes = loadResource(QStringLiteral("$75MS"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(playWave(bytes));
    EXPECT_GE(timer.elapsed(), 70);
    EXPECT_TRUE(traceLines(tracePath()).isEmpty()); // only plays by name are traced
}

TEST_F(Sound, BytesThatAreNotAWaveImagePlayNothing)
{
    // Begins with the right tag, so a check of the first four bytes alone would accept it.
    EXPECT_FALSE(playWave(QByteArray("RIFF but not a wave at all")));
    EXPECT_FALSE(playWave(QByteArray()));
    // An intact resource of another kind: the name is found and its bytes load, yet they are a
    // bitmap.
    const QByteArray picture = loadResource(QStringLiteral("BTNOK"));
    EXPECT_FALSE(playWave(picture));
    // A name that is a picture: nothing plays, nothing is traced as heard.
    EXPECT_FALSE(playResource(QStringLiteral("BTNOK")));
    EXPECT_TRUE(traceLines(tracePath()).isEmpty());
}

TEST_F(Sound, TheTraceAppendsToWhatItHolds)
{
    {
        // The block closes the file, which writes the buffered line out before the play adds its
        // own.
        QFile file(tracePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("EARLIER\n");
    }
    playResource(QStringLiteral("$10ms"));
    EXPECT_EQ(traceLines(tracePath()), (QStringList{QStringLiteral("EARLIER"), QStringLiteral("$10MS")}));
}

TEST_F(Sound, WithNoAudioDeviceNothingPlaysAndNothingWaits)
{
    // A running subsystem would keep its driver, so it is stopped before the variable changes.
    shutdownSound();
    {
        ScopedEnv noDevice("SDL_AUDIODRIVER", "no_such_driver");
        EXPECT_FALSE(soundCardAvailable());
        QElapsedTimer timer;
        timer.start();
        // A missing device is reported by the return value, not by an exception; only a missing
        // name raises an error.
        EXPECT_FALSE(playResource(QStringLiteral("ONE_SECOND"), QStringLiteral("DING")));
        EXPECT_FALSE(playWave(loadResource(QStringLiteral("ONE_SECOND"))));
        // Played, these would take more than two seconds.
        EXPECT_LT(timer.elapsed(), 1900);
        EXPECT_TRUE(traceLines(tracePath()).isEmpty());
        // A missing name is still error 326.
        EXPECT_THROW(playResource(QStringLiteral("NoSuchRecording")), RuntimeError);
        // Stopped once more before the scope ends and the dummy driver's setting returns, so that
        // the last check starts the subsystem afresh.
        shutdownSound();
    }
    EXPECT_TRUE(soundCardAvailable()); // the dummy driver again
}

// Background plays: a WAV file started without waiting, traced under its file name.

namespace {
// Returns the path, or an empty string when the file can't be opened or is written only in part.
// The file is closed on return, so a play started next finds all its bytes.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}
} // namespace

namespace {
// Waits (at most 5 s) until the background play has handed out its last samples.
bool playsToItsEnd(const BackgroundPlay &play)
{
    QElapsedTimer clock;
    clock.start();
    // Polls every 5 ms. The deadline keeps a play that never ends from hanging the whole test run.
    while (play.isPlaying() && clock.elapsed() < 5000)
        QThread::msleep(5);
    // Asks again and doesn't report the time-out, so a play that ends just at the deadline still
    // counts as finished.
    return !play.isPlaying();
}
} // namespace

TEST_F(Sound, ABackgroundPlayGoesOnUntilItIsStopped)
{
    const QString music = writeFile(dir, QStringLiteral("Music.wav"), loadResource(QStringLiteral("ONE_SECOND")));
    ASSERT_FALSE(music.isEmpty());
    BackgroundPlay play;
    ASSERT_TRUE(play.start(music));
    // Started, not waited for: the one-second recording is still being played.
    EXPECT_TRUE(play.isPlaying());
    // The entry is there while the music is still playing, so it is written at the start. It keeps
    // the file name's own letters, unlike the upper-case names of resources.
    EXPECT_EQ(traceLines(tracePath()), QStringList{QStringLiteral("Music.wav")});
    play.stop();
    EXPECT_FALSE(play.isPlaying());
    play.stop(); // stopping twice is harmless
}

TEST_F(Sound, ABackgroundPlayIsPlayedOnce)
{
    const QString music = writeFile(dir, QStringLiteral("Ding.wav"), loadResource(QStringLiteral("DING")));
    BackgroundPlay play;
    ASSERT_TRUE(play.start(music));
    // A play that began again at its end would still be going after 5 s and fail here.
    EXPECT_TRUE(playsToItsEnd(play)) << "the 120 ms recording did not come to its end";
}

TEST_F(Sound, AMissingOrUnplayableFileIsSilent)
{
    // Bitmap bytes under a .wav name: the content decides, not the suffix.
    const QString picture = writeFile(dir, QStringLiteral("Picture.wav"), loadResource(QStringLiteral("BTNOK")));
    BackgroundPlay play;
    EXPECT_FALSE(play.start(dir.filePath(QStringLiteral("NoSuchMusic.wav"))));
    EXPECT_FALSE(play.start(picture));
    EXPECT_FALSE(play.start(dir.path()));
    const QString fifo = dir.filePath(QStringLiteral("Fifo.wav"));
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(play.start(fifo)); // returns, never waits for a writer
    EXPECT_FALSE(play.isPlaying());
    EXPECT_TRUE(traceLines(tracePath()).isEmpty());
}

TEST_F(Sound, AShutDownClosesABackgroundPlayWithoutHarm)
{
    const QString music = writeFile(dir, QStringLiteral("Music.wav"), loadResource(QStringLiteral("ONE_SECOND")));
    BackgroundPlay play;
    ASSERT_TRUE(play.start(music));
    // The device is closed while the play object still exists. The object must then report that it
    // is not playing, and its own stop() further down must still be allowed.
    shutdownSound();
    EXPECT_FALSE(play.isPlaying());
    // A play of the next start of the audio subsystem is not closed by the old one's stop.
    BackgroundPlay next;
    ASSERT_TRUE(next.start(music));
    play.stop();
    EXPECT_TRUE(next.isPlaying());
}

// The music is handed to the device from the file as it plays: every sample of it, in order, with
// nothing but silence around it.
TEST_F(Sound, ABackgroundPlayHandsEverySampleOfTheFileToTheDevice)
{
    const QByteArray wave = loadResource(QStringLiteral("ONE_SECOND"));
    const QString music = writeFile(dir, QStringLiteral("Music.wav"), wave);
    const auto layout = readWaveLayout(reinterpret_cast<const uchar *>(wave.constData()), wave.size());
    ASSERT_TRUE(layout.has_value());
    ASSERT_EQ(layout->bitsPerSample, 16); // its silence is zero bytes
    // The data chunk alone, without the header, since the device is handed samples only.
    const QByteArray samples = wave.mid(layout->dataOffset, layout->dataLength);

    const QString output = dir.filePath(QStringLiteral("device.raw"));
    // Overrides the fixture's dummy driver for this test. The disk driver writes the samples it
    // receives to a file, and a delay of 0 spares the wait between its buffers.
    ScopedEnv disk("SDL_AUDIODRIVER", "disk");
    ScopedEnv noDelay("SDL_DISKAUDIODELAY", "0");
    ScopedEnv file("SDL_DISKAUDIOFILE", output.toUtf8());
    // The three variables take effect at the next start of the subsystem, so it must not be
    // running now.
    shutdownSound();
    BackgroundPlay play;
    ASSERT_TRUE(play.start(music));
    playsToItsEnd(play);
    play.stop();

    // The device may write silence before the play is unpaused, and does after its end.
    const QByteArray written = fileBytes(output);
    // Looks for the samples as one unbroken run: a buffer lost, repeated or out of place makes the
    // search fail with -1.
    const qsizetype at = written.indexOf(samples);
    ASSERT_GE(at, 0) << "the file's samples were not handed out whole and in order";
    // The number of zero bytes must equal the length of the part, so a single other byte fails.
    // With nothing in front, both are 0.
    EXPECT_EQ(written.left(at).count('\0'), at) << "not silence before them";
    // If the samples began at byte 4096, their 44100 bytes would end at 48196, and from there on
    // only zeros may follow.
    const qsizetype end = at + samples.size();
    EXPECT_EQ(written.mid(end).count('\0'), written.size() - end) << "not silence after them";
}

// The real program, as a separate process.

namespace {
// The disk driver writing at once into output, and the sound trace.
QStringList diskAudioTraced(const QString &output, const QString &trace)
{
    // Given to the child process as NAME=value, which leaves this process's own audio settings
    // alone.
    return {QStringLiteral("SDL_AUDIODRIVER=disk"), QStringLiteral("SDL_DISKAUDIODELAY=0"),
            QStringLiteral("SDL_DISKAUDIOFILE=") + output, QStringLiteral("KLD_SOUND_TRACE=") + trace};
}
} // namespace

TEST(SoundProcess, TheDiskDriverWritesTheRecordingsSamples)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out.raw"));
    const RunResult run = runSample({QStringLiteral("play"), QStringLiteral("hello")},
                                    {QStringLiteral("SDL_AUDIODRIVER=disk"),
                                     QStringLiteral("SDL_DISKAUDIODELAY=0"),
                                     QStringLiteral("SDL_DISKAUDIOFILE=") + output});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // Selected for this process, which needs the recording to compare with; the program has run
    // and ended by now.
    ASSERT_TRUE(useResourceBundle(kSampleBundle));
    const QByteArray samples = readWave(loadResource(QStringLiteral("HELLO"))).samples;
    // A very short or empty recording would be found in almost any output and prove nothing.
    ASSERT_GT(samples.size(), 10000);
    const QByteArray written = fileBytes(output);
    EXPECT_GE(written.size(), samples.size());
    EXPECT_GE(findBytes(written, samples), 0) << "the recording's samples are not in the disk output";
}

TEST(SoundProcess, TheDiskDriverWritesBothRecordingsInOrder)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out.raw"));
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    const RunResult run = runSample({QStringLiteral("play"), QStringLiteral("'12'"), QStringLiteral("pretérito")},
                                    diskAudioTraced(output, trace));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    ASSERT_TRUE(useResourceBundle(kSampleBundle));
    const QByteArray first = readWave(loadResource(QStringLiteral("'12'"))).samples;
    const QByteArray second = readWave(loadResource(QStringLiteral("PRETÉRITO"))).samples;
    const QByteArray written = fileBytes(output);
    const qsizetype at1 = findBytes(written, first);
    const qsizetype at2 = findBytes(written, second);
    EXPECT_GE(at1, 0);
    // The second recording may begin only where the first has ended, so an overlap fails as well
    // as a wrong order.
    EXPECT_GE(at2, at1 + first.size());
    EXPECT_EQ(traceLines(trace), (QStringList{QStringLiteral("'12'"), QStringLiteral("PRETÉRITO")}));
}

// A program that speaks several times plays on one device: its recordings come out one after the
// other in the one stream of the disk driver, each whole (the last one's final samples too, though
// the program ends as soon as they have been played), and the pauses between them are in the trace.
TEST(SoundProcess, RecordingsAndPausesComeOutInOrderEachWholeInOneStream)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out.raw"));
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    // Already in canonical form, so the list can be compared with the trace as it is. HELLO comes
    // twice, to show that a repeated recording is played again.
    const QStringList played = {QStringLiteral("HELLO"), QStringLiteral("$75MS"), QStringLiteral("'12'"),
                                QStringLiteral("$10MS"), QStringLiteral("PRETÉRITO"), QStringLiteral("HELLO"),
                                QStringLiteral("DING")};
    const RunResult run = runSample(QStringList{QStringLiteral("sequence")} + played,
                                    diskAudioTraced(output, trace));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(traceLines(trace), played);

    ASSERT_TRUE(useResourceBundle(kSampleBundle));
    const QByteArray written = fileBytes(output);
    // Each search begins behind the recording found before it. From the start of the stream, the
    // second HELLO would match the first one's samples.
    qsizetype from = 0;
    for (const QString &name : played) {
        // True for a pause of any length, 0 included, as it tests whether there is a value. Pauses
        // put no recording into the stream, so there is nothing to look for.
        if (pauseLength(name))
            continue;
        const QByteArray samples = readWave(loadResource(name)).samples;
        ASSERT_GT(samples.size(), 1000) << name.toStdString();
        const qsizetype at = findBytes(written.mid(from), samples);
        ASSERT_GE(at, 0) << name.toStdString() << " is not whole in the stream after the recording before it";
        // The position found is relative to the part searched: from 50000, a match at 300 of 5292
        // bytes moves the start to 55592.
        from += at + samples.size();
    }
}

TEST(SoundProcess, APauseIsWaitedOutWithoutADevice)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out.raw"));
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    const RunResult run = runSample({QStringLiteral("play"), QStringLiteral("$75ms")},
                                    {QStringLiteral("SDL_AUDIODRIVER=disk"),
                                     QStringLiteral("SDL_DISKAUDIOFILE=") + output,
                                     QStringLiteral("KLD_SOUND_TRACE=") + trace});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // Covers the program's start and end as well, so only a lower limit makes sense.
    EXPECT_GE(run.elapsedMs, 75);
    EXPECT_EQ(traceLines(trace), QStringList{QStringLiteral("$75MS")});
    // The disk driver creates its output file when a device is opened, so the file's absence shows
    // that none was.
    EXPECT_FALSE(QFile::exists(output)) << "a device was opened for a pause";
}

TEST(SoundProcess, WithoutAnAudioDeviceTheProgramEndsAtOnceAndSaysNothing)
{
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    const QStringList env = {QStringLiteral("SDL_AUDIODRIVER=no_such_driver"),
                             QStringLiteral("KLD_SOUND_TRACE=") + trace};
    const RunResult card = runSample({QStringLiteral("card")}, env);
    EXPECT_EQ(card.out.trimmed(), QByteArray("0"));
    const RunResult play = runSample({QStringLiteral("play"), QStringLiteral("ONE_SECOND")}, env);
    ASSERT_TRUE(play.finished);
    // The exit code alone tells the caller, and tells it apart from the 0 of a play that was
    // heard.
    EXPECT_EQ(play.exitCode, 2); // not played
    // The trace isn't even created, since it records what was heard and not what was asked for.
    EXPECT_FALSE(QFile::exists(trace));
}

TEST(SoundProcess, ProgramsPlayAtTheSameTimeAndShareTheTrace)
{
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    QList<QProcess *> players;
    // All three are started before any is waited for; waiting inside this loop would run them one
    // after the other and leave the shared trace untested.
    for (int i = 0; i < 3; ++i) {
        auto *process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        env.insert(QStringLiteral("KLD_SOUND_TRACE"), trace);
        // Drops a bundle setting inherited from the test run, so the program falls back on its
        // default bundle.
        env.remove(QStringLiteral("KLD_RESOURCE_BUNDLE"));
        process->setProcessEnvironment(env);
        process->start(kSampleProgram, {QStringLiteral("play"), QStringLiteral("DING"), QStringLiteral("$EnterPassword")});
        players << process;
    }
    for (QProcess *process : players) {
        // Not fatal, so that after a failure the remaining processes are still waited for and
        // deleted.
        EXPECT_TRUE(process->waitForFinished(30000));
        EXPECT_EQ(process->exitCode(), 0);
        delete process;
    }
    const QStringList lines = traceLines(trace);
    // Three programs with two names each give six lines. How the programs interleave is not fixed,
    // so entries are counted and not compared in order; a lost or garbled line would upset the
    // counts.
    EXPECT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.count(QStringLiteral("DING")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("$ENTERPASSWORD")), 3);
}
