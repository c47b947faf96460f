// bench_word_drop_players: the players the word-drop game and the alphabet program wait on, as the
// course installs them (program and whole bundle in SRC/): KLDP writing a word's picture into the
// temporary file and PIX writing one to its own file (both part of the game's time from a right
// drop to the next picture, which aims at 150 ms), and KLDWDF and KLDAF saying one word. Sound
// goes to SDL's disk driver without delay, so the figures are the programs' own costs: time from
// start to exit and peak memory. Prints; never fails.
#include "bench_process.h"

#include <filesystem>

using namespace kld::bench;
namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 30;
constexpr int kWarmUp = 3;

struct Player {
    const char *name;
    std::string program;
    std::string bundle;
    std::string request;
};

std::string install(const Player &player, const fs::path &programFolder)
{
    const fs::path program = programFolder / fs::path(player.program).filename();
    fs::copy_file(player.program, program, fs::copy_options::overwrite_existing);
    fs::copy_file(player.bundle, programFolder / fs::path(player.bundle).filename(),
                  fs::copy_options::overwrite_existing);
    return program.string();
}

} // namespace

int main()
{
    const std::vector<Player> players = {
        {"KLDP", KLD_BENCH_KLDP, KLD_BENCH_KLDP_BUNDLE, "Airplane_Pic"},
        {"PIX", KLD_BENCH_PIX, KLD_BENCH_PIX_BUNDLE, "Airplane_Pic"},
        {"KLDWDF", KLD_BENCH_KLDWDF, KLD_BENCH_KLDWDF_BUNDLE, "AIRPLANE_S"},
        {"KLDAF", KLD_BENCH_KLDAF, KLD_BENCH_KLDAF_BUNDLE, "C-H"},
    };
    const fs::path scratch = fs::temp_directory_path() / ("bench_word_drop_players_" + std::to_string(getpid()));
    const fs::path programFolder = scratch / "SRC";
    fs::create_directories(programFolder);
    std::vector<std::string> environment = diskAudioEnvironment((scratch / "out.raw").string());
    environment.push_back("KLD_COURSE_DIR=" + scratch.string());
    environment.push_back("KLD_CAPTION_DIR=" + (scratch / "captions").string());
    fs::create_directories(scratch / "captions");
    fs::permissions(scratch / "captions", fs::perms::owner_all, fs::perm_options::replace);

    std::printf("bench_word_drop_players: start to exit and peak memory, SDL_AUDIODRIVER=disk, "
                "SDL_DISKAUDIODELAY=0, %d runs each\n", kRuns);
    for (const Player &player : players) {
        const std::string installed = install(player, programFolder);
        const std::vector<std::string> command = {installed, player.request};
        for (int i = 0; i < kWarmUp; ++i)
            runOnce(command, environment);
        Series runs;
        for (int i = 0; i < kRuns; ++i)
            runs.add(runOnce(command, environment));
        std::error_code error;
        const double bundleMiB = double(fs::file_size(player.bundle, error)) / (1024.0 * 1024.0);
        const std::string label = std::string(player.name) + " \"" + player.request + "\" (bundle "
                                  + std::to_string(int(bundleMiB + 0.5)) + " MiB)";
        print(label.c_str(), runs.figures());
    }
    fs::remove_all(scratch);
    return 0;
}
