#pragma once
// SDL2 is opened on the first sound, not when the program starts: with its audio back ends it brings
// some thirty libraries that a program showing its first window does not need yet (their loading
// and relocation cost the start a few MiB and milliseconds). Private to the sound module.

#include <SDL.h>

namespace kld::platform::detail {

// The few SDL2 entry points the sound module uses, looked up once.
struct SdlAudioLibrary {
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_GetNumAudioDevices) GetNumAudioDevices;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&::SDL_QueueAudio) QueueAudio;
    decltype(&::SDL_GetQueuedAudioSize) GetQueuedAudioSize;
    decltype(&::SDL_ClearQueuedAudio) ClearQueuedAudio;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&::SDL_FreeWAV) FreeWAV;
    decltype(&::SDL_GetTicks64) GetTicks64;
    decltype(&::SDL_Delay) Delay;
};

// The library, opened on the first call; null when it cannot be opened or lacks an entry point, which
// the sound module treats as a computer without a sound card.
const SdlAudioLibrary *sdlAudioLibrary();

} // namespace kld::platform::detail
