#include "sound.h"

#include "files.h"
#include "resources.h"
#include "wave_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "sdl_audio_library.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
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

void leaveSoundAtExit();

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
        std::atexit(leaveSoundAtExit);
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

using Clock = std::chrono::steady_clock;

Clock::duration playingTime(Uint64 bytes, int rate)
{
    return std::chrono::microseconds(bytes * 1000000u / Uint64(std::max(1, rate)));
}

// The process's output device: opened for the first recording, kept while the recordings keep its
// sample format, closed only by shutdownSound() (or by a recording of another format). Its own
// thread takes the samples through fill(). After a recording it hands out a tail of silence, so
// that SDL's conversion and the driver's buffer let the last samples through, and then waits for
// the next recording: an idle device gives the driver nothing (the disk driver without delay would
// otherwise write silence as fast as it can).
class Output {
public:
    // Opens the device for recordings of this format, unless it is open for them already.
    bool ready(const SDL_AudioSpec &spec)
    {
        if (m_device != 0 && (m_generation != g_audioGeneration || !sameFormat(spec, m_format)))
            close();
        return m_device != 0 || open(spec);
    }

    // Plays the samples (the caller holds the sound lock) and returns when their end has been
    // played: when the device took the last of them, plus the time they take to sound.
    bool play(const SDL_AudioSpec &spec, const Uint8 *samples, Uint32 length)
    {
        if (!ready(spec))
            return false;
        if (length == 0)
            return true;
        const int rate = bytesPerSecond(spec);
        std::unique_lock lock(m_mutex);
        m_samples = samples;
        m_length = length;
        m_position = 0;
        m_lastChunk = 0;
        m_changed.notify_all();
        // A device that stops taking samples (a stalled sound server) must not hang the program.
        const Clock::time_point deadline = Clock::now() + playingTime(length, rate) + std::chrono::seconds(3);
        const bool taken = m_changed.wait_until(lock, deadline, [this] { return m_lastChunk != 0; });
        if (!taken)
            m_length = m_position; // what is left is not played
        m_samples = nullptr;
        const Clock::time_point end = m_lastSamplesEnd;
        lock.unlock();
        if (taken)
            std::this_thread::sleep_until(end);
        return taken;
    }

    // Waits (bounded) until the device has taken the chunk that holds the last samples and asked
    // for more: they are then with the driver, and the process may end without cutting them off.
    void drain()
    {
        if (m_device == 0 || m_generation != g_audioGeneration)
            return;
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(1),
                           [this] { return m_lastChunk == 0 || m_requests > m_lastChunk; });
    }

    void close()
    {
        if (m_device == 0)
            return;
        {
            std::lock_guard lock(m_mutex);
            m_closing = true; // a thread waiting for samples ends its wait
            m_changed.notify_all();
        }
        if (g_audioStarted && m_generation == g_audioGeneration)
            sdl().CloseAudioDevice(m_device);
        m_device = 0;
    }

