// The bare SDL2 program of bench_player: plays a WAV file the way the course's players do (the same
// device settings, queue, wait until the queue is empty, close), with nothing but SDL2.
#include <SDL.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 64;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 2;
    SDL_AudioSpec spec;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(argv[1], &spec, &buffer, &length))
        return 3;
    spec.samples = 512;
    spec.callback = nullptr;
    SDL_AudioSpec have;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &spec, &have, 0);
    if (device == 0)
        return 2;
    SDL_QueueAudio(device, buffer, length);
    SDL_FreeWAV(buffer);
    SDL_PauseAudioDevice(device, 0);
    while (SDL_GetQueuedAudioSize(device) > 0)
        SDL_Delay(1);
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}
