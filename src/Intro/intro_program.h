#pragma once
// KLDI, the course's introduction: its start routine and the services its two forms share.
//
// The command line is the program's arguments joined by one blank. Empty, the program ends at once;
// exactly "Instructions" or "Instructions_S" opens the guided tour (instructions.h) in English or
// Spanish; anything else starts the narrated introduction (intro_form.h), in English only for
// exactly "Intro". The program uses no data file.
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kld::intro {

inline constexpr char kTourEnglish[] = "Instructions";
inline constexpr char kTourSpanish[] = "Instructions_S";
inline constexpr char kNarrationEnglish[] = "Intro";

// The caption of both forms.
inline constexpr char kFormCaption[] = "Intro";
// The narration speaks while this window exists: the logon form waiting for a password.
inline constexpr char kLogonCaption[] = "KLD_Logon";

// The main program, started by the tour's close button.
inline constexpr char kMainProgram[] = "KLD.lge";
inline constexpr char kShowSwitchboard[] = "Show Switchboard";

// The start routine: the form it loaded (the tour, shown, or the narration's hidden form), or
// nullptr when the program ends at once.
QWidget *Main(const QStringList &arguments);

// Plays the program's recording to its end; a name it does not hold, or any failure, is skipped
// without a sound. An empty name plays nothing.
void PlayWave(const QString &name);

// Tests watch the recordings as they are asked for: the observer is called with each name just
// before it plays.
using PlayObserver = std::function<void(const QString &)>;
void setPlayObserver(PlayObserver observer);

// Whether any program shows a window with that caption.
bool IsWindowOpen(const QString &caption);

// The pointer's resting place on the tour form: "Default" is the left-hand button; any other place
// the screen's top left corner. The pointer moves only while the form is the active window, so
// that it never jumps into another program; then pending window events run.
inline constexpr char kDefaultPlace[] = "Default";
void ParkMousePointer(QWidget *form, const QString &place);

// Fonts of the forms: the family they were designed with, drawn in its installed stand-in, at a size
// in points (20 twips a point, 15 twips a pixel).
QFont designFont(const QString &family, double points, bool bold = false);

} // namespace kld::intro
