// The bare SDL2 program of the player benchmarks: plays WAV files one after another the way the
// course's players do (one device for them all, reopened only for another sample format; each
// queued and waited for until the queue is empty; closed at the end), with nothing but SDL2.
#include <SDL.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 64;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 2;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec open{};
    for (int i = 1; i < argc; ++i) {
        SDL_AudioSpec spec;
        Uint8 *buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(argv[i], &spec, &buffer, &length))
            return 3;
        if (device != 0 && (spec.freq != open.freq || spec.format != open.format
                            || spec.channels != open.channels)) {
            SDL_CloseAudioDevice(device);
            device = 0;
        }
        if (device == 0) {
            spec.samples = 512;
            spec.callback = nullptr;
            SDL_AudioSpec have;
            device = SDL_OpenAudioDevice(nullptr, 0, &spec, &have, 0);
            if (device == 0)
                return 2;
            open = spec;
        }
        SDL_QueueAudio(device, buffer, length);
        SDL_FreeWAV(buffer);
        SDL_PauseAudioDevice(device, 0);
        while (SDL_GetQueuedAudioSize(device) > 0)
            SDL_Delay(1);
    }
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}
