#pragma once
// What the player benchmarks share: starting a program to its end with a clean environment (SDL's
// disk driver without delay, so the figures are the programs' own costs), its time from start to
// exit and its peak memory, and the figures of many runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kld::bench {

struct Run {
    double ms = -1;    // start to exit; -1 when the program failed
    long peakKiB = 0;  // its largest resident set
};

// This process's environment without SDL's and the course's variables, with the disk driver
// writing, without delay, into `output`.
inline std::vector<std::string> diskAudioEnvironment(const std::string &output)
{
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
    return environment;
}

// Starts the command with that environment, its error output thrown away; 0 when it could not start.
inline pid_t spawn(const std::vector<std::string> &command, const std::vector<std::string> &environment)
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
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

inline Run runOnce(const std::vector<std::string> &command, const std::vector<std::string> &environment)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(command, environment);
    Run run;
    if (pid == 0)
        return run;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.ms = std::chrono::duration<double, std::milli>(end - start).count();
    run.peakKiB = usage.ru_maxrss;
    return run;
}

struct Figures {
    double median = 0, mean = 0, min = 0;
    double peakMiB = 0; // the largest of the runs
    int failures = 0;
};

class Series {
public:
    void add(const Run &run)
    {
        if (run.ms < 0) {
            ++m_failures;
            return;
        }
        m_times.push_back(run.ms);
        m_peakKiB = std::max(m_peakKiB, run.peakKiB);
    }
    Figures figures() const
    {
        Figures f;
        f.failures = m_failures;
        f.peakMiB = double(m_peakKiB) / 1024.0;
        if (m_times.empty())
            return f;
        std::vector<double> times = m_times;
        std::sort(times.begin(), times.end());
        f.median = times[times.size() / 2];
        double sum = 0;
        for (const double t : times)
            sum += t;
        f.mean = sum / double(times.size());
        f.min = times.front();
        return f;
    }

private:
    std::vector<double> m_times;
    long m_peakKiB = 0;
    int m_failures = 0;
};

inline void print(const char *label, const Figures &f)
{
    std::printf("  %-46s median %7.1f ms  mean %7.1f ms  min %7.1f ms  peak %5.1f MiB%s\n", label,
                f.median, f.mean, f.min, f.peakMiB, f.failures ? "  (some runs failed)" : "");
}

// The generated file of a content item, from a program's content manifest ("<name>\t<file>").
inline std::string itemFile(const std::string &manifestPath, const std::string &name)
{
    std::ifstream manifest(manifestPath);
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.rfind(name + '\t', 0) == 0)
            return line.substr(name.size() + 1);
    }
    return {};
}

} // namespace kld::bench
