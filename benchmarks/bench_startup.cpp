// bench_startup: the main program from its start to its logon window on the screen, beside a bare Qt
// program that shows one empty window; the word-drop game from its start to its splash and to
// level 1's screen; and the award and the diploma to their first window, beside the same bare program. Each program is started on the X display ($DISPLAY, Xvfb in
// scripts/benchmarks.sh) and killed the moment its first window is on the screen, mapped and drawn
// (bench_window.h); its CPU time (user + system) and peak memory (max RSS) come from the kernel's
// account of the child (wait4).
// Aims: at most 2 times the bare program's CPU time and 1.5 times its peak memory (the main program,
// the award and the diploma); the game's splash within 400 ms. Prints; never fails.
//
// Level 1's screen is timed by the sound trace: the short pause that follows it once its words are
// laid out. The game reaches it through timer steps of 100, 1000 and 2500 ms, which are left out of
// the figure; its prompts go to SDL's disk driver without delay, so they take only their decoding.
//
// Both run without a D-Bus session bus address ("disabled:"): where there is no session bus (Xvfb in CI)
// Qt would otherwise have libdbus start dbus-launch for each connection it tries, and the time of those
// children, which a learner's desktop with its session bus never spends, would count in the figures.
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_process.h"
#include "bench_window.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kRounds = 15;
constexpr double kCpuAim = 2.0;
constexpr double kMemoryAim = 1.5;
constexpr double kSplashAimMs = 400;
// The game's timer steps before level 1's screen: "Startup", "Startup1" and the first word's delay.
constexpr double kGameTimerDelaysMs = 100 + 1000 + 2500;

struct Sample {
    double cpuMs = 0;
    double peakMiB = 0;
    double firstWindowMs = 0; // to its first window drawn
    double toWindowMs = 0;    // to the window meant (after `check`)
};

// Runs the program until its first window is drawn; `check` then says whether it is the window meant.
bool runOnce(Display *display, const std::vector<std::string> &command, const std::vector<std::string> &environment,
             Sample &sample, const std::function<bool()> &check = {})
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = kld::bench::spawn(command, environment);
    if (pid == 0)
        return false;
    bool shown = kld::bench::waitForWindow(display, pid, 30000);
    sample.firstWindowMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    shown = shown && (!check || check());
    sample.toWindowMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    sample.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    sample.peakMiB = usage.ru_maxrss / 1024.0;
    return shown;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double cpuMs, peakMiB, firstWindowMs, toWindowMs;
    int failures;
};

Figures summarise(const std::vector<Sample> &samples, int failures)
{
    std::vector<double> cpu, peak, first, window;
    for (const Sample &s : samples) {
        cpu.push_back(s.cpuMs);
        peak.push_back(s.peakMiB);
        first.push_back(s.firstWindowMs);
        window.push_back(s.toWindowMs);
    }
    return {median(cpu), median(peak), median(first), median(window), failures};
}

// Runs a program to its end with the given standard input; true when it exits with 0.
bool runTool(const std::vector<std::string> &command, const std::string &input)
{
    std::string line;
    for (const std::string &part : command)
        line += "'" + part + "' ";
    line += ">/dev/null";
    FILE *pipe = popen(line.c_str(), "w");
    if (!pipe)
        return false;
    std::fwrite(input.data(), 1, input.size(), pipe);
    return pclose(pipe) == 0;
}

// A course folder as the installer leaves it: data file, settings with the kept key, an
// administrator. Made by kld-makedata in processes of its own: the key derivation's memory would
// otherwise count in this process's peak, which every child started from it inherits in its figure.
bool makeCourse(const QString &folder)
{
    const std::string tool = KLD_BENCH_MAKEDATA;
    const std::string course = folder.toStdString();
    if (!runTool({tool, "--course", course, "--data", KLD_SOURCE_DATA_DIR}, {})
        || !runTool({tool, "--course", course, "--first-admin"}, "Ana Ruiz\n1\nClave1\n")) {
        std::fprintf(stderr, "cannot make the course in %s\n", course.c_str());
        return false;
    }
    return true;
}

// The logon sets its caption just after it is shown; the window measured must be the logon form.
bool logonCaptionAppears()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        if (kld::platform::captionExists(QStringLiteral("KLD_Logon"), kld::platform::CaptionScope::OtherProcesses))
            return true;
        usleep(1000);
    }
    return false;
}

