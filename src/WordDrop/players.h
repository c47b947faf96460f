#pragma once
// The programs the word-drop game starts, each from the course's SRC/ with one argument: the word
// player KLDWDF, the number players KLDNBRE and KLDNBRS, the picture player KLDP, and the main
// program KLD when the learner leaves.
//
// A wait on a player ends when the started program has exited, at the latest after its bound. No
// handler of the game runs meanwhile: keys and clicks wait in the queue and are served afterwards,
// in the state of that moment. Once the program is ending nothing more is started.
#include "platform/process.h"

#include <QString>

#include <optional>

namespace kld::worddrop {

inline constexpr char kWordPlayer[] = "KLDWDF.lge";
inline constexpr char kEnglishNumbers[] = "KLDNBRE.lge";
inline constexpr char kSpanishNumbers[] = "KLDNBRS.lge";
inline constexpr char kPicturePlayer[] = "KLDP.lge";
inline constexpr char kMainProgram[] = "KLD.lge";
inline constexpr char kShowSwitchboard[] = "Show Switchboard";

// The bounds of the waits, in milliseconds.
inline constexpr int kWordPlayerBoundMs = 10000;
inline constexpr int kNumberPlayerBoundMs = 5000;
inline constexpr int kPicturePlayerBoundMs = 3000;

// Starts SRC/<program> with the argument; nothing when it cannot be started or the program is ending.
std::optional<platform::StartedProgram> startCourseProgram(const QString &program, const QString &argument,
                                                           platform::WindowStyle style);

// Starts it and waits until it has exited; nothing when it could not be started. The program that
// is returned may still run when the bound ran out.
std::optional<platform::StartedProgram> runCourseProgram(const QString &program, const QString &argument,
                                                         platform::WindowStyle style, int boundMs);

// Waits until the started program has exited, for at most boundMs (a WaitScope meanwhile).
void waitForCourseProgram(const platform::StartedProgram &program, int boundMs);

// True once the program has exited on its own with exit code 0.
bool endedNormally(const platform::StartedProgram &program);

// Marks a wait on a player: the game's timer steps that come due meanwhile run once it is over.
class WaitScope {
public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
    static bool active();
};

} // namespace kld::worddrop
