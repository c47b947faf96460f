// bench_kldc_startup: the conversation program KLDC, installed with KLDRES and KLDNBRE in a course
// folder of its own with one learner at level 1, from its start to its test form on the screen
// ($DISPLAY, Xvfb in scripts/benchmarks.sh), beside a bare Qt program's start to its one window.
// The course is laid out as the installer lays it out (kld-makedata): its settings file holds the
// data file's password and the key derived from it. Sound goes to SDL's disk driver without delay.
// The form shows itself by a timer 1000 ms after its load, so the figure is also given less those
// 1000 ms. KLDC starts other programs on the way (KLDRES for each prompt and for the level
// text, KLDNBRE for the level's number): they are counted from the sound trace, and KLDRES's own
// start-to-exit for "$10MS" and "Txt_C1" is measured here too. Then the same with real-time sound
// (SDL's dummy driver) against its floor: the traced recordings' and pauses' own lengths, the form's
// timer and one bare window start (aim: at most 1.10 times the floor).
// Aim: less the 1000 ms, no more than twice the bare window plus, for each program started, KLDRES's
// figure ("$10MS" for a recording, "Txt_C1" for the level text). The window is the first
// top-level window the program maps, from the moment the X server reports it drawn. Prints; never
// fails.
#include "bench_process.h"

#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <optional>

#include "bench_window.h" // after Qt: Xlib's macros clash with Qt's names

using namespace kld;
using namespace kld::bench;

namespace {

constexpr int kRounds = 9;
constexpr double kShowTimerMs = 1000;
constexpr int kRealTimeRounds = 5;
constexpr double kRealTimeAim = 1.10;

struct Sample {
    double toWindowMs = -1;
    int recordings = 0; // KLDRES recordings and the number, one program start each
};

// Starts the program and times it to its first window drawn on the screen; then ends it.
double toWindow(Display *display, const std::vector<std::string> &command,
                const std::vector<std::string> &environment)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawn(command, environment);
    if (pid == 0)
        return -1;
    const bool shown = waitForWindow(display, pid, 30000);
    const double ms = shown ? double(clock.nsecsElapsed()) / 1e6 : -1;
    ::kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

bool copyProgram(const char *program, const char *bundle, const QString &name)
{
    const QString installed = platform::programPath(name + QStringLiteral(".lge"));
    return QFile::copy(QString::fromLatin1(program), installed)
        && QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && QFile::copy(QString::fromLatin1(bundle), platform::programPath(name + QStringLiteral(".rcc")));
}

bool addLearner()
{
    data::Recordset users;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), users);
    users.AddNew();
    users["UserID"] = 7;
    users["FullName"] = QStringLiteral("Owen Price");
    users["UserName"] = QStringLiteral("Owen Price");
    users["LearningLanguage"] = 1;
    users["ConvStartLevel"] = 1;
    users.Update();
    data::Recordset handOver;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), handOver);
    if (handOver.RecordCount() == 0)
        handOver.AddNew();
    handOver["LastUserName"] = QStringLiteral("Owen Price");
    handOver["UserID"] = 7;
    handOver.Update();
    return true;
}

// How long a WAV image sounds: its data chunk over its byte rate; 0 for bytes that are no WAV.
double wavMs(const QByteArray &bytes)
{
    const auto le = [&bytes](qsizetype at, int size) {
        quint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | quint8(bytes.at(at + i));
        return value;
    };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le(at + 4, 4);
        if (id == "fmt " && at + 16 <= bytes.size())
            byteRate = le(at + 16, 4);
        if (id == "data")
            return byteRate > 0 ? 1000.0 * size / byteRate : 0;
        at += 8 + size + (size & 1);
    }
    return 0;
}

// The length of a traced recording: a pause by its name, else its WAV in the first bundle that has it.
double recordingMs(const QString &name, const QStringList &bundles)
{
    if (const std::optional<int> pause = platform::pauseLength(name))
        return *pause;
    for (const QString &bundle : bundles) {
        if (platform::useResourceBundle(bundle) && platform::hasResource(name))
            return wavMs(platform::loadResource(name));
    }
    return 0;
}

