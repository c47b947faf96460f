/*
 * Loads SDL 2 at run time, so a program can start on a machine without it. sdlAudioLibrary() runs
 * openLibrary() once, which fills a static table of function pointers through lookUp(); callers
 * get that table, or null when the library or one of its entry points is absent.
 */
#include "sdl_audio_library.h"

#include <dlfcn.h>

#include <mutex>

namespace kld::platform::detail {

namespace {

// Function is deduced from the table member passed in, so the symbol is cast to exactly the type
// that member declares.
template <typename Function>
bool lookUp(void *library, const char *name, Function &entry)
{
    entry = reinterpret_cast<Function>(dlsym(library, name));
    return entry != nullptr;
}

const SdlAudioLibrary *openLibrary()
{
    // The SONAME of SDL 2: any 2.x release has every entry point below (SDL_GetTicks64 since 2.0.18).
    void *library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    // Static, so the pointer handed out stays valid until the program exits.
    static SdlAudioLibrary sdl;
    // Stops at the first missing symbol, leaving the members after it unset; that is why an
    // incomplete table is never handed out.
    const bool complete = lookUp(library, "SDL_SetHint", sdl.SetHint)
        && lookUp(library, "SDL_InitSubSystem", sdl.InitSubSystem)
        && lookUp(library, "SDL_QuitSubSystem", sdl.QuitSubSystem)
        && lookUp(library, "SDL_GetNumAudioDevices", sdl.GetNumAudioDevices)
        && lookUp(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice)
        && lookUp(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice)
        && lookUp(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice)
        && lookUp(library, "SDL_QueueAudio", sdl.QueueAudio)
        && lookUp(library, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize)
        && lookUp(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio)
        && lookUp(library, "SDL_RWFromConstMem", sdl.RWFromConstMem)
        && lookUp(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW)
        && lookUp(library, "SDL_FreeWAV", sdl.FreeWAV)
        && lookUp(library, "SDL_GetTicks64", sdl.GetTicks64)
        && lookUp(library, "SDL_Delay", sdl.Delay);
    // The library stays loaded: SDL's audio thread may still run its code at exit.
    return complete ? &sdl : nullptr;
}

} // namespace

const SdlAudioLibrary *sdlAudioLibrary()
{
    static std::once_flag once;
    static const SdlAudioLibrary *library = nullptr;
    // A failure is remembered as well: later calls return null without trying again. Threads that
    // arrive during the first call wait until it has finished.
    std::call_once(once, [] { library = openLibrary(); });
    return library;
}

} // namespace kld::platform::detail
