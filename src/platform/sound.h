#pragma once
// Playing recordings to their end, and "is there a sound card".
//
// SDL2's audio subsystem (nothing else of SDL) plays WAV images from memory. A process plays on one
// output device, opened for its first recording and kept until the process ends: a recording starts
// on a device that is already running, and the end of one never waits for a device to close (SDL's
// close waits two device buffers). Between recordings the device hands a short tail of silence to
// the driver and then waits for the next recording, so an idle device writes nothing. At exit the
// process waits until the device has taken its last samples, and no longer: the device is left to
// the system, so a player that says one thing and ends never cuts it off. Several programs may play
// at once; the system's sound server mixes them. Nothing is ever played in place of a recording that
// cannot be played. With no audio device a play returns at once.
//
// A pause ("$10MS": a recording of silence named by its length) is waited out on a timer, with no
// device: the same silence, without a device's start.
//
// The usual SDL variables choose the output: SDL_AUDIODRIVER=dummy plays in real time into nothing,
// SDL_AUDIODRIVER=disk writes the samples to $SDL_DISKAUDIOFILE (one file per device, so one for the
// process; SDL_DISKAUDIODELAY=0 writes without waiting).
//
// A background play (BackgroundPlay) is the exception: a WAV file, such as a program's music, is
// started and left playing on a device of its own while the program goes on; stopping it closes
// that device.
//
// Sound trace: when the environment variable KLD_SOUND_TRACE names a file, every recording played by
// name (playResource()) appends its stored name, one line each, the moment it starts to play, and a
// background play its file name. Pauses are traced like recordings. Lines are appended with one
// write each, so several programs may share the file.
//
// Qt Core only: players link this with SDL2 and nothing else.
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace kld::platform {

inline constexpr const char *kSoundTraceVariable = "KLD_SOUND_TRACE";

// The length in milliseconds of a pause: a name "$<n>MS" (any letter case) is n ms of silence.
// Nothing for any other name.
std::optional<int> pauseLength(const QString &name);

// True when the system reports at least one audio output device (the audio driver starts and lists
// a device, or opens its default one when it cannot list them). Failures give false.
bool soundCardAvailable();

// Plays a WAV image from memory and returns when the device has played it to its end. False, at
// once, when there is no audio device or the bytes are not a WAV image SDL can play.
bool playWave(const QByteArray &wavBytes);

// Plays the recording name from the program's resources (resources.h) and, when next is not empty,
// then the recording next; returns after the last one. A name that is not among the resources raises
// RuntimeError(err::ResourceNotFound) (run-time error 326) when its turn comes: a missing first name
// plays nothing, a missing next one is raised after the first has played. Returns whether every
// recording was played (false with no audio device, or for bytes that are not a playable WAV).
// A pause among the resources is waited out (pauseLength()).
bool playResource(const QString &name, const QString &next = {});

// The recordings of one request played one after another: the object holds the process's sound
// from its first play until it goes, so no other thread's recording falls between its words.
class SoundSequence {
public:
    SoundSequence();
    ~SoundSequence();
    SoundSequence(const SoundSequence &) = delete;
    SoundSequence &operator=(const SoundSequence &) = delete;

    // As playResource(name): raises RuntimeError(err::ResourceNotFound) for a name that is not
    // among the resources, before anything plays; traces the name; false when nothing was played.
    bool playResource(const QString &name);

private:
    struct Hold;
    std::unique_ptr<Hold> m_hold;
};

// Appends a name to the sound trace, when there is one (playResource() does this itself).
void traceSound(const QString &name);

// A WAV file played once in the background: start() returns as soon as the device has started and
// the device plays it on its own, read from the file as it goes. stop(), a second start() and the
// destructor close the device, so unloading the object that owns the play silences it.
class BackgroundPlay {
public:
    BackgroundPlay();
    ~BackgroundPlay();
    BackgroundPlay(const BackgroundPlay &) = delete;
    BackgroundPlay &operator=(const BackgroundPlay &) = delete;

    // Starts the file; false, silently, when it is missing, is no uncompressed WAV file (wave_file.h),
    // or there is no audio device. A started play is traced under the file's name ("Plovik.wav").
    bool start(const QString &wavPath);
    void stop();
    // True while the device still has samples to play.
    bool isPlaying() const;

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    quint32 m_device = 0;
    quint64 m_audioGeneration = 0; // the audio subsystem's start the device belongs to
};

// Closes the process's output device and releases SDL's audio subsystem; the next play or query
// starts it again (and reads SDL_AUDIODRIVER again). Programs need not call it.
void shutdownSound();

} // namespace kld::platform