// The traced recordings that a program was started for: all but the pauses KLDC waits out itself.
qsizetype startedRecordings(const QString &trace)
{
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qsizetype started = 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        started += !line.isEmpty() && !platform::pauseLength(QString::fromUtf8(line));
    return started;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Display *display = openDisplayForMappings();
    if (!display) {
        std::printf("bench_kldc_startup: needs an X display\n");
        return 0;
    }
    // The programs started show their windows on that display, whatever the benchmarks' run sets.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir course;
    qputenv(platform::kCourseDirVariable, course.path().toUtf8());
    qunsetenv(platform::kDataPasswordVariable);
    QDir().mkpath(platform::programFolder());
    // The key is derived in a process of its own: its memory would otherwise count in this process's
    // peak, which the children started from here inherit in their figures.
    const Run made = runOnce({KLD_BENCH_MAKEDATA, "--course", course.path().toStdString(), "--data", KLD_SOURCE_DATA_DIR},
                             diskAudioEnvironment("/dev/null"));
    if (made.ms < 0 || !addLearner() || !copyProgram(KLD_BENCH_KLDC, KLD_BENCH_KLDC_BUNDLE, QStringLiteral("KLDC"))
        || !copyProgram(KLD_BENCH_KLDRES, KLD_BENCH_KLDRES_BUNDLE, QStringLiteral("KLDRES"))
        || !copyProgram(KLD_BENCH_KLDNBRE, KLD_BENCH_KLDNBRE_BUNDLE, QStringLiteral("KLDNBRE"))) {
        std::printf("bench_kldc_startup: the course folder could not be laid out\n");
        return 0;
    }

    const QString trace = course.filePath(QStringLiteral("trace.txt"));
    std::vector<std::string> environment = diskAudioEnvironment(course.filePath(QStringLiteral("out.raw")).toStdString());
    environment.push_back(std::string(platform::kCourseDirVariable) + "=" + course.path().toStdString());
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    std::vector<std::string> traced = environment;
    traced.push_back(std::string(platform::kSoundTraceVariable) + "=" + trace.toStdString());

    const std::string kldc = platform::programPath(QStringLiteral("KLDC.lge")).toStdString();
    const std::string kldres = platform::programPath(QStringLiteral("KLDRES.lge")).toStdString();
    std::vector<double> kldcMs;
    std::vector<double> bareMs;
    int recordings = 0;
    toWindow(display, {KLD_BENCH_BARE_WINDOW}, environment); // warm-up
    // KLDRES's own figures are taken in each round beside KLDC and the bare window, so that all three
    // see the machine in the same state.
    Series pause;
    Series text;
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(trace);
        const double ms = toWindow(display, {kldc}, traced);
        if (ms >= 0)
            kldcMs.push_back(ms);
        recordings = int(startedRecordings(trace));
        const double bare = toWindow(display, {KLD_BENCH_BARE_WINDOW}, environment);
        if (bare >= 0)
            bareMs.push_back(bare);
        for (int i = 0; i < 2; ++i) {
            pause.add(runOnce({kldres, "$10MS"}, environment));
            text.add(runOnce({kldres, "Txt_C1"}, environment));
        }
    }
    const Figures pauseFigures = pause.figures();
    const Figures textFigures = text.figures();

    // Real-time sound (SDL's dummy driver): the floor is what the learner must hear and wait for,
    // the recordings' own lengths and the form's timer, plus one bare window's start.
    std::vector<std::string> realTime;
    for (const std::string &setting : traced) {
        if (setting.rfind("SDL_AUDIODRIVER=", 0) != 0 && setting.rfind("SDL_DISKAUDIO", 0) != 0)
            realTime.push_back(setting);
    }
    realTime.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<double> realTimeMs;
    std::vector<double> realTimeBareMs;
    double heardMs = 0;
    int heard = 0;
    for (int round = 0; round < kRealTimeRounds; ++round) {
        QFile::remove(trace);
        const double ms = toWindow(display, {kldc}, realTime);
        if (ms >= 0)
            realTimeMs.push_back(ms);
        const double bare = toWindow(display, {KLD_BENCH_BARE_WINDOW}, environment);
        if (bare >= 0)
            realTimeBareMs.push_back(bare);
    }
    {
        QFile file(trace);
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList bundles = {QStringLiteral(KLD_BENCH_KLDRES_BUNDLE), QStringLiteral(KLD_BENCH_KLDNBRE_BUNDLE)};
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (line.isEmpty())
                    continue;
                heardMs += recordingMs(QString::fromUtf8(line), bundles);
                ++heard;
            }
        }
    }

    XCloseDisplay(display);
    const double kldcMedian = median(kldcMs);
    const double bareMedian = median(bareMs);
    const double aim = 2 * bareMedian + recordings * pauseFigures.median + textFigures.median;
    std::printf("bench_kldc_startup: KLDC from its start to its test form on the screen, %d rounds, "
                "SDL_AUDIODRIVER=disk and SDL_DISKAUDIODELAY=0\n",
                kRounds);
    std::printf("  KLDC to its test form            median %7.1f ms (less the form's 1000 ms timer: %7.1f ms)\n",
                kldcMedian, kldcMedian - kShowTimerMs);
    std::printf("  programs started meanwhile       %d (KLDRES for %d recordings and the number player, "
                "KLDRES for the level text)\n",
                recordings + 1, recordings > 0 ? recordings - 1 : 0);
    std::printf("  bare Qt window to its window     median %7.1f ms\n", bareMedian);
    print("KLDRES \"$10MS\" start to exit", pauseFigures);
    print("KLDRES \"Txt_C1\" start to exit", textFigures);
    std::printf("  aim: %.1f ms or less (twice the bare window, plus %d x \"$10MS\" and one \"Txt_C1\"): %s\n", aim,
                recordings, kldcMedian - kShowTimerMs <= aim ? "met" : "not met");

    const double realTimeMedian = median(realTimeMs);
    const double floor = heardMs + kShowTimerMs + median(realTimeBareMs);
    std::printf("bench_kldc_startup: the same with real-time sound (SDL_AUDIODRIVER=dummy), %d rounds\n",
                kRealTimeRounds);
    std::printf("  KLDC to its test form            median %7.1f ms\n", realTimeMedian);
    std::printf("  floor                            %7.1f ms (%d recordings and pauses, %.1f ms long, the form's "
                "%.0f ms timer, one bare window start)\n",
                floor, heard, heardMs, kShowTimerMs);
    std::printf("  ratio %.2fx (aim: at most %.2fx): %s\n", realTimeMedian / floor, kRealTimeAim,
                realTimeMedian > 0 && realTimeMedian <= kRealTimeAim * floor ? "met" : "not met");
    return 0;
}
