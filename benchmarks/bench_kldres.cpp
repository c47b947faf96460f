// bench_kldres: the conversation program's resource program KLDRES as the course installs it (the
// program and its whole resource bundle in SRC/), asked for the pause "$10MS" and for the level text
// "Txt_C1" (written to SRC/tmp/mytmp), from start to exit, beside a bare SDL2 program playing the
// same pause from a WAV file. SDL_AUDIODRIVER=disk with SDL_DISKAUDIODELAY=0, so the figures are the
// programs' own costs. Aims: no more than 1.5 times the bare program's time, under 40 MiB. Prints;
// never fails.
#include "bench_process.h"

#include <filesystem>

using namespace kld::bench;
namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 30;
constexpr int kWarmUp = 3;

Figures measure(const std::vector<std::string> &command, const std::vector<std::string> &environment)
{
    for (int i = 0; i < kWarmUp; ++i)
        runOnce(command, environment);
    Series runs;
    for (int i = 0; i < kRuns; ++i)
        runs.add(runOnce(command, environment));
    return runs.figures();
}

} // namespace

int main()
{
    const std::string wav = itemFile(KLD_BENCH_KLDRES_MANIFEST, "$10MS");
    if (wav.empty() || !fs::exists(wav)) {
        std::printf("bench_kldres: the pause $10MS was not generated (%s)\n", KLD_BENCH_KLDRES_MANIFEST);
        return 0;
    }
    const fs::path course = fs::temp_directory_path() / ("bench_kldres_" + std::to_string(getpid()));
    const fs::path programs = course / "SRC";
    fs::create_directories(programs);
    const fs::path program = programs / "KLDRES.lge";
    fs::copy_file(KLD_BENCH_KLDRES, program);
    fs::copy_file(KLD_BENCH_KLDRES_BUNDLE, programs / "KLDRES.rcc");

    std::vector<std::string> environment = diskAudioEnvironment((course / "out.raw").string());
    environment.push_back("KLD_COURSE_DIR=" + course.string());
    // As in the other start-up benchmarks: without a session bus (Xvfb in CI) libdbus would start
    // dbus-launch for each program, a cost a learner's desktop never pays.
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");

    const Figures pause = measure({program.string(), "$10MS"}, environment);
    const Figures text = measure({program.string(), "Txt_C1"}, environment);
    const Figures bare = measure({KLD_BENCH_BARE_PLAYER, wav}, environment);
    const bool wroteText = fs::exists(programs / "tmp" / "mytmp");
    fs::remove_all(course);

    std::printf("bench_kldres: KLDRES installed with its whole bundle (%ju bytes), start to exit, "
                "SDL_AUDIODRIVER=disk and SDL_DISKAUDIODELAY=0, %d runs each\n",
                std::uintmax_t(fs::file_size(KLD_BENCH_KLDRES_BUNDLE)), kRuns);
    print("KLDRES \"$10MS\" (a pause played)", pause);
    print("KLDRES \"Txt_C1\" (a level text written)", text);
    print("bare SDL2 program (the same pause's WAV file)", bare);
    if (bare.median > 0) {
        std::printf("  ratio of the medians: \"$10MS\" %.2f, \"Txt_C1\" %.2f (aim: no more than 1.5; "
                    "under 40 MiB)\n",
                    pause.median / bare.median, text.median / bare.median);
    }
    if (!wroteText)
        std::printf("  note: \"Txt_C1\" wrote no file\n");
    return 0;
}
