#pragma once
// What the course's nine players share: a player serves one request from its command line out of
// its own resources and ends.
//
//   int main(int argc, char **argv)
//   {
//       return kld::players::runPlayer(argc, argv, [](const QString &request) {
//           const kld::players::PlayerWindow window(kld::players::kSpeakerCaption);
//           kld::players::PlayerSystem system(kld::players::MissingRecording::Skip);
//           system.PlayWave(request, QStringLiteral("$75MS"));
//       });
//   }
//
// - The request is the program's arguments joined by blanks and trimmed (requestFromArguments()).
//   It is only ever a key into the player's own resources, never part of a path or a command.
//   Longer than kMaxRequestLength characters, or holding a control character, it is ignored: the
//   player ends at once and publishes nothing.
// - A player has no widgets and opens no window: its "window" is its busy caption, published in
//   the caption registry (platform/captions.h) while a PlayerWindow lives, so a caller's wait while
//   the caption exists (platform/wait.h) lasts as long as the request.
// - PlayerSystem is a player's `System`: PlayWave plays recordings of the player's resource bundle
//   (<program>.rcc beside the program) one after another on one sound device, and deals with a
//   missing recording as its player does (MissingRecording).
// - runPlayer holds the course's open lock (platform/course_lock.h) while the player runs.
// - Players link Qt Core and SDL2 only, map their bundle without reading it whole, and create no
//   QCoreApplication, so they start about as fast as a bare SDL2 program.
//
// Programs are added with kld_add_player() (cmake/KldPlayers.cmake): a thin main over the player's
// static library, installed into SRC/ as <Name>.lge with its bundle <Name>.rcc beside it.
#include "platform/captions.h"
#include "platform/sound.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kld::players {

// The busy captions that callers wait on.
inline constexpr const char *kSpeakerCaption = "KLDSpeaker";      // KLDS, KLDE, KLDWDF, KLDAF
inline constexpr const char *kNumbersCaption = "Numbers";         // KLDNBRE, KLDNBRS
inline constexpr const char *kComplimentsCaption = "Compliments"; // KLDCompRES
inline constexpr const char *kPixCaption = "KLDPix";              // KLDP, PIX

// The pauses the players append to what they say.
inline constexpr const char *kPause75 = "$75MS";
inline constexpr const char *kPause10 = "$10MS";

inline constexpr qsizetype kMaxRequestLength = 512;

// The request of a command line: the arguments after the program's name joined by blanks, without
// leading and trailing blanks. Nothing for a request that is to be ignored (too long, or holding a
// control character).
std::optional<QString> requestFromArguments(const QStringList &arguments);
// The same for main()'s arguments, read as UTF-8.
std::optional<QString> requestFromCommandLine(int argc, char **argv);

// A player's window: its busy caption, published hidden from construction to destruction.
// rename() changes it (the compliment player's "Done").
using PlayerWindow = platform::ScopedCaption;

// What PlayWave does with a recording that the player does not hold.
enum class MissingRecording {
    Skip,            // nothing; the next recording still plays
    Log,             // the developers' log (CreateMissingWavList); the next recording still plays
    LogThenReminder, // the log, then "$Reminder" in its place; when that is missing too, raised
    Raise,           // raised to the caller as RuntimeError(err::ResourceNotFound), error 326
};

// A player's `System`: plays its recordings, keeps its developers' log of missing ones.
class PlayerSystem {
public:
    struct Options {
        MissingRecording missing = MissingRecording::Skip;
        // The log file on the desktop of a developer computer; empty for none.
        QString logFileName;
        // Written before the name on each log line; empty for a line with the name alone.
        std::function<QString()> logLinePrefix;
    };

    PlayerSystem(); // missing recordings skipped, no log
    explicit PlayerSystem(MissingRecording missing); // no log
    explicit PlayerSystem(Options options);

    // Plays name and then, when it is not empty, next, each to its end. A missing one is dealt
    // with as the options say; after a handled miss the next recording still plays.
    void PlayWave(const QString &name, const QString &next = {});
    // Appends name to the developers' log (developer computers only; each name once).
    void CreateMissingWavList(const QString &name) const;
    // This computer's name, as the developers' log compares it.
    static QString GetPCName();

private:
    void playOrMiss(const QString &name);

    Options m_options;
    platform::SoundSequence m_sound;
};

// The start routine's frame: serve gets the request of main()'s arguments; an ignored request ends
// the program at once. An error that serve lets through ends the program quietly (a player shows
// nothing to the learner). Returns the program's exit code, 0.
int runPlayer(int argc, char **argv, const std::function<void(const QString &request)> &serve);

} // namespace kld::players