// The game and the players it starts, copied into the course's SRC/ with their resource bundles as
// the installation puts them there. Returns the game's path there; empty when a copy failed.
std::string installGame(const QString &courseFolder)
{
    const QString programs = QDir(courseFolder).filePath(QStringLiteral("SRC"));
    QDir().mkpath(programs);
    for (const QString &program : QStringLiteral(KLD_BENCH_WORD_DROP_PROGRAMS).split(u'|')) {
        const QFileInfo built(program);
        const QString bundle = built.path() + u'/' + built.completeBaseName() + QStringLiteral(".rcc");
        for (const QString &file : {program, bundle}) {
            const QString copy = programs + u'/' + QFileInfo(file).fileName();
            QFile::remove(copy);
            if (!QFile::copy(file, copy)) {
                std::fprintf(stderr, "cannot copy %s into the course\n", qPrintable(file));
                return {};
            }
        }
    }
    return (programs + QStringLiteral("/KLDWD.lge")).toStdString();
}

// The award and the diploma with their bundles and music, copied into the course's SRC/ as the
// installation puts them there. False when a copy failed.
bool installCertificates(const QString &courseFolder)
{
    const QString programs = QDir(courseFolder).filePath(QStringLiteral("SRC"));
    QDir().mkpath(programs);
    for (const QString &file : QStringLiteral(KLD_BENCH_CERTIFICATE_FILES).split(u'|')) {
        const QString copy = programs + u'/' + QFileInfo(file).fileName();
        QFile::remove(copy);
        if (!QFile::copy(file, copy)) {
            std::fprintf(stderr, "cannot copy %s into the course\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

// The course's administrator has finished the drill's last level, so that the diploma is shown. The
// data file is opened in a child of its own: the key's derivation would otherwise raise this
// process's peak memory, which the programs it starts inherit in their figures.
bool finishDrill(const QString &courseFolder)
{
    const pid_t child = fork();
    if (child == 0) {
        qputenv(kld::platform::kCourseDirVariable, courseFolder.toUtf8());
        kld::data::Recordset users;
        kld::data::GetRS(QStringLiteral("SELECT * FROM Users WHERE IsAdmin = 1"), users);
        if (users.RecordCount() == 0)
            _exit(1);
        users[QStringLiteral("REZLastLevelFinished")] = 80;
        users.Update();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A program's CPU time and peak memory to its first window against the bare window's, with the aims.
void printAgainstBare(const char *name, const Figures &f, const Figures &bare)
{
    std::printf("  %-26s CPU %6.1f ms, peak memory %6.1f MiB, %6.1f ms wall%s\n", name, f.cpuMs, f.peakMiB,
                f.toWindowMs, f.failures ? " (some runs showed no window)" : "");
    if (bare.cpuMs <= 0 || bare.peakMiB <= 0)
        return;
    const double cpu = f.cpuMs / bare.cpuMs;
    const double memory = f.peakMiB / bare.peakMiB;
    std::printf("    CPU ratio %.2f (aim: at most %.1f) %s; peak memory ratio %.2f (aim: at most %.1f) %s\n", cpu,
                kCpuAim, cpu <= kCpuAim ? "met" : "NOT MET", memory, kMemoryAim, memory <= kMemoryAim ? "met" : "NOT MET");
}

// Waits until the sound trace holds the line (the game has played that recording).
bool traceHolds(const QString &traceFile, const QByteArray &line, int boundMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (std::chrono::steady_clock::now() < until) {
        QFile file(traceFile);
        if (file.open(QIODevice::ReadOnly) && file.readAll().split('\n').contains(line))
            return true;
        usleep(1000);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Display *display = kld::bench::openDisplayForMappings();
    if (!display) {
        std::printf("bench_startup needs an X display (scripts/benchmarks.sh runs it under xvfb-run)\n");
        return 0;
    }

    QTemporaryDir course, captions;
    if (!makeCourse(course.path()))
        return 0;
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e) {
        const std::string setting = *e;
        if (setting.rfind("QT_QPA_PLATFORM=", 0) != 0 && setting.rfind("KLD_", 0) != 0
            && setting.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0)
            environment.push_back(setting);
    }
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back(std::string(kld::platform::kCourseDirVariable) + '=' + course.path().toStdString());
    environment.push_back(std::string(kld::platform::kCaptionDirVariable) + '=' + captions.path().toStdString());
    qputenv(kld::platform::kCaptionDirVariable, captions.path().toUtf8());

    // The game speaks to a file at once and traces what it plays.
    QTemporaryDir sound;
    const QString trace = sound.filePath(QStringLiteral("trace.txt"));
    std::vector<std::string> gameEnvironment;
    for (const std::string &setting : environment) {
        if (setting.rfind("SDL_AUDIODRIVER=", 0) != 0)
            gameEnvironment.push_back(setting);
    }
    gameEnvironment.push_back("SDL_AUDIODRIVER=disk");
    gameEnvironment.push_back("SDL_DISKAUDIODELAY=0");
    gameEnvironment.push_back("SDL_DISKAUDIOFILE=" + sound.filePath(QStringLiteral("audio.raw")).toStdString());
    gameEnvironment.push_back(std::string(kld::platform::kSoundTraceVariable) + '=' + trace.toStdString());
    const std::string gameProgram = installGame(course.path());
    const auto levelScreenShown = [&trace] { return traceHolds(trace, "$15MS", 30000); };

    const bool certificates = installCertificates(course.path()) && finishDrill(course.path());
    const QString programs = QDir(course.path()).filePath(QStringLiteral("SRC"));
    const std::vector<std::string> award = {(programs + QStringLiteral("/Plovik.lge")).toStdString(), "KLDPlovik"};
    const std::vector<std::string> diploma = {(programs + QStringLiteral("/Diploma.lge")).toStdString()};

    std::vector<Sample> mainSamples, bareSamples, gameSamples, awardSamples, diplomaSamples;
    int mainFailures = 0, bareFailures = 0, gameFailures = 0, awardFailures = 0, diplomaFailures = 0;
    for (int round = 0; round < kRounds + 1; ++round) {
        Sample main, bare, game, awardSample, diplomaSample;
        const bool mainShown = runOnce(display, {KLD_BENCH_MAIN_PROGRAM}, environment, main, logonCaptionAppears);
        const bool bareShown = runOnce(display, {KLD_BENCH_BARE_WINDOW}, environment, bare);
        QFile::remove(trace);
        const bool gameShown = !gameProgram.empty()
                               && runOnce(display, {gameProgram}, gameEnvironment, game, levelScreenShown);
        const bool awardShown = certificates && runOnce(display, award, environment, awardSample);
        const bool diplomaShown = certificates && runOnce(display, diploma, environment, diplomaSample);
        if (round == 0)
            continue;   // warm-up: libraries and fonts into the page cache
        mainShown ? mainSamples.push_back(main) : void(++mainFailures);
        bareShown ? bareSamples.push_back(bare) : void(++bareFailures);
        gameShown ? gameSamples.push_back(game) : void(++gameFailures);
        awardShown ? awardSamples.push_back(awardSample) : void(++awardFailures);
        diplomaShown ? diplomaSamples.push_back(diplomaSample) : void(++diplomaFailures);
    }
    XCloseDisplay(display);

    const Figures m = summarise(mainSamples, mainFailures);
    const Figures b = summarise(bareSamples, bareFailures);
    std::printf("Start to first window drawn, median of %d runs (CPU = user + system of the process):\n", kRounds);
    std::printf("  main program to its logon: CPU %6.1f ms, peak memory %6.1f MiB, %6.1f ms wall%s\n",
                m.cpuMs, m.peakMiB, m.toWindowMs, m.failures ? " (some runs showed no window)" : "");
    std::printf("  bare Qt window program:    CPU %6.1f ms, peak memory %6.1f MiB, %6.1f ms wall%s\n",
                b.cpuMs, b.peakMiB, b.toWindowMs, b.failures ? " (some runs showed no window)" : "");
    const Figures g = summarise(gameSamples, gameFailures);
    std::printf("  word-drop game to its splash:                               %6.1f ms wall (aim: at most %.0f) %s\n",
                g.firstWindowMs, kSplashAimMs, g.firstWindowMs <= kSplashAimMs ? "met" : "NOT MET");
    std::printf("  word-drop game to level 1's screen, its timer steps left out: %6.1f ms wall%s\n",
                g.toWindowMs - kGameTimerDelaysMs, g.failures ? " (some runs did not reach it)" : "");
    std::printf("  word-drop game up to level 1's screen: CPU %6.1f ms, peak memory %6.1f MiB\n", g.cpuMs, g.peakMiB);
    if (b.cpuMs > 0 && b.peakMiB > 0) {
        const double cpu = m.cpuMs / b.cpuMs;
        const double memory = m.peakMiB / b.peakMiB;
        std::printf("  CPU ratio %.2f (aim: at most %.1f) %s\n", cpu, kCpuAim, cpu <= kCpuAim ? "met" : "NOT MET");
        std::printf("  peak memory ratio %.2f (aim: at most %.1f) %s\n", memory, kMemoryAim,
                    memory <= kMemoryAim ? "met" : "NOT MET");
    }
    printAgainstBare("award to its window:", summarise(awardSamples, awardFailures), b);
    printAgainstBare("diploma to its window:", summarise(diplomaSamples, diplomaFailures), b);
    return 0;
}
