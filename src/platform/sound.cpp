#include "sound.h"

#include "files.h"
#include "resources.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "sdl_audio_library.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace kld::platform {

namespace {

// Plays and queries are serialised within a process; a play holds the lock until it has ended.
std::recursive_mutex &soundMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Only called once startAudio has succeeded: the library is then loaded.
const detail::SdlAudioLibrary &sdl()
{
    return *detail::sdlAudioLibrary();
}

bool g_audioStarted = false;
bool g_exitHookSet = false;
// Counts the audio subsystem's starts: a device of an earlier start was closed with it.
quint64 g_audioGeneration = 0;

void quitAudioAtExit()
{
    if (g_audioStarted) {
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        g_audioStarted = false;
    }
}

// Starts SDL's audio subsystem; the caller holds the lock. A failure is not remembered: the next
// call tries again (it costs a millisecond or so when there is no device).
bool startAudio()
{
    if (g_audioStarted)
        return true;
    if (!detail::sdlAudioLibrary())
        return false;
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    if (!program.isEmpty())
        sdl().SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, program.toUtf8().constData());
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    g_audioStarted = true;
    ++g_audioGeneration;
    if (!g_exitHookSet) {
        g_exitHookSet = true;
        std::atexit(quitAudioAtExit);
    }
    return true;
}

// About 25 ms of sound per device buffer: short enough that the end of a recording is heard soon
// after the last bytes leave the queue, long enough not to stutter.
Uint16 bufferSamples(int frequency)
{
    Uint16 samples = 256;
    while (samples < 4096 && samples * 2 <= frequency / 40)
        samples *= 2;
    return samples;
}

bool sameFormat(const SDL_AudioSpec &a, const SDL_AudioSpec &b)
{
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

int bytesPerSecond(const SDL_AudioSpec &spec)
{
    return spec.freq * spec.channels * int(SDL_AUDIO_BITSIZE(spec.format) / 8);
}

// One play request: one or more recordings played one after the other on one device, opened for
// the first and reopened only when a later recording has another sample format. Closing waits for
// the device to play out what it holds.
class PlaySession {
public:
    PlaySession() = default;
    PlaySession(const PlaySession &) = delete;
    PlaySession &operator=(const PlaySession &) = delete;
    ~PlaySession() { finish(); }

    // Plays one WAV image to the end of SDL's queue; traceName (when not empty) goes to the sound
    // trace once the recording is about to play.
    bool play(const QByteArray &wavBytes, const QString &traceName)
    {
        if (!startAudio() || wavBytes.isEmpty())
            return false;
        SDL_AudioSpec spec;
        Uint8 *buffer = nullptr;
        Uint32 length = 0;
        SDL_RWops *source = sdl().RWFromConstMem(wavBytes.constData(), int(wavBytes.size()));
        if (!source || !sdl().LoadWAV_RW(source, 1, &spec, &buffer, &length))
            return false;
        const bool played = playSamples(spec, buffer, length, traceName);
        sdl().FreeWAV(buffer);
        return played;
    }

    // Lets the device play what it still holds, then closes it: SDL's audio thread waits two
    // device buffers after the queue's last samples before it ends, so that they are heard.
    void finish()
    {
        if (m_device == 0)
            return;
        sdl().CloseAudioDevice(m_device);
        m_device = 0;
    }

private:
    bool playSamples(const SDL_AudioSpec &spec, const Uint8 *buffer, Uint32 length,
                     const QString &traceName)
    {
        if (m_device != 0 && !sameFormat(spec, m_format))
            finish();
        if (m_device == 0) {
            SDL_AudioSpec have;
            SDL_AudioSpec want = spec;
            want.samples = bufferSamples(spec.freq);
            want.callback = nullptr;
            want.userdata = nullptr;
            // No changes allowed: SDL converts to the device's format itself, so the queue holds
            // the recording's samples as they are.
            m_device = sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (m_device == 0)
                return false;
            m_format = spec;
        }
        if (!traceName.isEmpty())
            traceSound(traceName);
        if (length > 0 && sdl().QueueAudio(m_device, buffer, length) != 0)
            return false;
        sdl().PauseAudioDevice(m_device, 0);

        // Waits until SDL's queue is empty. The wait follows the rate at which the device really
        // takes samples (the disk driver with no delay takes them at once, the others in real
        // time), looking again after half the time that the rest should take, at most 20 ms.
        const int rate = std::max(1, bytesPerSecond(spec));
        const Uint64 start = sdl().GetTicks64();
        // A device that stops taking samples (a stalled sound server) must not hang the program.
        const Uint64 deadline = start + Uint64(length) * 1000u / Uint64(rate) + 3000u;
        for (;;) {
            const Uint32 queued = sdl().GetQueuedAudioSize(m_device);
            if (queued == 0)
                return true;
            const Uint64 elapsed = sdl().GetTicks64() - start;
            if (start + elapsed > deadline) {
                sdl().ClearQueuedAudio(m_device);
                return false;
            }
            const Uint32 taken = length > queued ? length - queued : 0;
            Uint64 remainingMs = 2; // the first look comes after a millisecond
            if (elapsed > 0)
                remainingMs = taken > 0 ? Uint64(queued) * elapsed / taken
                                        : Uint64(queued) * 1000u / Uint64(rate);
            sdl().Delay(Uint32(std::clamp<Uint64>(remainingMs / 2, 1, 20)));
        }
    }

    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_format{};
};

} // namespace

