// Stands in for the alphabet player KLDAF in tests: notes its one argument as it starts and as it
// ends ("start <argument> <ms>", "end <argument> <ms>", milliseconds of the steady clock, one line
// a write) in $KLD_TEST_PLAYER_LOG, and plays for $KLD_TEST_PLAYER_MS (300 by default). The
// request named by $KLD_TEST_PLAYER_HANG hangs for 5 s instead.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

void note(const char *what, const std::string &argument)
{
    const char *path = std::getenv("KLD_TEST_PLAYER_LOG");
    if (!path)
        return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    const std::string line = std::string(what) + ' ' + argument + ' ' + std::to_string(ms) + '\n';
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string argument = argc > 1 ? argv[1] : "";
    note("start", argument);
    const char *hang = std::getenv("KLD_TEST_PLAYER_HANG");
    const char *playMs = std::getenv("KLD_TEST_PLAYER_MS");
    const int ms = hang && argument == hang ? 5000 : playMs ? std::atoi(playMs) : 300;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    note("end", argument);
    return 0;
}
