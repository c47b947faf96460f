// bench_player: how long a minimal player of the course (Qt Core + SDL2, one recording from its
// resource bundle) takes from its start to its exit, beside a bare SDL2 program that plays the same
// WAV file, both with SDL_AUDIODRIVER=disk and SDL_DISKAUDIODELAY=0 (the samples are written to a
// file as fast as it takes them, so the figures are the programs' own costs). Aim: the player takes
// no more than 1.5 times the bare figure. Prints; never fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kRuns = 40;
constexpr int kWarmUp = 3;

// The generated WAV file of a name, from the minimal player's content manifest.
std::string itemFile(const std::string &name)
{
    std::ifstream manifest(KLD_BENCH_MANIFEST);
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.rfind(name + '\t', 0) == 0)
            return line.substr(name.size() + 1);
    }
    return {};
}

// Runs a program to its end; the milliseconds from the start to its exit, or -1 when it failed.
double runOnce(const std::vector<std::string> &command, const std::vector<std::string> &environment)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &setting : environment)
        envp.push_back(const_cast<char *>(setting.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Figures {
    double median = 0, mean = 0, min = 0;
    int failures = 0;
};

Figures figures(std::vector<double> times, int failures)
{
    Figures f;
    f.failures = failures;
    if (times.empty())
        return f;
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    f.mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    f.min = times.front();
    return f;
}

void print(const char *label, const Figures &f)
{
    std::printf("  %-52s median %7.1f ms   mean %7.1f ms   min %7.1f ms%s\n", label, f.median,
                f.mean, f.min, f.failures ? "   (some runs failed)" : "");
}

} // namespace

int main()
{
    const std::string wav = itemFile("HELLO");
    if (wav.empty() || !std::filesystem::exists(wav)) {
        std::printf("bench_player: the recording HELLO was not generated (%s)\n", KLD_BENCH_MANIFEST);
        return 0;
    }
    const auto scratch = std::filesystem::temp_directory_path()
                         / ("bench_player_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string output = (scratch / "out.raw").string();

    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e) {
        const std::string setting = *e;
        if (setting.rfind("SDL_", 0) == 0 || setting.rfind("KLD_", 0) == 0)
            continue;
        environment.push_back(setting);
    }
    environment.push_back("SDL_AUDIODRIVER=disk");
    environment.push_back("SDL_DISKAUDIODELAY=0");
    environment.push_back("SDL_DISKAUDIOFILE=" + output);

    const std::vector<std::string> player = {KLD_BENCH_MINIMAL_PLAYER, "HELLO"};
    const std::vector<std::string> bare = {KLD_BENCH_BARE_PLAYER, wav};
    for (int i = 0; i < kWarmUp; ++i) {
        runOnce(player, environment);
        runOnce(bare, environment);
    }
    std::vector<double> playerTimes, bareTimes;
    int playerFailures = 0, bareFailures = 0;
    for (int i = 0; i < kRuns; ++i) {
        const double p = runOnce(player, environment);
        p < 0 ? ++playerFailures : (playerTimes.push_back(p), 0);
        const double b = runOnce(bare, environment);
        b < 0 ? ++bareFailures : (bareTimes.push_back(b), 0);
    }
    const std::uintmax_t written = std::filesystem::exists(output) ? std::filesystem::file_size(output) : 0;
    std::filesystem::remove_all(scratch);

    const Figures p = figures(playerTimes, playerFailures);
    const Figures b = figures(bareTimes, bareFailures);
    std::printf("bench_player: start to exit, playing HELLO (%ju bytes of WAV) with SDL_AUDIODRIVER=disk "
                "and SDL_DISKAUDIODELAY=0, %d runs each\n",
                std::uintmax_t(std::filesystem::file_size(wav)), kRuns);
    print("minimal player (Qt Core + SDL2, resource bundle)", p);
    print("bare SDL2 program (the same WAV file)", b);
    if (b.median > 0)
        std::printf("  ratio of the medians: %.2f (aim: no more than 1.5)\n", p.median / b.median);
    if (written == 0)
        std::printf("  note: the disk driver wrote nothing\n");
    return 0;
}