private:
    static constexpr int kTailChunks = 2;

    bool open(const SDL_AudioSpec &spec)
    {
        SDL_AudioSpec have;
        SDL_AudioSpec want = spec;
        want.samples = bufferSamples(spec.freq);
        want.callback = &Output::fillCallback;
        want.userdata = this;
        {
            std::lock_guard lock(m_mutex);
            m_samples = nullptr;
            m_length = m_position = 0;
            m_silentChunks = kTailChunks; // nothing to hand out yet
            m_closing = false;
            m_requests = m_lastChunk = 0;
            m_rate = bytesPerSecond(spec);
        }
        // No changes allowed: SDL converts to the device's format itself, so fill() hands out the
        // recording's samples as they are.
        m_device = sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0)
            return false;
        {
            std::lock_guard lock(m_mutex);
            m_silence = have.silence; // the device starts paused: nothing is taken before this
        }
        m_format = spec;
        m_generation = g_audioGeneration;
        sdl().PauseAudioDevice(m_device, 0);
        return true;
    }

    static void SDLCALL fillCallback(void *userdata, Uint8 *stream, int length)
    {
        static_cast<Output *>(userdata)->fill(stream, Uint32(std::max(0, length)));
    }

    void fill(Uint8 *stream, Uint32 length)
    {
        std::unique_lock lock(m_mutex);
        const quint64 request = ++m_requests;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_closing || m_position < m_length || m_silentChunks < kTailChunks; });
        Uint32 taken = 0;
        if (!m_closing && m_position < m_length) {
            taken = std::min(length, m_length - m_position);
            std::memcpy(stream, m_samples + m_position, taken);
            m_position += taken;
            if (m_position == m_length) {
                m_lastChunk = request;
                m_lastSamplesEnd = Clock::now() + playingTime(taken, m_rate);
                m_silentChunks = 0;
                m_changed.notify_all();
            }
        } else {
            ++m_silentChunks;
        }
        std::memset(stream + taken, m_silence, length - taken);
    }

    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_format{};
    quint64 m_generation = 0;

    // Shared with the device's thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const Uint8 *m_samples = nullptr;
    Uint32 m_length = 0;
    Uint32 m_position = 0;
    int m_silentChunks = kTailChunks;
    bool m_closing = false;
    Uint8 m_silence = 0;
    int m_rate = 1;
    quint64 m_requests = 0;  // the device's calls for samples, counted as they begin
    quint64 m_lastChunk = 0; // the call that took the current recording's last samples; 0 before
    Clock::time_point m_lastSamplesEnd;
};

// Never destroyed: the device's thread may still call into it while the process ends.
Output &output()
{
    static Output *const device = new Output;
    return *device;
}

// The device is not closed at exit (closing waits two device buffers): once it has taken its last
// samples the process ends, and the system ends the device's thread with it.
void leaveSoundAtExit()
{
    std::unique_lock lock(soundMutex(), std::try_to_lock);
    if (lock.owns_lock() && g_audioStarted)
        output().drain();
}

// One play request: one WAV image decoded and played on the process's device.
bool playImage(const QByteArray &wavBytes, const QString &traceName)
{
    if (!startAudio() || wavBytes.isEmpty())
        return false;
    SDL_AudioSpec spec;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops *source = sdl().RWFromConstMem(wavBytes.constData(), int(wavBytes.size()));
    if (!source || !sdl().LoadWAV_RW(source, 1, &spec, &buffer, &length))
        return false;
    bool played = output().ready(spec);
    if (played && !traceName.isEmpty())
        traceSound(traceName);
    played = played && output().play(spec, buffer, length);
    sdl().FreeWAV(buffer);
    return played;
}

// A pause is silence: waited out with no device, as long as there is sound at all.
bool waitPause(int ms, const QString &traceName)
{
    if (!startAudio())
        return false;
    traceSound(traceName);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return true;
}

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
    return playImage(wavBytes, {});
}

