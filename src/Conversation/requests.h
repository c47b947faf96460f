#pragma once
// Everything the conversation program says or shows is asked of another program, one program start
// a request: prompts, pauses and sounds of the resource program KLDRES, sentences and words of the
// speech players KLDE and KLDS, level numbers of KLDNBRE and KLDNBRS, compliments of KLDCompRES, level
// texts and pictures of KLDRES again; and, when the learner leaves, the main program KLD.
//
// Every wait is bounded and runs no handler of the program: keys and clicks wait in the queue and
// are served afterwards, in the state of that moment, and a timer tick that comes due meanwhile runs
// once the wait is over (platform::TickHold). A waited request ends when the started program has
// exited and its busy caption is gone.
#include <QString>
#include <QStringList>

class QWidget;

namespace kld::platform {
class StartedProgram;
}

namespace kld::conversation {

// A player that cannot be started (its file missing) is reported once a run and left out; the step
// that asked for it goes on.
//
// The bounds of the waits, in milliseconds.
struct WaitBounds {
    int player = 30000;      // a recording, sentence, number or compliment
    int resource = 10000;    // a level text or picture written by KLDRES
    int mainProgram = 20000; // the main program showing its window
};
WaitBounds &waitBounds();

// The program files of SRC/ that the program starts.
inline constexpr const char *kResourceProgram = "KLDRES.lge";
inline constexpr const char *kEnglishSpeaker = "KLDE.lge";
inline constexpr const char *kSpanishSpeaker = "KLDS.lge";
inline constexpr const char *kEnglishNumbers = "KLDNBRE.lge";
inline constexpr const char *kSpanishNumbers = "KLDNBRS.lge";
inline constexpr const char *kComplimentPlayer = "KLDCompRES.lge";
inline constexpr const char *kMainProgram = "KLD.lge";

// The busy captions the waits watch.
inline constexpr const char *kSpeakerCaption = "KLDSpeaker";
inline constexpr const char *kNumbersCaption = "Numbers";
inline constexpr const char *kComplimentsCaption = "Compliments";

// True when a window with this caption exists, of any program (this one's included). Windows that
// cannot be searched are reported ("Error finding " and the caption) and count as none.
bool IsWindowOpen(const QString &caption);

// Lets pending window messages run once, where the steps let them.
void yieldToEvents();

// Waits until the started program has exited and no window carries the caption, for at most
// boundMs in all; true when both happened.
bool waitForPlayer(const platform::StartedProgram &player, const QString &caption, int boundMs);

// The prompt that fits the learner's interface (English below code 3), then the pause "$10MS";
// clears Busy.
void PlayPrompt(const QString &english, const QString &spanish);
// The pause "$150MS", then the prompt "$LastItem".
void PlayLastItemPrompt();
// The pause "$150MS"; then, unless the first word is "None" or MessageAnswer is set, the words.
void SpeakWordList(const QStringList &words);
// "$Level", a pause, and the number from the number player of the learner's interface.
void SayLevelNumber(const QString &level);
// A compliment for the sentence just answered right (1 to 5), by the learner code.
void StartCompliments(int sentence);
// The speech player chosen in state().PlayerName, with the argument; waits for it.
void RunSpeakerAndWait(const QString &argument);
// A word of a word label, by the player of the studied language, without waiting. The word loses
// one closing mark and then one opening "¿" or "¡" (in place).
void SpeakWord(QWidget *form, QString &word);
// The row of that language label (1 or 5) spoken by the form (LessonForm::SpeakPhrase).
void SpeakInfinitive(QWidget *form, int index);

// How KLDRES answered a text or picture request.
enum class ResourceAnswer {
    Written, // the file at path holds it
    NotHeld, // KLDRES has no resource of that name
};
// Asks KLDRES for the text (kind "Txt") or picture (any other kind) and waits for its answer; path
// gets the temporary file. Throws platform::RuntimeError: 53 when KLDRES cannot be started, 326
// "KLDRES did not answer in time" after the bound, 75 when it could not write the file.
ResourceAnswer ExtractResourceFile(const QString &name, QString &path, const QString &kind);

// Starts the main program with "Show Switchboard" and waits until another program shows "KLD" or
// "KLD_Logon", for at most about 20 s and no longer than the started main program runs. Each caller
// keeps its own steps around it (unloading, renaming, ending).
void ReturnToMainProgram();

} // namespace kld::conversation
