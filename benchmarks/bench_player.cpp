// bench_player: how long a minimal player of the course (Qt Core + SDL2, one recording from its
// resource bundle) takes from its start to its exit, beside a bare SDL2 program that plays the same
// WAV file, both with SDL_AUDIODRIVER=disk and SDL_DISKAUDIODELAY=0 (the samples are written to a
// file as fast as it takes them, so the figures are the programs' own costs). Aim: the player takes
// no more than 1.5 times the bare figure. Prints; never fails.
#include "bench_process.h"

#include <filesystem>

using namespace kld::bench;

namespace {

constexpr int kRuns = 40;
constexpr int kWarmUp = 3;

} // namespace

int main()
{
    const std::string wav = itemFile(KLD_BENCH_MANIFEST, "HELLO");
    if (wav.empty() || !std::filesystem::exists(wav)) {
        std::printf("bench_player: the recording HELLO was not generated (%s)\n", KLD_BENCH_MANIFEST);
        return 0;
    }
    const auto scratch = std::filesystem::temp_directory_path()
                         / ("bench_player_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string output = (scratch / "out.raw").string();
    const std::vector<std::string> environment = diskAudioEnvironment(output);

    const std::vector<std::string> player = {KLD_BENCH_MINIMAL_PLAYER, "HELLO"};
    const std::vector<std::string> bare = {KLD_BENCH_BARE_PLAYER, wav};
    for (int i = 0; i < kWarmUp; ++i) {
        runOnce(player, environment);
        runOnce(bare, environment);
    }
    Series playerRuns, bareRuns;
    for (int i = 0; i < kRuns; ++i) {
        playerRuns.add(runOnce(player, environment));
        bareRuns.add(runOnce(bare, environment));
    }
    const std::uintmax_t written = std::filesystem::exists(output) ? std::filesystem::file_size(output) : 0;
    std::filesystem::remove_all(scratch);

    const Figures p = playerRuns.figures();
    const Figures b = bareRuns.figures();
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