std::optional<int> pauseLength(const QString &name)
{
    static const QRegularExpression pause(QStringLiteral("^\\$([0-9]{1,5})MS$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pause.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

bool playResource(const QString &name, const QString &next)
{
    SoundSequence sequence;
    bool played = sequence.playResource(name); // error 326 before anything plays
    if (!next.isEmpty())
        played = sequence.playResource(next) && played; // 326 after the first has played
    return played;
}

struct SoundSequence::Hold {
    std::unique_lock<std::recursive_mutex> lock{soundMutex()};
};

SoundSequence::SoundSequence() = default;
SoundSequence::~SoundSequence() = default;

bool SoundSequence::playResource(const QString &name)
{
    if (const std::optional<int> ms = pauseLength(name)) {
        if (!hasResource(name))
            loadResource(name); // raises error 326, as for any recording the program lacks
        if (!m_hold)
            m_hold = std::make_unique<Hold>();
        return waitPause(*ms, canonicalResourceName(name));
    }
    const QByteArray bytes = loadResource(name);
    if (!m_hold)
        m_hold = std::make_unique<Hold>();
    return playImage(bytes, canonicalResourceName(name));
}

// A background play's samples, handed to its device a buffer at a time straight from a mapping
// of the file: a long piece of music is neither read nor copied whole before it starts.
struct BackgroundPlay::Stream {
    QFile file;
    const uchar *samples = nullptr;
    qint64 length = 0;
    std::atomic<qint64> position{0};
    Uint8 silence = 0;

    static void SDLCALL fill(void *userdata, Uint8 *out, int length)
    {
        auto *stream = static_cast<Stream *>(userdata);
        const qint64 at = stream->position.load();
        const qint64 taken = std::clamp<qint64>(stream->length - at, 0, std::max(0, length));
        std::memcpy(out, stream->samples + at, size_t(taken));
        std::memset(out + taken, stream->silence, size_t(length - taken));
        stream->position.store(at + taken);
    }
};

namespace {

SDL_AudioFormat sdlFormat(const WaveLayout &layout)
{
    if (layout.floatingPoint)
        return AUDIO_F32LSB;
    return layout.bitsPerSample == 8 ? AUDIO_U8 : layout.bitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_S32LSB;
}

} // namespace

BackgroundPlay::BackgroundPlay() = default;

BackgroundPlay::~BackgroundPlay()
{
    stop();
}

bool BackgroundPlay::start(const QString &wavPath)
{
    std::lock_guard lock(soundMutex());
    stop();
    if (!QFileInfo(wavPath).isFile()) // a FIFO or a device would hold the open
        return false;
    auto stream = std::make_unique<Stream>();
    stream->file.setFileName(wavPath);
    if (!stream->file.open(QIODevice::ReadOnly))
        return false;
    const uchar *bytes = stream->file.map(0, stream->file.size());
    if (bytes) // read ahead now, so that the device's thread never waits for the disk
        posix_madvise(const_cast<uchar *>(bytes), size_t(stream->file.size()), POSIX_MADV_WILLNEED);
    const std::optional<WaveLayout> layout = readWaveLayout(bytes, stream->file.size());
    if (!layout || !startAudio())
        return false;
    stream->samples = bytes + layout->dataOffset;
    stream->length = layout->dataLength;

    SDL_AudioSpec want{};
    want.freq = layout->frequency;
    want.format = sdlFormat(*layout);
    want.channels = Uint8(layout->channels);
    want.samples = bufferSamples(layout->frequency);
    want.callback = &Stream::fill;
    want.userdata = stream.get();
    SDL_AudioSpec have;
    // No changes allowed: SDL converts the file's samples to the device's format itself.
    const SDL_AudioDeviceID device = sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
        return false;
    stream->silence = have.silence; // the device starts paused: nothing is taken before this
    m_stream = std::move(stream);
    m_device = device;
    m_audioGeneration = g_audioGeneration;
    traceSound(QFileInfo(wavPath).fileName());
    sdl().PauseAudioDevice(device, 0);
    return true;
}

void BackgroundPlay::stop()
{
    std::lock_guard lock(soundMutex());
    // A device of an earlier start of the audio subsystem was closed when it shut down. Closing
    // waits for the device's thread, so the samples are released only once nothing reads them.
    if (m_device != 0 && g_audioStarted && m_audioGeneration == g_audioGeneration)
        sdl().CloseAudioDevice(m_device);
    m_device = 0;
    m_stream.reset();
}

bool BackgroundPlay::isPlaying() const
{
    std::lock_guard lock(soundMutex());
    return m_device != 0 && g_audioStarted && m_audioGeneration == g_audioGeneration && m_stream
        && m_stream->position.load() < m_stream->length;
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
    output().close();
    if (g_audioStarted) {
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        g_audioStarted = false;
    }
}

} // namespace kld::platform