bool soundCardAvailable()
{
    std::lock_guard lock(soundMutex());
    if (!startAudio())
        return false;
    const int devices = sdl().GetNumAudioDevices(0);
    if (devices > 0)
        return true;
    if (devices == 0)
        return false;
    // The driver cannot list its devices: see whether its default one opens.
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = bufferSamples(want.freq);
    SDL_AudioSpec have;
    const SDL_AudioDeviceID device = sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
        return false;
    sdl().CloseAudioDevice(device);
    return true;
}

bool playWave(const QByteArray &wavBytes)
{
    std::lock_guard lock(soundMutex());
    PlaySession session;
    return session.play(wavBytes, {});
}

bool playResource(const QString &name, const QString &next)
{
    SoundSequence sequence;
    bool played = sequence.playResource(name); // error 326 before anything plays
    if (!next.isEmpty())
        played = sequence.playResource(next) && played; // 326 after the first has played
    return played;
}

struct SoundSequence::Device {
    std::unique_lock<std::recursive_mutex> lock{soundMutex()};
    PlaySession session;
};

SoundSequence::SoundSequence() = default;

// The session closes (and waits for the device to play out) before the lock is released.
SoundSequence::~SoundSequence() = default;

bool SoundSequence::playResource(const QString &name)
{
    const QByteArray bytes = loadResource(name);
    if (!m_device)
        m_device = std::make_unique<Device>();
    return m_device->session.play(bytes, canonicalResourceName(name));
}

BackgroundPlay::~BackgroundPlay()
{
    stop();
}

bool BackgroundPlay::start(const QString &wavPath)
{
    std::lock_guard lock(soundMutex());
    stop();
    if (!QFileInfo(wavPath).isFile() || !startAudio())
        return false;
    SDL_AudioSpec spec;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (!sdl().LoadWAV_RW(sdl().RWFromFile(QFile::encodeName(wavPath).constData(), "rb"), 1, &spec, &buffer, &length))
        return false;
    SDL_AudioSpec have;
    SDL_AudioSpec want = spec;
    want.samples = bufferSamples(spec.freq);
    want.callback = nullptr;
    want.userdata = nullptr;
    const SDL_AudioDeviceID device = sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        sdl().FreeWAV(buffer);
        return false;
    }
    const bool queued = sdl().QueueAudio(device, buffer, length) == 0;
    sdl().FreeWAV(buffer); // the queue holds its own copy
    if (!queued) {
        sdl().CloseAudioDevice(device);
        return false;
    }
    m_device = device;
    m_audioGeneration = g_audioGeneration;
    traceSound(QFileInfo(wavPath).fileName());
    sdl().PauseAudioDevice(device, 0);
    return true;
}

void BackgroundPlay::stop()
{
    std::lock_guard lock(soundMutex());
    // A device of an earlier start of the audio subsystem was closed when it shut down.
    if (m_device != 0 && g_audioStarted && m_audioGeneration == g_audioGeneration)
        sdl().CloseAudioDevice(m_device);
    m_device = 0;
}

bool BackgroundPlay::isPlaying() const
{
    std::lock_guard lock(soundMutex());
    return m_device != 0 && g_audioStarted && m_audioGeneration == g_audioGeneration
        && sdl().GetQueuedAudioSize(m_device) > 0;
}

void traceSound(const QString &name)
{
    const QString path = qEnvironmentVariable(kSoundTraceVariable);
    if (path.isEmpty())
        return;
    const QByteArray line = name.toUtf8() + '\n';
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // One write of the whole line: appends from several processes never interleave inside a line.
    writeWhole(fd, line);
    ::close(fd);
}

void shutdownSound()
{
    std::lock_guard lock(soundMutex());
    if (g_audioStarted) {
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        g_audioStarted = false;
    }
}

} // namespace kld::platform
