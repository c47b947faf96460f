// bench_speakers: the sentence speakers KLDE and KLDS as the course installs them (the program and
// its whole resource bundle in SRC/), each asked for one word and for a five-word sentence, beside a
// bare SDL2 program that plays the same recordings from WAV files one after another. Both run with
// SDL_AUDIODRIVER=disk and SDL_DISKAUDIODELAY=0, so the figures are the programs' own costs: the
// time from start to exit and the peak memory. Aims: a one-word request takes no more than 1.25
// times the bare program's time and 25 MiB. Prints; never fails.
#include "bench_process.h"

#include <filesystem>

using namespace kld::bench;
namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 30;
constexpr int kWarmUp = 3;

struct Request {
    const char *label;
    std::string argument;              // the speaker's request
    std::vector<std::string> names;    // the recordings it plays
};

struct Speaker {
    const char *name;
    std::string program;
    std::string bundle;
    std::string manifest;
    std::vector<Request> requests;
};

// Copies the program and its bundle into SRC/ of a scratch course folder, as the installer does.
std::string install(const Speaker &speaker, const fs::path &programFolder)
{
    const fs::path program = programFolder / fs::path(speaker.program).filename();
    fs::copy_file(speaker.program, program, fs::copy_options::overwrite_existing);
    fs::copy_file(speaker.bundle, programFolder / fs::path(speaker.bundle).filename(),
                  fs::copy_options::overwrite_existing);
    return program.string();
}

void measure(const Speaker &speaker, const std::string &installed, const Request &request,
             const std::vector<std::string> &environment)
{
    std::vector<std::string> bare = {KLD_BENCH_BARE_PLAYER};
    for (const std::string &name : request.names) {
        const std::string wav = itemFile(speaker.manifest, name);
        if (wav.empty() || !fs::exists(wav)) {
            std::printf("  %s: the recording %s was not generated\n", speaker.name, name.c_str());
            return;
        }
        bare.push_back(wav);
    }
    const std::vector<std::string> player = {installed, request.argument};
    for (int i = 0; i < kWarmUp; ++i) {
        runOnce(player, environment);
        runOnce(bare, environment);
    }
    Series playerRuns, bareRuns;
    for (int i = 0; i < kRuns; ++i) {
        playerRuns.add(runOnce(player, environment));
        bareRuns.add(runOnce(bare, environment));
    }
    const Figures p = playerRuns.figures();
    const Figures b = bareRuns.figures();
    std::printf(" %s \"%s\" (%s)\n", speaker.name, request.argument.c_str(), request.label);
    print(speaker.name, p);
    print("bare SDL2 program, the same recordings", b);
    if (b.median > 0)
        std::printf("  ratio of the medians: %.2f; peak memory %.1f MiB%s\n", p.median / b.median,
                    p.peakMiB, request.names.size() == 1 ? " (aims: 1.25, 25 MiB)" : "");
}

} // namespace

int main()
{
    const std::vector<Speaker> speakers = {
        {"KLDE", KLD_BENCH_KLDE, KLD_BENCH_KLDE_BUNDLE, KLD_BENCH_KLDE_MANIFEST,
         {{"one word", "Gram_speak", {"SPEAK"}},
          {"five words", "Gram_We speak Spanish every day", {"WE", "SPEAK", "SPANISH", "EVERY", "DAY"}}}},
        {"KLDS", KLD_BENCH_KLDS, KLD_BENCH_KLDS_BUNDLE, KLD_BENCH_KLDS_MANIFEST,
         {{"one word", "Gram_hablo", {"HABLO"}},
          {"five words", "Gram_Yo, tú, él, nosotros, ellos",
           {"YO", "TÚ", "ÉL", "NOSOTROS", "ELLOS"}}}},
    };
    const fs::path scratch = fs::temp_directory_path() / ("bench_speakers_" + std::to_string(getpid()));
    const fs::path programFolder = scratch / "SRC";
    fs::create_directories(programFolder);
    const std::vector<std::string> environment = diskAudioEnvironment((scratch / "out.raw").string());

    std::printf("bench_speakers: start to exit and peak memory, SDL_AUDIODRIVER=disk, "
                "SDL_DISKAUDIODELAY=0, %d runs each\n", kRuns);
    for (const Speaker &speaker : speakers) {
        std::error_code error;
        const std::uintmax_t bundleSize = fs::file_size(speaker.bundle, error);
        std::printf("%s with its whole bundle (%.1f MiB) installed\n", speaker.name,
                    double(bundleSize) / (1024.0 * 1024.0));
        const std::string installed = install(speaker, programFolder);
        for (const Request &request : speaker.requests)
            measure(speaker, installed, request, environment);
    }
    fs::remove_all(scratch);
    return 0;
}
